#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zorpa::core {

// Exact base-ten number. Sums, differences and products keep every digit; quotients are rounded
// to DP fraction digits half away from zero. Immutable: every operation returns a new value.
class Decimal {
  public:
    static constexpr int DP = 20;

    Decimal() = default; // zero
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
    bool isZero() const { return coefficient_ == 0 && isShort(); }
    // True for a value below zero; a negative zero is not negative.
    bool isNegative() const { return negative_ && !isZero(); }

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
    // Coefficients of up to shortDigits digits are held as an integer (the short form, no
    // std::string on that path); longer ones as digit characters (the long form).
    static constexpr std::uint32_t shortDigits = 19;
    // Long coefficients up to this many digits stay inside the value, longer ones on the heap.
    static constexpr std::size_t inlineDigits = 40;

    // Digit characters of a value: the long form's own, or the short coefficient written out.
    class DigitView;

    bool isShort() const { return length_ <= shortDigits; }
    // Power of ten of the last coefficient digit.
    std::int64_t lowExponent() const {
        return static_cast<std::int64_t>(exponent_) - static_cast<std::int64_t>(length_) + 1;
    }
    static Decimal zero(bool negative);
    // The long form of n > shortDigits digits without leading or trailing zeros.
    static Decimal longForm(bool negative, const char *digits, std::size_t n,
                            std::int64_t exponent);
    // coefficient * 10^lowPower, normalised.
    static Decimal fromCoefficient(bool negative, std::uint64_t coefficient, std::int64_t lowPower);
    // Strips leading and trailing zeros; exponent is the power of ten of digits[0].
    static Decimal normalised(bool negative, const char *digits, std::size_t n,
                              std::int64_t exponent);
    // This plus x with x's sign taken as xNegative, so minus needs no negated copy.
    Decimal addSigned(const Decimal &x, bool xNegative) const;
    Decimal addDigits(const Decimal &x, bool xNegative) const;
    Decimal timesDigits(const Decimal &x) const;
    std::optional<Decimal> divDigits(const Decimal &x) const;
    // The quotient by a power of ten, when it needs no more than a final rounding.
    std::optional<Decimal> divByPowerOfTen(const Decimal &x) const;
    Decimal roundDigits(std::int64_t keep) const;

    std::uint64_t coefficient_ = 0; // short form: the significant digits as an integer
    int exponent_ = 0;
    std::uint32_t length_ = 1; // number of significant digits; zero is the one digit 0
    bool negative_ = false;
    // Long form: the digits '0'..'9', most significant first, without leading or trailing zeros.
    char inline_[inlineDigits] = {};
    std::shared_ptr<const std::string> heap_;
};

} // namespace zorpa::core
