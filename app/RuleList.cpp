/*
 * Ties the rule queue to RuleBuffer, through which rows are added and fetched.
 */
#include "app/RuleList.h"

RuleRow RuleBuffer;
Queue<RuleRow> RuleList(&RuleBuffer);
