#include "core/decimal.hpp"

#include "core/shortest_double.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zorpa::core {

namespace {

// Written exponents beyond this fail to read: they would only make huge digit strings.
constexpr std::int64_t maxTextExponent = 100000;
// Far inside int, so that sums of the exponents of a few values cannot overflow.
constexpr std::int64_t maxValueExponent = std::int64_t{1} << 28;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr std::uint64_t powersOfTen[] = {1,
                                         10,
                                         100,
                                         1000,
                                         10000,
                                         100000,
                                         1000000,
                                         10000000,
                                         100000000,
                                         1000000000,
                                         10000000000,
                                         100000000000,
                                         1000000000000,
                                         10000000000000,
                                         100000000000000,
                                         1000000000000000,
                                         10000000000000000,
                                         100000000000000000,
                                         1000000000000000000,
                                         10000000000000000000u};

// Number of decimal digits of v; 0 has one.
std::uint32_t digitCount(std::uint64_t v) {
    // The bit length times log10(2) (1233 / 4096), corrected by one comparison.
    const auto guess = static_cast<std::uint32_t>((64 - std::countl_zero(v | 1)) * 1233 >> 12);
    return guess + (v >= powersOfTen[guess] ? 1 : 0);
}

// The n digit characters as an integer; at most 19 of them.
std::uint64_t valueOfDigits(const char *digits, std::size_t n) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) {
        v = v * 10 + static_cast<std::uint64_t>(digits[i] - '0');
    }
    return v;
}

// "00" to "99": digits written two at a time.
constexpr char digitPairs[] = "0001020304050607080910111213141516171819"
                              "2021222324252627282930313233343536373839"
                              "4041424344454647484950515253545556575859"
                              "6061626364656667686970717273747576777879"
                              "8081828384858687888990919293949596979899";

void writePair(std::uint32_t pair, char *out) {
    out[0] = digitPairs[pair * 2];
    out[1] = digitPairs[pair * 2 + 1];
}

// Writes v as exactly n digits ending at out + n, leading zeros included.
void writeDigits(std::uint64_t v, char *out, std::size_t n) {
    char *end = out + n;
    while (end - out >= 2) {
        end -= 2;
        writePair(static_cast<std::uint32_t>(v % 100), end);
        v /= 100;
    }
    if (end != out) {
        *out = static_cast<char>('0' + v % 10);
    }
}

// Products work on limbs of four digits, least significant first.
constexpr std::size_t limbDigits = 4;
constexpr std::uint64_t limbBase = 10000;

std::size_t limbCount(std::size_t digits) {
    return (digits + limbDigits - 1) / limbDigits;
}

void toLimbs(const char *digits, std::size_t n, std::uint32_t *limbs) {
    std::size_t end = n;
    for (std::size_t l = 0; end > 0; ++l) {
        const std::size_t begin = end > limbDigits ? end - limbDigits : 0;
        std::uint32_t v = 0;
        for (std::size_t i = begin; i < end; ++i) {
            v = v * 10 + static_cast<std::uint32_t>(digits[i] - '0');
        }
        limbs[l] = v;
        end = begin;
    }
}

void writeLimb(std::uint32_t limb, char *out) {
    writePair(limb / 100, out);
    writePair(limb % 100, out + 2);
}

// Zeroed working memory: on the stack up to N elements, on the heap beyond.
template <class T, std::size_t N> class Scratch {
  public:
    explicit Scratch(std::size_t n) {
        if (n > N) {
            heap_.assign(n, T{});
            data_ = heap_.data();
        } else {
            std::fill(stack_, stack_ + n, T{});
        }
    }
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;
    T *data() { return data_; }

  private:
    T stack_[N];
    std::vector<T> heap_;
    T *data_ = stack_;
};

// Digit characters, filled with '0': on the stack for the sizes values have in practice.
class DigitBuffer {
  public:
    explicit DigitBuffer(std::size_t n) {
        if (n > sizeof stack_) {
            heap_.assign(n, '0');
            data_ = heap_.data();
        } else {
            std::memset(stack_, '0', n);
        }
    }
    DigitBuffer(const DigitBuffer &) = delete;
    DigitBuffer &operator=(const DigitBuffer &) = delete;
    char *data() { return data_; }

  private:
    char stack_[192];
    std::vector<char> heap_;
    char *data_ = stack_;
};

// Adds one unit in the last of n digits; digits[0] must be a spare '0' that takes the carry.
void incrementDigits(char *digits, std::size_t n) {
    for (std::size_t i = n; i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
}

} // namespace

class Decimal::DigitView {
  public:
    explicit DigitView(const Decimal &value) : size_(value.length_) {
        if (value.isShort()) {
            writeDigits(value.coefficient_, buffer_, size_);
            data_ = buffer_;
        } else {
            data_ = value.heap_ ? value.heap_->data() : value.inline_;
        }
    }
    DigitView(const DigitView &) = delete;
    DigitView &operator=(const DigitView &) = delete;

    const char *data() const { return data_; }
    std::size_t size() const { return size_; }
    int digit(std::size_t i) const { return data_[i] - '0'; }

  private:
    char buffer_[shortDigits];
    const char *data_;
    std::size_t size_;
};

namespace {

// -1, 0 or 1 as |a| is below, equal to or above |b|; both normalised and non-zero.
int compareMagnitudes(const char *a, std::size_t na, int ea, const char *b, std::size_t nb,
                      int eb) {
    if (ea != eb) {
        return ea < eb ? -1 : 1;
    }
    const int c = std::memcmp(a, b, std::min(na, nb));
    if (c != 0) {
        return c < 0 ? -1 : 1;
    }
    if (na == nb) {
        return 0;
    }
    return na < nb ? -1 : 1;
}

} // namespace

Decimal::Decimal(std::int64_t value) {
    // Unsigned negation keeps INT64_MIN exact.
    const std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                              : static_cast<std::uint64_t>(value);
    *this = fromCoefficient(value < 0, magnitude, 0);
}

Decimal Decimal::zero(bool negative) {
    Decimal z;
    z.negative_ = negative;
    return z;
}

Decimal Decimal::longForm(bool negative, const char *digits, std::size_t n, std::int64_t exponent) {
    Decimal d;
    d.negative_ = negative;
    d.exponent_ = static_cast<int>(exponent);
    d.length_ = static_cast<std::uint32_t>(n);
    if (n <= inlineDigits) {
        std::memcpy(d.inline_, digits, n);
    } else {
        d.heap_ = std::make_shared<const std::string>(digits, n);
    }
    return d;
}

Decimal Decimal::fromCoefficient(bool negative, std::uint64_t coefficient, std::int64_t lowPower) {
    if (coefficient == 0) {
        return zero(negative);
    }
    while (coefficient % 10 == 0) {
        coefficient /= 10;
        ++lowPower;
    }
    const std::uint32_t length = digitCount(coefficient);
    if (length > shortDigits) {
        char digits[20];
        writeDigits(coefficient, digits, length);
        return longForm(negative, digits, length, lowPower + length - 1);
    }
    Decimal d;
    d.coefficient_ = coefficient;
    d.length_ = length;
    d.exponent_ = static_cast<int>(lowPower + length - 1);
    d.negative_ = negative;
    return d;
}

Decimal Decimal::normalised(bool negative, const char *digits, std::size_t n,
                            std::int64_t exponent) {
    std::size_t first = 0;
    while (first < n && digits[first] == '0') {
        ++first;
    }
    if (first == n) {
        return zero(negative);
    }
    std::size_t last = n - 1;
    while (digits[last] == '0') {
        --last;
    }
    const std::size_t length = last - first + 1;
    exponent -= static_cast<std::int64_t>(first);
    if (length > shortDigits) {
        return longForm(negative, digits + first, length, exponent);
    }
    Decimal d;
    d.coefficient_ = valueOfDigits(digits + first, length);
    d.length_ = static_cast<std::uint32_t>(length);
    d.exponent_ = static_cast<int>(exponent);
    d.negative_ = negative;
    return d;
}

std::optional<Decimal> Decimal::fromText(std::string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    bool negative = false;
    if (i < n && text[i] == '-') {
        negative = true;
        ++i;
    }
    const std::size_t intStart = i;
    while (i < n && isDigit(text[i])) {
        ++i;
    }
    const std::size_t intEnd = i;
    std::size_t fracStart = i;
    std::size_t fracEnd = i;
    if (i < n && text[i] == '.') {
        ++i;
        fracStart = i;
        while (i < n && isDigit(text[i])) {
            ++i;
        }
        fracEnd = i;
    }
    if (intStart == intEnd && fracStart == fracEnd) {
        return std::nullopt;
    }
    std::int64_t written = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        if (i == n || !isDigit(text[i])) {
            return std::nullopt;
        }
        while (i < n && isDigit(text[i])) {
            written = written * 10 + (text[i] - '0');
            if (written > maxTextExponent) {
                return std::nullopt;
            }
            ++i;
        }
        if (negativeExponent) {
            written = -written;
        }
    }
    if (i != n) {
        return std::nullopt;
    }

    // The integer and fraction digits as one run, the point after intLen of them.
    const std::size_t intLen = intEnd - intStart;
    const std::size_t total = intLen + (fracEnd - fracStart);
    auto at = [&](std::size_t k) {
        return k < intLen ? text[intStart + k] : text[fracStart + k - intLen];
    };
    std::size_t first = 0;
    while (first < total && at(first) == '0') {
        ++first;
    }
    if (first == total) {
        return zero(negative);
    }
    std::size_t last = total - 1;
    while (at(last) == '0') {
        --last;
    }
    const std::int64_t exponent =
        static_cast<std::int64_t>(intLen) - 1 - static_cast<std::int64_t>(first) + written;
    if (exponent > maxValueExponent || exponent < -maxValueExponent) {
        return std::nullopt;
    }
    const std::size_t length = last - first + 1;
    if (length <= shortDigits) {
        std::uint64_t coefficient = 0;
        for (std::size_t k = first; k <= last; ++k) {
            coefficient = coefficient * 10 + static_cast<std::uint64_t>(at(k) - '0');
        }
        Decimal d;
        d.coefficient_ = coefficient;
        d.length_ = static_cast<std::uint32_t>(length);
        d.exponent_ = static_cast<int>(exponent);
        d.negative_ = negative;
        return d;
    }
    std::string digits(length, '0');
    for (std::size_t k = first; k <= last; ++k) {
        digits[k - first] = at(k);
    }
    return longForm(negative, digits.data(), length, exponent);
}

std::optional<Decimal> Decimal::fromDouble(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return fromText(shortestText(value));
}

Decimal Decimal::plus(const Decimal &x) const {
    return addSigned(x, x.negative_);
}

Decimal Decimal::minus(const Decimal &x) const {
    return addSigned(x, !x.negative_);
}

Decimal Decimal::addSigned(const Decimal &x, bool xNegative) const {
    if (x.isZero()) {
        return *this;
    }
    if (isZero()) {
        Decimal r = x;
        r.negative_ = xNegative;
        return r;
    }
    if (!isShort() || !x.isShort()) {
        return addDigits(x, xNegative);
    }
    const std::int64_t lowA = lowExponent();
    const std::int64_t lowB = x.lowExponent();
    const std::int64_t bottom = std::min(lowA, lowB);
    const std::int64_t span = std::max(exponent_, x.exponent_) - bottom + 1;
    if (span > 18) {
        return addDigits(x, xNegative);
    }
    // Both magnitudes as integers in units of the lowest place, each below 10^18.
    const std::uint64_t a = coefficient_ * powersOfTen[lowA - bottom];
    const std::uint64_t b = x.coefficient_ * powersOfTen[lowB - bottom];
    if (negative_ == xNegative) {
        return fromCoefficient(negative_, a + b, bottom);
    }
    if (a == b) {
        return Decimal();
    }
    return a > b ? fromCoefficient(negative_, a - b, bottom)
                 : fromCoefficient(xNegative, b - a, bottom);
}

Decimal Decimal::addDigits(const Decimal &x, bool xNegative) const {
    const DigitView a(*this);
    const DigitView b(x);
    const std::int64_t bottom = std::min(lowExponent(), x.lowExponent());
    if (negative_ == xNegative) {
        // One spare place in front for the carry.
        const std::int64_t top = static_cast<std::int64_t>(std::max(exponent_, x.exponent_)) + 1;
        const std::size_t n = static_cast<std::size_t>(top - bottom + 1);
        DigitBuffer buffer(n);
        char *sum = buffer.data();
        std::memcpy(sum + (top - exponent_), a.data(), a.size());
        char *target = sum + (top - x.exponent_);
        int carry = 0;
        for (std::size_t k = b.size(); k-- > 0;) {
            const int d = target[k] - '0' + b.digit(k) + carry;
            carry = d >= 10 ? 1 : 0;
            target[k] = static_cast<char>('0' + d - 10 * carry);
        }
        for (char *c = target; carry != 0;) {
            --c;
            const int d = *c - '0' + 1;
            carry = d >= 10 ? 1 : 0;
            *c = static_cast<char>('0' + d - 10 * carry);
        }
        return normalised(negative_, sum, n, top);
    }

    const int order =
        compareMagnitudes(a.data(), a.size(), exponent_, b.data(), b.size(), x.exponent_);
    if (order == 0) {
        return Decimal();
    }
    const DigitView &big = order > 0 ? a : b;
    const DigitView &small = order > 0 ? b : a;
    const bool resultNegative = order > 0 ? negative_ : xNegative;
    const std::int64_t top = order > 0 ? exponent_ : x.exponent_;
    const std::int64_t smallExponent = order > 0 ? x.exponent_ : exponent_;
    const std::size_t n = static_cast<std::size_t>(top - bottom + 1);
    DigitBuffer buffer(n);
    char *difference = buffer.data();
    std::memcpy(difference, big.data(), big.size());
    char *target = difference + (top - smallExponent);
    int borrow = 0;
    for (std::size_t k = small.size(); k-- > 0;) {
        const int d = target[k] - '0' - small.digit(k) - borrow;
        borrow = d < 0 ? 1 : 0;
        target[k] = static_cast<char>('0' + d + 10 * borrow);
    }
    for (char *c = target; borrow != 0;) {
        --c;
        const int d = *c - '0' - 1;
        borrow = d < 0 ? 1 : 0;
        *c = static_cast<char>('0' + d + 10 * borrow);
    }
    return normalised(resultNegative, difference, n, top);
}

Decimal Decimal::times(const Decimal &x) const {
    const bool negative = negative_ != x.negative_;
    if (isZero() || x.isZero()) {
        return zero(negative);
    }
    if (length_ + x.length_ <= 19) {
        // Both short and the product below 10^19, within 64 bits.
        return fromCoefficient(negative, coefficient_ * x.coefficient_,
                               lowExponent() + x.lowExponent());
    }
    return timesDigits(x);
}

Decimal Decimal::timesDigits(const Decimal &x) const {
    const bool negative = negative_ != x.negative_;
    const std::int64_t low = lowExponent() + x.lowExponent();
    const DigitView digitsA(*this);
    const DigitView digitsB(x);
    const std::size_t na = limbCount(digitsA.size());
    const std::size_t nb = limbCount(digitsB.size());
    const std::size_t nr = na + nb;
    Scratch<std::uint32_t, 64> a(na);
    Scratch<std::uint32_t, 64> b(nb);
    toLimbs(digitsA.data(), digitsA.size(), a.data());
    toLimbs(digitsB.data(), digitsB.size(), b.data());
    // Column sums first, carries after: each term is below 10^8, so a column cannot overflow.
    Scratch<std::uint64_t, 128> columns(nr);
    std::uint64_t *c = columns.data();
    for (std::size_t i = 0; i < na; ++i) {
        const std::uint64_t ai = a.data()[i];
        if (ai == 0) {
            continue;
        }
        const std::uint32_t *bj = b.data();
        for (std::size_t j = 0; j < nb; ++j) {
            c[i + j] += ai * bj[j];
        }
    }
    const std::size_t n = nr * limbDigits;
    DigitBuffer buffer(n);
    char *product = buffer.data();
    std::uint64_t carry = 0;
    for (std::size_t k = 0; k < nr; ++k) {
        const std::uint64_t v = c[k] + carry;
        carry = v / limbBase;
        writeLimb(static_cast<std::uint32_t>(v % limbBase), product + (nr - 1 - k) * limbDigits);
    }
    return normalised(negative, product, n, low + static_cast<std::int64_t>(n) - 1);
}

std::optional<Decimal> Decimal::div(const Decimal &x) const {
    if (x.isZero()) {
        return std::nullopt;
    }
    if (isZero()) {
        return Decimal();
    }
    if (x.coefficient_ == 1 && x.isShort()) {
        if (std::optional<Decimal> q = divByPowerOfTen(x)) {
            return q;
        }
    }
    return divDigits(x);
}

std::optional<Decimal> Decimal::divByPowerOfTen(const Decimal &x) const {
    const std::int64_t exponent = static_cast<std::int64_t>(exponent_) - x.exponent_;
    // Further down the rounding may leave zero, whose sign the long division decides.
    if (exponent < -DP) {
        return std::nullopt;
    }
    Decimal shifted = *this;
    shifted.exponent_ = static_cast<int>(exponent);
    shifted.negative_ = negative_ != x.negative_;
    return shifted.round(DP);
}

std::optional<Decimal> Decimal::divDigits(const Decimal &x) const {
    const bool negative = negative_ != x.negative_;
    const DigitView a(*this);
    const DigitView b(x);
    // The integer quotient of N = a's digits * 10^shift by D = b's digits * 10^-shift is
    // |a / b| * 10^(DP + 1), cut: its last digit is the one that decides the rounding.
    const std::int64_t shift = lowExponent() - x.lowExponent() + DP + 1;
    const std::size_t la = a.size();
    const std::size_t lb = b.size();
    const std::size_t numeratorLength =
        la + static_cast<std::size_t>(std::max<std::int64_t>(shift, 0));
    const std::size_t divisorLength =
        lb + static_cast<std::size_t>(std::max<std::int64_t>(-shift, 0));
    if (numeratorLength < divisorLength) {
        return Decimal();
    }
    auto numeratorDigit = [&](std::size_t i) { return i < la ? a.digit(i) : 0; };

    // A leading '0' takes the carry of the final rounding; digit i of N gives quotient digit i + 1.
    DigitBuffer buffer(numeratorLength + 1);
    char *quotient = buffer.data();
    std::size_t count = 1;
    bool exact = false;
    if (divisorLength <= 18) {
        std::uint64_t divisor = 0;
        for (std::size_t j = 0; j < divisorLength; ++j) {
            divisor = divisor * 10 + static_cast<std::uint64_t>(j < lb ? b.digit(j) : 0);
        }
        // As many numerator digits per step as keep remainder * 10^step below 10^19 < 2^64.
        const std::size_t step = 19 - divisorLength;
        std::uint64_t remainder = 0;
        for (std::size_t i = 0; i < numeratorLength;) {
            const std::size_t take = std::min(step, numeratorLength - i);
            std::uint64_t part = 0;
            for (std::size_t j = 0; j < take; ++j) {
                part = part * 10 + static_cast<std::uint64_t>(numeratorDigit(i + j));
            }
            remainder = remainder * powersOfTen[take] + part;
            const std::uint64_t q = remainder / divisor;
            remainder -= q * divisor;
            writeDigits(q, quotient + count, take);
            count += take;
            i += take;
            if (remainder == 0 && i >= la && i < numeratorLength) {
                exact = true;
                break;
            }
        }
    } else {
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
            quotient[count++] = static_cast<char>('0' + q);
            if (i + 1 >= la && i + 1 < numeratorLength &&
                std::all_of(remainder.begin(), remainder.end(), [](char c) { return c == 0; })) {
                exact = true;
                break;
            }
        }
    }
    if (!exact) {
        --count;
        if (quotient[count] >= '5') {
            incrementDigits(quotient, count);
        }
    }
    // quotient[1] has the power of ten of N's first digit less DP + 1; the spare place one more.
    const std::int64_t firstExponent = static_cast<std::int64_t>(numeratorLength) - DP - 1;
    return normalised(negative, quotient, count, firstExponent);
}

std::optional<Decimal> Decimal::plus(double x) const {
    auto d = fromDouble(x);
    if (!d) {
        return std::nullopt;
    }
    return plus(*d);
}

std::optional<Decimal> Decimal::minus(double x) const {
    auto d = fromDouble(x);
    if (!d) {
        return std::nullopt;
    }
    return minus(*d);
}

std::optional<Decimal> Decimal::times(double x) const {
    auto d = fromDouble(x);
    if (!d) {
        return std::nullopt;
    }
    return times(*d);
}

std::optional<Decimal> Decimal::div(double x) const {
    auto d = fromDouble(x);
    if (!d) {
        return std::nullopt;
    }
    return div(*d);
}

Decimal Decimal::neg() const {
    Decimal r = *this;
    r.negative_ = !negative_;
    return r;
}

bool Decimal::eq(const Decimal &x) const {
    if (isZero() || x.isZero()) {
        return isZero() && x.isZero();
    }
    if (negative_ != x.negative_ || exponent_ != x.exponent_ || length_ != x.length_) {
        return false;
    }
    if (isShort()) {
        return coefficient_ == x.coefficient_;
    }
    const DigitView a(*this);
    const DigitView b(x);
    return std::memcmp(a.data(), b.data(), a.size()) == 0;
}

Decimal Decimal::round(int dp) const {
    dp = std::max(dp, 0);
    // Digits kept: those down to fraction place dp.
    const std::int64_t keep = static_cast<std::int64_t>(exponent_) + dp + 1;
    if (isZero() || keep >= static_cast<std::int64_t>(length_)) {
        return *this;
    }
    if (keep < 0) {
        return zero(negative_);
    }
    if (!isShort()) {
        return roundDigits(keep);
    }
    const std::uint32_t dropped = length_ - static_cast<std::uint32_t>(keep);
    std::uint64_t kept = coefficient_ / powersOfTen[dropped];
    if (coefficient_ / powersOfTen[dropped - 1] % 10 >= 5) {
        ++kept;
    }
    return fromCoefficient(negative_, kept, lowExponent() + dropped);
}

Decimal Decimal::roundDigits(std::int64_t keep) const {
    const DigitView digits(*this);
    const std::size_t kept = static_cast<std::size_t>(keep);
    if (digits.digit(kept) < 5) {
        return normalised(negative_, digits.data(), kept, exponent_);
    }
    // A spare leading place takes a carry out of the first digit (9.995 -> 10.00).
    DigitBuffer buffer(kept + 1);
    char *raised = buffer.data();
    std::memcpy(raised + 1, digits.data(), kept);
    incrementDigits(raised, kept + 1);
    return normalised(negative_, raised, kept + 1, static_cast<std::int64_t>(exponent_) + 1);
}

std::string Decimal::toFixed() const {
    if (isZero()) {
        return "0";
    }
    const DigitView digits(*this);
    const std::int64_t len = static_cast<std::int64_t>(digits.size());
    std::string text;
    if (negative_) {
        text.push_back('-');
    }
    if (exponent_ < 0) {
        text.reserve(text.size() + 2 + static_cast<std::size_t>(-exponent_ - 1) + digits.size());
        text.append("0.");
        text.append(static_cast<std::size_t>(-exponent_ - 1), '0');
        text.append(digits.data(), digits.size());
        return text;
    }
    const std::int64_t intDigits = static_cast<std::int64_t>(exponent_) + 1;
    if (intDigits >= len) {
        text.append(digits.data(), digits.size());
        text.append(static_cast<std::size_t>(intDigits - len), '0');
        return text;
    }
    text.append(digits.data(), static_cast<std::size_t>(intDigits));
    text.push_back('.');
    text.append(digits.data() + intDigits, static_cast<std::size_t>(len - intDigits));
    return text;
}

std::string Decimal::toFixed(int dp) const {
    dp = std::max(dp, 0);
    const Decimal r = round(dp);
    const DigitView digits(r);
    std::string text;
    if (isNegative()) {
        text.push_back('-');
    }
    const std::int64_t len = static_cast<std::int64_t>(digits.size());
    const std::int64_t e = r.exponent_;
    auto digitOfPower = [&](std::int64_t power) {
        const std::int64_t index = e - power;
        return (r.isZero() || index < 0 || index >= len)
                   ? '0'
                   : digits.data()[static_cast<std::size_t>(index)];
    };
    if (r.isZero() || e < 0) {
        text.push_back('0');
    } else {
        for (std::int64_t p = e; p >= 0; --p) {
            text.push_back(digitOfPower(p));
        }
    }
    if (dp > 0) {
        text.push_back('.');
        for (std::int64_t p = -1; p >= -dp; --p) {
            text.push_back(digitOfPower(p));
        }
    }
    return text;
}

double Decimal::toNumber() const {
    // Digits as an integer times a power of ten: strtod reads that correctly rounded.
    const DigitView digits(*this);
    std::string text;
    text.reserve(digits.size() + 16);
    if (negative_) {
        text.push_back('-');
    }
    text.append(digits.data(), digits.size());
    text.push_back('e');
    text.append(std::to_string(lowExponent()));
    return std::strtod(text.c_str(), nullptr);
}

} // namespace zorpa::core
