#include "core/decimal.hpp"
#include "core/decimal_digits.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace zorpa::core {

using namespace detail;

namespace {

// Quotient digits as long division yields them: in an integer while they fit in 19 digits, as
// characters after buffer[0] (a spare place for the rounding carry) once they do not.
class QuotientDigits {
  public:
    explicit QuotientDigits(char *buffer) : chars_(buffer) {}

    // Appends the n digits of q (q < 10^n, n < 19), leading zeros included.
    void append(std::uint64_t q, std::size_t n) {
        if (inInteger_ && value_ < powersOfTen[19 - n]) {
            value_ = value_ * powersOfTen[n] + q;
        } else {
            if (inInteger_) {
                chars_[0] = '0';
                writeDigits(value_, chars_ + 1, count_);
                inInteger_ = false;
            }
            writeDigits(q, chars_ + 1 + count_, n);
        }
        count_ += n;
    }
    bool inInteger() const { return inInteger_; }
    std::uint64_t value() const { return value_; }
    std::size_t count() const { return count_; }

  private:
    char *chars_;
    std::uint64_t value_ = 0;
    std::size_t count_ = 0;
    bool inInteger_ = true;
};

} // namespace

std::optional<Decimal> Decimal::div(const Decimal &x) const {
    if (x.isZero()) {
        return std::nullopt;
    }
    if (isZero()) {
        return Decimal();
    }
    if (x.isShort() && x.coefficient_ == 1) {
        if (std::optional<Decimal> q = divByPowerOfTen(x)) {
            return q;
        }
    }
    return divDigits(x);
}

std::optional<Decimal> Decimal::divByPowerOfTen(const Decimal &x) const {
    const std::int64_t exponent = static_cast<std::int64_t>(exponent_) - x.exponent_;
    // Further down the rounding may leave zero, whose sign the long division decides.
    if (exponent < -divisionPlaces) {
        return std::nullopt;
    }
    const bool negative = negative_ != x.negative_;
    if (isShort()) {
        Decimal shifted = *this;
        shifted.exponent_ = static_cast<int>(exponent);
        shifted.negative_ = negative;
        if (shifted.lowExponent() >= -divisionPlaces) {
            return shifted; // no digit beyond the last kept place
        }
        return shifted.round(divisionPlaces);
    }
    if (exponent == exponent_ && lowExponent() >= -divisionPlaces) {
        Decimal same = *this; // divided by one: the digits stay where they are
        same.negative_ = negative;
        return same;
    }
    // Limbs line up with multiples of 9 only, so a long value moves through its digits.
    const DigitView digits(*this);
    return normalised(negative, digits.data(), digits.size(), exponent).round(divisionPlaces);
}

std::optional<Decimal> Decimal::divDigits(const Decimal &x) const {
    const bool negative = negative_ != x.negative_;
    // The integer quotient of N = a's digits * 10^shift by D = b's digits * 10^-shift is
    // |a / b| * 10^(divisionPlaces + 1), cut: its last digit is the one that decides the rounding.
    const std::int64_t shift = lowExponent() - x.lowExponent() + divisionPlaces + 1;
    const std::size_t la = length_;
    const std::size_t lb = x.length_;
    const std::size_t numeratorLength =
        la + static_cast<std::size_t>(std::max<std::int64_t>(shift, 0));
    const std::size_t divisorLength =
        lb + static_cast<std::size_t>(std::max<std::int64_t>(-shift, 0));
    if (numeratorLength < divisorLength) {
        return Decimal();
    }

    // Digit i of N gives quotient digit i + 1; the digits' buffer starts with the spare place.
    // Written only once the quotient outgrows an integer.
    DigitBuffer buffer(numeratorLength + 1, false);
    QuotientDigits quotient(buffer.data());
    bool exact = false;
    if (divisorLength <= 18) {
        // Then b is short, and D fits in 64 bits.
        const std::uint64_t divisor = x.coefficient_ * powersOfTen[divisorLength - lb];
        std::optional<DigitView> longNumerator;
        if (!isShort()) {
            longNumerator.emplace(*this);
        }
        // Digits i .. i + take - 1 of N as an integer: a's own digits, then zeros.
        auto numeratorPart = [&](std::size_t i, std::size_t take) -> std::uint64_t {
            if (i >= la) {
                return 0;
            }
            const std::size_t own = std::min(take, la - i);
            // The whole short coefficient is the usual first part, without dividing.
            const std::uint64_t digits =
                longNumerator ? valueOfDigits(longNumerator->data() + i, own)
                : own == la   ? coefficient_
                              : coefficient_ / powersOfTen[la - i - own] % powersOfTen[own];
            return digits * powersOfTen[take - own];
        };
        // As many numerator digits per step as keep remainder * 10^step below 10^19 < 2^64.
        const std::size_t step = 19 - divisorLength;
        std::uint64_t remainder = 0;
        for (std::size_t i = 0; i < numeratorLength;) {
            const std::size_t take = std::min(step, numeratorLength - i);
            remainder = remainder * powersOfTen[take] + numeratorPart(i, take);
            const std::uint64_t q = remainder / divisor;
            remainder -= q * divisor;
            quotient.append(q, take);
            i += take;
            if (remainder == 0 && i >= la && i < numeratorLength) {
                exact = true;
                break;
            }
        }
    } else {
        const DigitView a(*this);
        const DigitView b(x);
        auto numeratorDigit = [&](std::size_t i) { return i < la ? a.digit(i) : 0; };
        // Digit values 0..9, most significant first, one place wider than the divisor.
        const std::size_t width = divisorLength + 1;
        std::string divisor(width, '\0');
        for (std::size_t j = 0; j < lb; ++j) {
            divisor[j + 1] = static_cast<char>(b.digit(j));
        }
        std::string remainder(width, '\0');
        for (std::size_t i = 0; i < numeratorLength; ++i) {
            std::memmove(remainder.data(), remainder.data() + 1, width - 1);
            remainder[width - 1] = static_cast<char>(numeratorDigit(i));
            int q = 0;
            while (std::memcmp(remainder.data(), divisor.data(), width) >= 0) {
                int borrow = 0;
                for (std::size_t k = width; k-- > 0;) {
                    int d = remainder[k] - divisor[k] - borrow;
                    borrow = d < 0 ? 1 : 0;
                    remainder[k] = static_cast<char>(d + 10 * borrow);
                }
                ++q;
            }
            quotient.append(static_cast<std::uint64_t>(q), 1);
            if (i + 1 >= la && i + 1 < numeratorLength &&
                std::all_of(remainder.begin(), remainder.end(), [](char c) { return c == 0; })) {
                exact = true;
                break;
            }
        }
    }
    // Quotient digit k has the power of ten of N's first digit less divisionPlaces + 1, less k - 1.
    const std::int64_t firstExponent =
        static_cast<std::int64_t>(numeratorLength) - divisionPlaces - 1;
    if (quotient.inInteger()) {
        std::uint64_t q = quotient.value();
        std::int64_t low = firstExponent - static_cast<std::int64_t>(quotient.count());
        if (!exact) {
            const bool up = q % 10 >= 5;
            q = q / 10 + (up ? 1 : 0);
            ++low;
        }
        return fromCoefficient(negative, q, low);
    }
    char *digits = buffer.data();
    std::size_t count = quotient.count() + 1;
    if (!exact) {
        --count;
        if (digits[count] >= '5') {
            incrementDigits(digits, count);
        }
    }
    return normalised(negative, digits, count, firstExponent);
}

} // namespace zorpa::core
