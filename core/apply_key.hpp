#pragma once

#include <string>
#include <string_view>

namespace zorpa::core {

// Longest expression that accepts keys other than clear and back.
constexpr std::size_t maxExpressionLength = 120;
// Most digits a typed number may hold (the point does not count).
constexpr std::size_t maxNumberDigits = 15;

// The expression after one key press: clear, back, "0".."9", ".", "%", "(", ")", "()", "+", "-",
// "*", "/". A key that does not fit leaves the expression unchanged; unknown keys do too.
std::string applyKey(std::string_view expression, std::string_view key);

} // namespace zorpa::core
