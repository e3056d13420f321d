#pragma once

#include "core/currency_query.hpp"
#include "ports/result.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zorpa::core {

// A number or sum as a person writes or pastes it, in the engine's grammar.
struct AmountReading {
    std::string expression;          // "." for the point, no group separators, no spaces
    std::optional<std::string> code; // the currency written before or after it
    bool operator==(const AmountReading &) const = default;
};

struct AmountRefusal {
    std::string message; // why the text does not read, as a sentence without a full stop
    bool operator==(const AmountRefusal &) const = default;
};

// Texts longer than this are never an amount; reading stops before looking at them.
inline constexpr std::size_t maxAmountTextBytes = 256;

// Where the sum of a text lies: the first run of digits, separators, spaces, operators and
// brackets that holds a digit, without the spaces at its ends. Empty (begin == end) without one.
struct SumSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};
SumSpan findSum(std::string_view text);

// A sum in the engine's grammar from the forms people write: the locale's separators and the
// other common ones ("1,234.56", "1.234,56", "12 500", "1 234,5", "1'234.5"), "×", "÷" and "−".
// A separator alone is the decimal one where it is the locale's or not followed by exactly three
// digits. An exponent ("3e5") and anything else that is not a sum are refused. The locale left out
// is the user's.
Result<std::string, AmountRefusal> readSum(std::string_view text,
                                           std::optional<std::string_view> locale = std::nullopt);

// A sum with at most one currency before or after it ("$45.99", "45,99 €", "USD 12", "12 chf"),
// found by `reader` with `listed` deciding between currencies that share a symbol or a name. The
// sum must evaluate.
Result<AmountReading, AmountRefusal>
readAmount(std::string_view text, const CurrencyReader &reader, std::span<const std::string> listed,
           std::optional<std::string_view> locale = std::nullopt);

} // namespace zorpa::core
