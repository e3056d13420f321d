#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorpa::core {

// Exact base-ten number. Sums, differences and products keep every digit; quotients are rounded
// to DP fraction digits half away from zero. Immutable: every operation returns a new value.
class Decimal {
  public:
    static constexpr int DP = 20;

    Decimal(); // zero
    Decimal(std::int64_t value);
    Decimal(int value) : Decimal(static_cast<std::int64_t>(value)) {}

    // Grammar: -? (digits (. digits?)? | . digits) ([eE] [+-]? digits)?  Nothing else. A written
    // exponent beyond +-100000 fails too.
    static std::optional<Decimal> fromText(std::string_view text);
    // Through the shortest decimal text that reads back as the same double; fails when not finite.
    static std::optional<Decimal> fromDouble(double value);

    Decimal plus(const Decimal &x) const;
    Decimal minus(const Decimal &x) const;
    Decimal times(const Decimal &x) const;
    // Rounded to DP fraction digits; fails on a zero divisor.
    std::optional<Decimal> div(const Decimal &x) const;

    // Float operands enter through fromDouble, so they fail when not finite.
    std::optional<Decimal> plus(double x) const;
    std::optional<Decimal> minus(double x) const;
    std::optional<Decimal> times(double x) const;
    std::optional<Decimal> div(double x) const;

    Decimal neg() const;
    bool eq(const Decimal &x) const;
    bool isZero() const;
    // True for a value below zero; a negative zero is not negative.
    bool isNegative() const;

    // Rounded to dp fraction digits half away from zero; a negative dp counts as 0.
    Decimal round(int dp) const;
    // Plain text of the exact value: no exponent, no grouping, no trailing zeros, zero is "0".
    std::string toFixed() const;
    // Rounded to dp digits and written with exactly dp of them; "-" whenever the value was below
    // zero before rounding.
    std::string toFixed(int dp) const;
    // The nearest double.
    double toNumber() const;

    // Power of ten of the first significant digit (zero has 0): 123.4 has 2, 0.05 has -2.
    int exponent() const { return exponent_; }

  private:
    Decimal(bool negative, std::string digits, int exponent);
    // Strips leading and trailing zeros; exponent is the power of ten of digits[0].
    static Decimal normalised(bool negative, const char *digits, std::size_t n,
                              std::int64_t exponent);
    // magnitude * 10^lowPower, normalised.
    static Decimal fromMagnitude(bool negative, std::uint64_t magnitude, std::int64_t lowPower);
    // This plus x with x's sign taken as xNegative, so minus needs no negated copy.
    Decimal addSigned(const Decimal &x, bool xNegative) const;

    // Significant digits as '0'..'9', most significant first, without leading or trailing zeros;
    // zero is "0". Short coefficients stay in the string's inline buffer.
    std::string digits_;
    int exponent_ = 0;
    bool negative_ = false;
};

} // namespace zorpa::core
