#include "ui/amount_text_size.hpp"

#include <cstddef>

namespace zorpa::ui {

double amountTextSize(std::string_view text) {
    // Characters, not bytes: group separators such as U+202F take three bytes.
    std::size_t length = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++length;
    if (length <= 11)
        return 1.75;
    if (length <= 14)
        return 1.5;
    if (length <= 18)
        return 1.25;
    return 1.125;
}

} // namespace zorpa::ui
