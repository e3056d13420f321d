#pragma once

#include "core/conversion_query.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zorpa::ui {

// A conversion typed into the desktop's search: "12.5*3+10% eur", "250 chf to jpy".
using SearchQuery = core::ConversionQuery;

// Longer texts are never a conversion; reading stops before looking at them.
inline constexpr std::size_t maxSearchQueryBytes = core::maxConversionQueryBytes;

// The search's query read as core::readConversion reads it.
inline std::optional<SearchQuery> parseSearchQuery(std::string_view text,
                                                   std::span<const std::string> codes,
                                                   std::optional<std::string_view> locale = {},
                                                   std::span<const std::string> listed = {}) {
    return core::readConversion(text, codes, locale, listed);
}

} // namespace zorpa::ui
