#pragma once

#include <string_view>

namespace zorpa::ui {

// Font size in rem for an amount text: long amounts shrink so that they still fit a row.
double amountTextSize(std::string_view text);

} // namespace zorpa::ui
