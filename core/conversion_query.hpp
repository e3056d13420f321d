#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zorpa::core {

// A conversion as people type it into a search or a command line: "12.5*3+10% eur",
// "250 chf to jpy".
struct ConversionQuery {
    std::string expression;        // in the engine's grammar: "." for the point, no spaces
    std::string from;              // the sum's currency
    std::optional<std::string> to; // the one currency asked for, else the whole list
    bool operator==(const ConversionQuery &) const = default;
};

// Longer texts are never a conversion; reading stops before looking at them.
inline constexpr std::size_t maxConversionQueryBytes = 256;

// A sum as people write it (readSum: operators, brackets, percent, "×", "÷", "−", the
// locale's separators and the other common ones), with a currency before it ("€100", "$5") or
// after it ("100 yen", "100 pounds", "12 chf"), and optionally a second one asked for, after
// "to", "in" or alone ("100 usd in eur", "100 usd eur"). A currency is read as the picker's
// search reads it (code in any case, symbol, name or plural in English or the user's language,
// other name, country, small misspelling) among `codes`, `listed` first where several fit. None
// for anything else, including a text without a digit. The locale left out is the user's.
std::optional<ConversionQuery> readConversion(std::string_view text,
                                              std::span<const std::string> codes,
                                              std::optional<std::string_view> locale = std::nullopt,
                                              std::span<const std::string> listed = {});

} // namespace zorpa::core
