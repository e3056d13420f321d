#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorpa::core {

// Exact base-ten number. Sums, differences and products keep every digit; quotients are rounded
// to divisionPlaces fraction digits half away from zero. Immutable: every operation returns a new
// value.
class Decimal {
  public:
    static constexpr int divisionPlaces = 20;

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
    // Rounded to divisionPlaces fraction digits; fails on a zero divisor.
    std::optional<Decimal> div(const Decimal &x) const;

    // Float operands enter through fromDouble, so they fail when not finite.
    std::optional<Decimal> plus(double x) const;
    std::optional<Decimal> minus(double x) const;
    std::optional<Decimal> times(double x) const;
    std::optional<Decimal> div(double x) const;

    Decimal neg() const;
    bool eq(const Decimal &x) const;
    bool isZero() const { return isShort() && coefficient_ == 0; }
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
    // allocation and no std::string on that path); longer ones as limbs of nine digits (the long
    // form), so that sums and products of long values need no conversion either.
    static constexpr std::uint32_t shortDigits = 19;
    // Long coefficients of up to this many limbs stay inside the value, longer ones on the heap.
    static constexpr std::size_t inlineLimbs = 6;

    // The magnitude of a non-zero value as limbs, short values converted.
    class Limbs;
    // The coefficient of a value as digit characters, most significant first.
    class DigitView;

    bool isShort() const { return length_ <= shortDigits; }
    // Power of ten of the last coefficient digit.
    std::int64_t lowExponent() const {
        return static_cast<std::int64_t>(exponent_) - static_cast<std::int64_t>(length_) + 1;
    }
    const std::uint32_t *longLimbs() const { return heap_ ? heap_->data() : limbs_; }

    static inline Decimal zero(bool negative);
    // The whole grammar of fromText, exponents and long coefficients included.
    static std::optional<Decimal> fromAnyText(std::string_view text);
    // coefficient * 10^lowPower (coefficient < 10^19), normalised, built inside the optional.
    static std::optional<Decimal> shortValue(bool negative, std::uint64_t coefficient,
                                             std::int64_t lowPower);
    // Makes this zero value coefficient * 10^lowPower, normalised; coefficient < 10^19.
    inline void setShort(bool negative, std::uint64_t coefficient, std::int64_t lowPower);
    // coefficient * 10^lowPower, normalised; coefficient < 10^19.
    static inline Decimal fromCoefficient(bool negative, std::uint64_t coefficient,
                                          std::int64_t lowPower);
    // The sum of limbs[i] * 10^(scale + 9i), scale a multiple of 9, normalised.
    static Decimal fromLimbs(bool negative, const std::uint32_t *limbs, std::size_t count,
                             std::int64_t scale);
    // Strips leading and trailing zeros; exponent is the power of ten of digits[0].
    static Decimal normalised(bool negative, const char *digits, std::size_t n,
                              std::int64_t exponent);
    // This plus x with x's sign taken as xNegative, so minus needs no negated copy.
    Decimal addSigned(const Decimal &x, bool xNegative) const;
    Decimal addLimbs(const Decimal &x, bool xNegative) const;
    Decimal timesLimbs(const Decimal &x) const;
    std::optional<Decimal> divDigits(const Decimal &x) const;
    // The quotient by a power of ten, when it needs no more than a final rounding.
    std::optional<Decimal> divByPowerOfTen(const Decimal &x) const;
    Decimal roundDigits(std::int64_t keep) const;

    // The form in use is told by length_; only that member of the union is ever read. The
    // union's members are this class's private state, named as such.
    // NOLINTBEGIN(readability-identifier-naming)
    union {
        std::uint64_t coefficient_ = 0;    // short form: the significant digits as an integer
        std::uint32_t limbs_[inlineLimbs]; // long form of up to inlineLimbs limbs
    };
    // NOLINTEND(readability-identifier-naming)
    int exponent_ = 0;
    std::uint32_t length_ = 1; // number of significant digits; zero is the one digit 0
    // Long form: limbCount_ limbs below 10^9, least significant first, the first worth
    // 10^scale_ (a multiple of 9); neither the first nor the last is zero.
    std::uint32_t limbCount_ = 0;
    int scale_ = 0;
    bool negative_ = false;
    std::shared_ptr<const std::vector<std::uint32_t>> heap_;
};

} // namespace zorpa::core
