#pragma once

#include "ports/locale.hpp"

#include <cstdint>
#include <string_view>

// Checks both Locale adapters make before a value reaches their locale data, so that they refuse
// the same inputs.
namespace zorpa::platform::locale_input {
// An optional "-", digits, and at most one "." with a digit before or after it.
bool isDecimalText(std::string_view text);
// Digit counts the number formats of every host accept.
bool isValid(const NumberFormatOptions &options);
// Three ASCII letters.
bool isCurrencyCodeShape(std::string_view code);
// Within the range of dates that every host represents (JavaScript's, 8.64e15 ms either side).
bool isRepresentableTime(std::int64_t millis);
} // namespace zorpa::platform::locale_input
