#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zorpa::core {

// Longest expression that accepts keys other than clear and back.
constexpr std::size_t maxExpressionLength = 120;
// Most digits a typed number may hold (the point does not count).
constexpr std::size_t maxNumberDigits = 15;

// The keys that edit an expression; "=" is not one, the store reads it itself.
inline constexpr std::array<std::string_view, 21> editingKeys{
    "clear", "back", "0", "1", "2", "3",  "4", "5", "6", "7", "8",
    "9",     ".",    "%", "(", ")", "()", "+", "-", "*", "/"};

// Whether the key is one of editingKeys.
bool isEditingKey(std::string_view key);

// The expression after one key press of editingKeys. A key that does not fit leaves the
// expression unchanged; unknown keys do too.
std::string applyKey(std::string_view expression, std::string_view key);

} // namespace zorpa::core
