#pragma once

#include <cstddef>
#include <string_view>

namespace zorpa::core {

// Length of the valid UTF-8 sequence of more than one byte starting at text[0], or 0 when it is
// not one (ASCII included). Overlong forms, surrogates and values past U+10FFFF are not valid.
std::size_t utf8SequenceLength(std::string_view text);

// Whether the whole text is valid UTF-8; text that is not never enters the stored state.
bool isValidUtf8(std::string_view text);

} // namespace zorpa::core
