// The modulus-10 check-digit test, in place on the card number.
#pragma once

#include <cstdint>

// 1 when the card number passed the last Mod10Check, else 0.
extern uint8_t Mod10Result;

// Removes every character outside "0" to "9" from CardNumber itself, a UTF-8
// character of several bytes whole (so it is left digits-only, blank-padded),
// then sets Mod10Result to 1 when the digits, from the rightmost leftwards,
// added alternately as they are and doubled (the doubled value's tens and
// units added as two digits), sum to a multiple of 10. No digit at all gives
// the sum 0, which passes.
void Mod10Check();
