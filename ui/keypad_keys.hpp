#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorpa::ui {

// How a keypad key looks: digits, functions, operators and equals each have their own colours.
enum class KeyKind { num, fn, op, eq };

struct KeypadKey {
    std::string id;    // the key identifier sent to handleKey
    std::string label; // the text drawn on the key; empty for back, which shows an icon
    KeyKind kind;
    std::string accessibleName;
};

// The twenty keys in display order, four per row; the decimal key shows `decimalSeparator`.
std::vector<KeypadKey> keypadKeys(std::string_view decimalSeparator);

std::string_view keyKindName(KeyKind kind);

} // namespace zorpa::ui
