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

// Limbs of nine digits: the product of two limbs plus a limb and a carry stays below 2^64.
constexpr std::size_t limbDigits = 9;
constexpr std::uint64_t limbBase = 1000000000;

std::size_t limbCount(std::size_t digits) {
    return (digits + limbDigits - 1) / limbDigits;
}

// v mod 9 in 0..8, also for negative v.
std::size_t floorMod9(std::int64_t v) {
    const std::int64_t r = v % 9;
    return static_cast<std::size_t>(r < 0 ? r + 9 : r);
}

// Number of decimal digits of v; 0 has one.
std::uint32_t digitCount(std::uint64_t v) {
    // The bit length times log10(2) (1233 / 4096), corrected by one comparison.
    const auto guess = static_cast<std::uint32_t>((64 - std::countl_zero(v | 1)) * 1233 >> 12);
    return guess + (v >= powersOfTen[guess] ? 1 : 0);
}

// Drops the zero digits at the end of v (not zero), adding their count to power; eight, four,
// two and one at a time, since exact quotients can end in many. The divisors are constants,
// which compile to multiplications.
void stripManyZeros(std::uint64_t &v, std::int64_t &power) {
    while (v % 100000000 == 0) {
        v /= 100000000;
        power += 8;
    }
    if (v % 10000 == 0) {
        v /= 10000;
        power += 4;
    }
    if (v % 100 == 0) {
        v /= 100;
        power += 2;
    }
    if (v % 10 == 0) {
        v /= 10;
        power += 1;
    }
}

// The test inline, since most values end in another digit.
inline void stripZeros(std::uint64_t &v, std::int64_t &power) {
    if (v % 10 == 0) {
        stripManyZeros(v, power);
    }
}

// Drops the zero digits at the end of v, which is not zero; returns their count. A limb has at
// most eight, and the lowest limb of a long value often several, so four, two and one at a time.
std::uint32_t stripLimbZeros(std::uint32_t &v) {
    std::uint32_t n = 0;
    for (int i = 0; i < 2 && v % 10000 == 0; ++i) {
        v /= 10000;
        n += 4;
    }
    if (v % 100 == 0) {
        v /= 100;
        n += 2;
    }
    if (v % 10 == 0) {
        v /= 10;
        n += 1;
    }
    return n;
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

// Writes a limb as its nine digits, in 32-bit arithmetic.
void writeLimb(std::uint32_t limb, char *out) {
    const std::uint32_t high = limb / 100000;
    const std::uint32_t low = limb % 100000;
    writePair(high / 100, out);
    writePair(high % 100, out + 2);
    out[4] = static_cast<char>('0' + low / 10000);
    writePair(low % 10000 / 100, out + 5);
    writePair(low % 100, out + 7);
}

// Working memory: on the stack up to N elements, on the heap beyond; zeroed when asked.
template <class T, std::size_t N> class Scratch {
  public:
    Scratch(std::size_t n, bool zeroed) {
        if (n > N) {
            heap_.assign(n, T{});
            data_ = heap_.data();
        } else if (zeroed) {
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

// Digit characters, filled with '0' unless told otherwise: on the stack for the sizes values
// have in practice.
class DigitBuffer {
  public:
    explicit DigitBuffer(std::size_t n, bool filled = true) {
        if (n > sizeof stack_) {
            heap_.assign(n, '0');
            data_ = heap_.data();
        } else if (filled) {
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

class Decimal::Limbs {
  public:
    explicit Limbs(const Decimal &value) {
        if (!value.isShort()) {
            data_ = value.longLimbs();
            count_ = value.limbCount_;
            scale_ = value.scale_;
            return;
        }
        // The coefficient's limbs times 10^shift, which puts the scale on a multiple of 9;
        // constant divisors only.
        const std::int64_t low = value.lowExponent();
        const std::size_t shift = floorMod9(low);
        scale_ = low - static_cast<std::int64_t>(shift);
        const std::uint64_t factor = powersOfTen[shift];
        std::uint64_t rest = value.coefficient_;
        std::uint64_t carry = 0;
        count_ = 0;
        do {
            const std::uint64_t t = rest % limbBase * factor + carry;
            buffer_[count_++] = static_cast<std::uint32_t>(t % limbBase);
            carry = t / limbBase;
            rest /= limbBase;
        } while (rest != 0);
        if (carry != 0) {
            buffer_[count_++] = static_cast<std::uint32_t>(carry);
        }
        data_ = buffer_;
    }
    Limbs(const Limbs &) = delete;
    Limbs &operator=(const Limbs &) = delete;

    std::size_t count() const { return count_; }
    std::int64_t scale() const { return scale_; }
    const std::uint32_t *data() const { return data_; }

  private:
    std::uint32_t buffer_[3]; // a short coefficient times at most 10^8 is below 10^27
    const std::uint32_t *data_;
    std::size_t count_;
    std::int64_t scale_;
};

namespace {

// Limbs counted from a lower scale (a multiple of 9): limb i is worth 10^(scale + 9i), zero
// outside the value.
class AlignedLimbs {
  public:
    template <class Limbs>
    AlignedLimbs(const Limbs &limbs, std::int64_t scale)
        : data_(limbs.data()), offset_(static_cast<std::size_t>((limbs.scale() - scale) / 9)),
          count_(limbs.count()) {}

    std::uint32_t operator[](std::size_t i) const {
        // Below the offset the unsigned difference wraps past count_.
        return i - offset_ < count_ ? data_[i - offset_] : 0;
    }
    // One past the highest limb.
    std::size_t reach() const { return offset_ + count_; }

  private:
    const std::uint32_t *data_;
    std::size_t offset_;
    std::size_t count_;
};

} // namespace

class Decimal::DigitView {
  public:
    explicit DigitView(const Decimal &value) : size_(value.length_) {
        if (value.isShort()) {
            writeDigits(value.coefficient_, stack_, size_);
            data_ = stack_;
            return;
        }
        const std::uint32_t *limbs = value.longLimbs();
        const std::size_t top = value.limbCount_ - 1;
        const std::uint32_t topDigits = digitCount(limbs[top]);
        char *out = stack_;
        if (topDigits + top * limbDigits > sizeof stack_) {
            heap_.resize(topDigits + top * limbDigits);
            out = heap_.data();
        }
        data_ = out;
        writeDigits(limbs[top], out, topDigits);
        out += topDigits;
        for (std::size_t k = top; k-- > 0; out += limbDigits) {
            writeLimb(limbs[k], out);
        }
        // size_ leaves out the zeros at the end of the lowest limb.
    }
    DigitView(const DigitView &) = delete;
    DigitView &operator=(const DigitView &) = delete;

    const char *data() const { return data_; }
    std::size_t size() const { return size_; }
    int digit(std::size_t i) const { return data_[i] - '0'; }

  private:
    char stack_[inlineLimbs * limbDigits];
    std::vector<char> heap_;
    const char *data_;
    std::size_t size_;
};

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

inline void Decimal::setShort(bool negative, std::uint64_t coefficient, std::int64_t lowPower) {
    negative_ = negative;
    if (coefficient == 0) {
        return;
    }
    stripZeros(coefficient, lowPower);
    coefficient_ = coefficient;
    length_ = digitCount(coefficient);
    exponent_ = static_cast<int>(lowPower + length_ - 1);
}

Decimal Decimal::fromCoefficient(bool negative, std::uint64_t coefficient, std::int64_t lowPower) {
    Decimal d;
    d.setShort(negative, coefficient, lowPower);
    return d;
}

Decimal Decimal::fromLimbs(bool negative, const std::uint32_t *limbs, std::size_t count,
                           std::int64_t scale) {
    while (count > 0 && limbs[count - 1] == 0) {
        --count;
    }
    if (count == 0) {
        return zero(negative);
    }
    while (limbs[0] == 0) {
        ++limbs;
        --count;
        scale += static_cast<std::int64_t>(limbDigits);
    }
    const std::size_t top = count - 1;
    const std::uint32_t topDigits = digitCount(limbs[top]);
    std::uint32_t lowest = limbs[0];
    const std::uint32_t trailing = stripLimbZeros(lowest);
    const std::size_t length = topDigits + top * limbDigits - trailing;
    Decimal d;
    d.negative_ = negative;
    d.exponent_ =
        static_cast<int>(scale + static_cast<std::int64_t>(top * limbDigits + topDigits) - 1);
    d.length_ = static_cast<std::uint32_t>(length);
    if (length <= shortDigits) {
        // At most three limbs; the value without the trailing zeros fits 64 bits.
        std::uint64_t c = lowest;
        if (top > 0) {
            std::uint64_t high = limbs[top];
            for (std::size_t k = top - 1; k > 0; --k) {
                high = high * limbBase + limbs[k];
            }
            c += high * powersOfTen[limbDigits - trailing];
        }
        d.coefficient_ = c;
        return d;
    }
    d.limbCount_ = static_cast<std::uint32_t>(count);
    d.scale_ = static_cast<int>(scale);
    if (count <= inlineLimbs) {
        // A plain loop: for at most six limbs it beats a call to memcpy.
        for (std::size_t k = 0; k < count; ++k) {
            d.limbs_[k] = limbs[k];
        }
    } else {
        d.heap_ = std::make_shared<const std::vector<std::uint32_t>>(limbs, limbs + count);
    }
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
    digits += first;
    exponent -= static_cast<std::int64_t>(first);
    if (length <= shortDigits) {
        Decimal d;
        d.coefficient_ = valueOfDigits(digits, length);
        d.length_ = static_cast<std::uint32_t>(length);
        d.exponent_ = static_cast<int>(exponent);
        d.negative_ = negative;
        return d;
    }
    // Nine digits to a limb from the end, the last limb filled up with zeros below the digits
    // so that the scale is a multiple of 9.
    const std::int64_t lowPower = exponent - static_cast<std::int64_t>(length) + 1;
    const std::size_t shift = floorMod9(lowPower);
    Scratch<std::uint32_t, 64> buffer(limbCount(length + shift), false);
    std::uint32_t *limbs = buffer.data();
    std::size_t count = 0;
    std::size_t end = length;
    std::size_t take = std::min(end, limbDigits - shift);
    limbs[count++] =
        static_cast<std::uint32_t>(valueOfDigits(digits + end - take, take) * powersOfTen[shift]);
    for (end -= take; end > 0; end -= take) {
        take = std::min(end, limbDigits);
        limbs[count++] = static_cast<std::uint32_t>(valueOfDigits(digits + end - take, take));
    }
    return fromLimbs(negative, limbs, count, lowPower - static_cast<std::int64_t>(shift));
}

std::optional<Decimal> Decimal::shortValue(bool negative, std::uint64_t coefficient,
                                           std::int64_t lowPower) {
    std::optional<Decimal> value(std::in_place);
    value->setShort(negative, coefficient, lowPower);
    return value;
}

std::optional<Decimal> Decimal::fromText(std::string_view text) {
    // Digits with at most one point and no exponent, 19 digits at most: what the evaluator passes.
    const char *p = text.data();
    const char *const end = p + text.size();
    const bool negative = p != end && *p == '-';
    const char *const start = p + (negative ? 1 : 0);
    std::uint64_t coefficient = 0;
    for (p = start; p != end && isDigit(*p); ++p) {
        coefficient = coefficient * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    const auto intDigits = static_cast<std::size_t>(p - start);
    std::size_t fractionDigits = 0;
    if (p != end && *p == '.') {
        const char *const fraction = ++p;
        for (; p != end && isDigit(*p); ++p) {
            coefficient = coefficient * 10 + static_cast<std::uint64_t>(*p - '0');
        }
        fractionDigits = static_cast<std::size_t>(p - fraction);
    }
    // Beyond 19 digits the coefficient has wrapped; the general reader takes those.
    const std::size_t digits = intDigits + fractionDigits;
    if (p != end || digits == 0 || digits > shortDigits) {
        return fromAnyText(text);
    }
    return shortValue(negative, coefficient, -static_cast<std::int64_t>(fractionDigits));
}

std::optional<Decimal> Decimal::fromAnyText(std::string_view text) {
    const char *p = text.data();
    const char *const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (negative) {
        ++p;
    }
    // The digits and the point in one pass; the coefficient takes the digits from the first
    // non-zero one for as long as they fit the short form.
    const char *const mantissa = p;
    std::uint64_t coefficient = 0;
    std::size_t taken = 0;
    std::size_t leadingZeros = 0;
    std::size_t intDigits = 0;
    std::size_t fracDigits = 0;
    bool point = false;
    for (; p != end; ++p) {
        const char c = *p;
        if (isDigit(c)) {
            ++(point ? fracDigits : intDigits);
            if (taken == 0 && c == '0') {
                ++leadingZeros;
            } else if (++taken <= shortDigits) {
                coefficient = coefficient * 10 + static_cast<std::uint64_t>(c - '0');
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    const char *const mantissaEnd = p;
    if (intDigits + fracDigits == 0) {
        return std::nullopt;
    }
    std::int64_t written = 0;
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p != end && (*p == '+' || *p == '-')) {
            negativeExponent = *p == '-';
            ++p;
        }
        if (p == end || !isDigit(*p)) {
            return std::nullopt;
        }
        for (; p != end && isDigit(*p); ++p) {
            written = written * 10 + (*p - '0');
            if (written > maxTextExponent) {
                return std::nullopt;
            }
        }
        if (negativeExponent) {
            written = -written;
        }
    }
    if (p != end) {
        return std::nullopt;
    }
    if (taken == 0) {
        return zero(negative);
    }
    const std::int64_t exponent = static_cast<std::int64_t>(intDigits) - 1 -
                                  static_cast<std::int64_t>(leadingZeros) + written;
    if (exponent > maxValueExponent || exponent < -maxValueExponent) {
        return std::nullopt;
    }
    if (taken <= shortDigits) {
        return shortValue(negative, coefficient, exponent - static_cast<std::int64_t>(taken) + 1);
    }
    // Too many digits for the short form: gather them without the point, from the first
    // significant one, and let normalised drop the trailing zeros.
    DigitBuffer buffer(taken);
    char *digits = buffer.data();
    std::size_t n = 0;
    std::size_t skip = leadingZeros;
    for (const char *c = mantissa; c != mantissaEnd; ++c) {
        if (*c == '.') {
            continue;
        }
        if (skip > 0) {
            --skip;
            continue;
        }
        digits[n++] = *c;
    }
    return normalised(negative, digits, n, exponent);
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
        return addLimbs(x, xNegative);
    }
    const std::int64_t lowA = lowExponent();
    const std::int64_t lowB = x.lowExponent();
    const std::int64_t bottom = std::min(lowA, lowB);
    const std::int64_t span = std::max(exponent_, x.exponent_) - bottom + 1;
    if (span > 18) {
        return addLimbs(x, xNegative);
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

Decimal Decimal::addLimbs(const Decimal &x, bool xNegative) const {
    const Limbs a(*this);
    const Limbs b(x);
    const std::int64_t scale = std::min(a.scale(), b.scale());
    const AlignedLimbs alignedA(a, scale);
    const AlignedLimbs alignedB(b, scale);
    // One limb more than the longer operand, for the carry.
    const std::size_t n = std::max(alignedA.reach(), alignedB.reach()) + 1;
    Scratch<std::uint32_t, 64> buffer(n, false);
    std::uint32_t *sum = buffer.data();
    if (negative_ == xNegative) {
        std::uint32_t carry = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t t = alignedA[i] + alignedB[i] + carry;
            carry = t >= limbBase ? 1 : 0;
            sum[i] = t - static_cast<std::uint32_t>(carry * limbBase);
        }
        return fromLimbs(negative_, sum, n, scale);
    }
    // The smaller magnitude from the larger: the first digits' places decide, then the limbs
    // from the top, which line up once the first digits do.
    int order = exponent_ < x.exponent_ ? -1 : exponent_ > x.exponent_ ? 1 : 0;
    for (std::size_t i = n; order == 0 && i-- > 0;) {
        order = alignedA[i] < alignedB[i] ? -1 : alignedA[i] > alignedB[i] ? 1 : 0;
    }
    if (order == 0) {
        return Decimal();
    }
    const AlignedLimbs &big = order > 0 ? alignedA : alignedB;
    const AlignedLimbs &small = order > 0 ? alignedB : alignedA;
    std::uint32_t borrow = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t subtrahend = small[i] + borrow;
        const std::uint32_t minuend = big[i];
        borrow = minuend < subtrahend ? 1 : 0;
        sum[i] = minuend + static_cast<std::uint32_t>(borrow * limbBase) - subtrahend;
    }
    return fromLimbs(order > 0 ? negative_ : xNegative, sum, n, scale);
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
    return timesLimbs(x);
}

Decimal Decimal::timesLimbs(const Decimal &x) const {
    const Limbs a(*this);
    const Limbs b(x);
    const std::size_t na = a.count();
    const std::size_t nb = b.count();
    Scratch<std::uint32_t, 128> buffer(na + nb, true);
    std::uint32_t *product = buffer.data();
    for (std::size_t i = 0; i < na; ++i) {
        const std::uint64_t ai = a.data()[i];
        if (ai == 0) {
            continue;
        }
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < nb; ++j) {
            const std::uint64_t t = product[i + j] + ai * b.data()[j] + carry;
            product[i + j] = static_cast<std::uint32_t>(t % limbBase);
            carry = t / limbBase;
        }
        product[i + nb] = static_cast<std::uint32_t>(carry);
    }
    return fromLimbs(negative_ != x.negative_, product, na + nb, a.scale() + b.scale());
}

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
    if (exponent < -DP) {
        return std::nullopt;
    }
    const bool negative = negative_ != x.negative_;
    if (isShort()) {
        Decimal shifted = *this;
        shifted.exponent_ = static_cast<int>(exponent);
        shifted.negative_ = negative;
        if (shifted.lowExponent() >= -DP) {
            return shifted; // no digit beyond the last kept place
        }
        return shifted.round(DP);
    }
    if (exponent == exponent_ && lowExponent() >= -DP) {
        Decimal same = *this; // divided by one: the digits stay where they are
        same.negative_ = negative;
        return same;
    }
    // Limbs line up with multiples of 9 only, so a long value moves through its digits.
    const DigitView digits(*this);
    return normalised(negative, digits.data(), digits.size(), exponent).round(DP);
}

std::optional<Decimal> Decimal::divDigits(const Decimal &x) const {
    const bool negative = negative_ != x.negative_;
    // The integer quotient of N = a's digits * 10^shift by D = b's digits * 10^-shift is
    // |a / b| * 10^(DP + 1), cut: its last digit is the one that decides the rounding.
    const std::int64_t shift = lowExponent() - x.lowExponent() + DP + 1;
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
    // Quotient digit k has the power of ten of N's first digit less DP + 1, less k - 1.
    const std::int64_t firstExponent = static_cast<std::int64_t>(numeratorLength) - DP - 1;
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
    return scale_ == x.scale_ && limbCount_ == x.limbCount_ &&
           std::memcmp(longLimbs(), x.longLimbs(), limbCount_ * sizeof limbs_[0]) == 0;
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
    // One division for the kept digits and the deciding one after them.
    const std::uint64_t withDecider = coefficient_ / powersOfTen[dropped - 1];
    const std::uint64_t kept = withDecider / 10 + (withDecider % 10 >= 5 ? 1 : 0);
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
    const std::int64_t len = r.isZero() ? 0 : static_cast<std::int64_t>(digits.size());
    const std::int64_t e = r.exponent_;
    std::string text;
    text.reserve(static_cast<std::size_t>(std::max<std::int64_t>(e, 0) + dp + 3));
    if (isNegative()) {
        text.push_back('-');
    }
    // The digits of the powers `high` down to `low`: zeros outside the coefficient, in runs.
    auto appendPowers = [&](std::int64_t high, std::int64_t low) {
        std::int64_t i = e - high;
        const std::int64_t end = e - low + 1;
        if (i < 0) {
            const std::int64_t zeros = std::min<std::int64_t>(end, 0) - i;
            text.append(static_cast<std::size_t>(zeros), '0');
            i += zeros;
        }
        if (i < end && i < len) {
            const std::int64_t count = std::min(end, len) - i;
            text.append(digits.data() + i, static_cast<std::size_t>(count));
            i += count;
        }
        if (i < end) {
            text.append(static_cast<std::size_t>(end - i), '0');
        }
    };
    if (r.isZero() || e < 0) {
        text.push_back('0');
    } else {
        appendPowers(e, 0);
    }
    if (dp > 0) {
        text.push_back('.');
        appendPowers(-1, -dp);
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
