#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorpa::core {

// One character of a UTF-8 text: its code point and the bytes it takes.
struct Utf8Char {
    char32_t codePoint;
    std::size_t length;
};

// The valid UTF-8 character at the start of text, ASCII included; none when text is empty or
// does not start with one. Overlong forms, surrogates and values past U+10FFFF are not valid.
std::optional<Utf8Char> decodeUtf8(std::string_view text);

// Length of the valid UTF-8 sequence of more than one byte starting at text[0], or 0 when it is
// not one (ASCII included).
std::size_t utf8SequenceLength(std::string_view text);

// Whether the whole text is valid UTF-8; text that is not never enters the stored state.
bool isValidUtf8(std::string_view text);

// The text's characters in order, each as its own text; a byte that starts no valid character
// stands alone.
std::vector<std::string_view> utf8Characters(std::string_view text);

// Appends the UTF-8 form of a code point (not a surrogate, at most U+10FFFF).
void appendUtf8(std::string &out, char32_t codePoint);

// How many characters utf8Characters finds in the text.
std::size_t utf8Length(std::string_view text);

} // namespace zorpa::core
