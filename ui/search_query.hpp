#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zorpa::ui {

// A conversion typed into the desktop's search: "12.5*3+10% eur", "250 chf to jpy".
struct SearchQuery {
    std::string expression;        // in the engine's grammar: "." for the point, no spaces
    std::string from;              // the sum's currency
    std::optional<std::string> to; // the one currency asked for, else the whole list
    bool operator==(const SearchQuery &) const = default;
};

// Longer texts are never a conversion; reading stops before looking at them.
inline constexpr std::size_t kMaxSearchQueryBytes = 256;

// A sum (operators, brackets, percent, "×", "÷", "−"; the locale's decimal separator or "." for
// the point; spaces anywhere), then a currency code or English name in any letter case (a plural
// "s" allowed), optionally "to" or "in" and a second one. Currencies must be among `codes`. None
// for anything else, including a text without a digit. The locale left out is the user's.
std::optional<SearchQuery> parseSearchQuery(std::string_view text,
                                            std::span<const std::string> codes,
                                            std::optional<std::string_view> locale = std::nullopt);

} // namespace zorpa::ui
