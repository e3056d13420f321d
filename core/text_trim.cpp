#include "core/text_trim.hpp"

#include <array>

namespace zorpa::core {

namespace {

constexpr std::array<std::string_view, 25> spaces = {
    " ",      "\t",     "\n",     "\r",     "\f",     "\v",     "\u00a0", "\u1680", "\u2000",
    "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009",
    "\u200a", "\u2028", "\u2029", "\u202f", "\u205f", "\u3000", "\ufeff"};

std::size_t trailingSpace(std::string_view text) {
    for (std::string_view space : spaces) {
        if (text.ends_with(space)) {
            return space.size();
        }
    }
    return 0;
}

} // namespace

std::size_t leadingSpace(std::string_view text) {
    for (std::string_view space : spaces) {
        if (text.starts_with(space)) {
            return space.size();
        }
    }
    return 0;
}

std::string_view trimmedText(std::string_view text) {
    while (std::size_t n = leadingSpace(text)) {
        text.remove_prefix(n);
    }
    while (std::size_t n = trailingSpace(text)) {
        text.remove_suffix(n);
    }
    return text;
}

} // namespace zorpa::core
