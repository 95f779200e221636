/*
 * Defines the buffers through which tables, list and number checks exchange values.
 */
#include "app/Globals.h"

Text<20> CardNumber;
Text<20> SelectedCardType;
CardTypeRecord CardTypeRec;
PrefixRecord PrefixRec;

thread_local uint8_t GlobalRequest;
thread_local int32_t VcrRequest;
