#pragma once

#include <string_view>

namespace zorpa::ui {

// The product's own web page, named at the end of a shared summary.
inline constexpr std::string_view productPageUrl = "https://zorpa.app/";

} // namespace zorpa::ui
