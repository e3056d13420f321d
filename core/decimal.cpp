#include "core/decimal.hpp"

#include "core/shortest_double.hpp"

#include <algorithm>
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

int digitAt(const std::string &digits, std::size_t i) {
    return digits[i] - '0';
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
                                         1000000000000000000};

// The digits as an integer; at most 19 of them.
std::uint64_t coefficientValue(const std::string &digits) {
    std::uint64_t v = 0;
    for (const char c : digits) {
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return v;
}

// Products work on limbs of four digits, least significant first.
constexpr std::size_t limbDigits = 4;
constexpr std::uint64_t limbBase = 10000;

std::size_t limbCount(std::size_t digits) {
    return (digits + limbDigits - 1) / limbDigits;
}

void toLimbs(const std::string &digits, std::uint32_t *limbs) {
    std::size_t end = digits.size();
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

// Power of ten of the last digit.
std::int64_t lowExponent(const std::string &digits, int exponent) {
    return static_cast<std::int64_t>(exponent) - static_cast<std::int64_t>(digits.size()) + 1;
}

// -1, 0 or 1 as |a| is below, equal to or above |b|; both normalised and non-zero.
int compareMagnitudes(const std::string &a, int ea, const std::string &b, int eb) {
    if (ea != eb) {
        return ea < eb ? -1 : 1;
    }
    const std::size_t common = std::min(a.size(), b.size());
    const int c = std::memcmp(a.data(), b.data(), common);
    if (c != 0) {
        return c < 0 ? -1 : 1;
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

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

Decimal::Decimal() : digits_("0") {}

Decimal::Decimal(std::int64_t value) {
    // Unsigned negation keeps INT64_MIN exact.
    const std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                              : static_cast<std::uint64_t>(value);
    *this = fromMagnitude(value < 0, magnitude, 0);
}

Decimal Decimal::fromMagnitude(bool negative, std::uint64_t magnitude, std::int64_t lowPower) {
    if (magnitude == 0) {
        return Decimal(negative, "0", 0);
    }
    char buffer[20];
    char *start = buffer + sizeof buffer;
    while (magnitude >= 100) {
        start -= 2;
        writePair(static_cast<std::uint32_t>(magnitude % 100), start);
        magnitude /= 100;
    }
    if (magnitude >= 10) {
        start -= 2;
        writePair(static_cast<std::uint32_t>(magnitude), start);
    } else {
        *--start = static_cast<char>('0' + magnitude);
    }
    char *end = buffer + sizeof buffer;
    while (end[-1] == '0') {
        --end;
    }
    return Decimal(negative, std::string(start, end),
                   static_cast<int>(lowPower + (buffer + sizeof buffer - start) - 1));
}

Decimal::Decimal(bool negative, std::string digits, int exponent)
    : digits_(std::move(digits)), exponent_(exponent), negative_(negative) {}

Decimal Decimal::normalised(bool negative, const char *digits, std::size_t n,
                            std::int64_t exponent) {
    std::size_t first = 0;
    while (first < n && digits[first] == '0') {
        ++first;
    }
    if (first == n) {
        return Decimal(negative, "0", 0);
    }
    std::size_t last = n - 1;
    while (digits[last] == '0') {
        --last;
    }
    return Decimal(negative, std::string(digits + first, last - first + 1),
                   static_cast<int>(exponent - static_cast<std::int64_t>(first)));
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
        return Decimal(negative, "0", 0);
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
    std::string digits;
    digits.resize(last - first + 1);
    for (std::size_t k = first; k <= last; ++k) {
        digits[k - first] = at(k);
    }
    return Decimal(negative, std::move(digits), static_cast<int>(exponent));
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
        return Decimal(xNegative, x.digits_, x.exponent_);
    }
    const std::int64_t lowA = lowExponent(digits_, exponent_);
    const std::int64_t lowB = lowExponent(x.digits_, x.exponent_);
    const std::int64_t bottom = std::min(lowA, lowB);
    const std::int64_t span = std::max(exponent_, x.exponent_) - bottom + 1;
    if (span <= 18) {
        // Both magnitudes as integers in units of the lowest place, each below 10^18.
        const std::uint64_t a = coefficientValue(digits_) * powersOfTen[lowA - bottom];
        const std::uint64_t b = coefficientValue(x.digits_) * powersOfTen[lowB - bottom];
        if (negative_ == xNegative) {
            return fromMagnitude(negative_, a + b, bottom);
        }
        if (a == b) {
            return Decimal();
        }
        return a > b ? fromMagnitude(negative_, a - b, bottom)
                     : fromMagnitude(xNegative, b - a, bottom);
    }

    if (negative_ == xNegative) {
        // One spare place in front for the carry.
        const std::int64_t top = static_cast<std::int64_t>(std::max(exponent_, x.exponent_)) + 1;
        const std::size_t n = static_cast<std::size_t>(top - bottom + 1);
        DigitBuffer buffer(n);
        char *sum = buffer.data();
        std::memcpy(sum + (top - exponent_), digits_.data(), digits_.size());
        const char *b = x.digits_.data();
        char *target = sum + (top - x.exponent_);
        int carry = 0;
        for (std::size_t k = x.digits_.size(); k-- > 0;) {
            const int d = target[k] + b[k] - 2 * '0' + carry;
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

    const int order = compareMagnitudes(digits_, exponent_, x.digits_, x.exponent_);
    if (order == 0) {
        return Decimal();
    }
    const Decimal &big = order > 0 ? *this : x;
    const Decimal &small = order > 0 ? x : *this;
    const bool resultNegative = order > 0 ? negative_ : xNegative;
    const std::int64_t top = big.exponent_;
    const std::size_t n = static_cast<std::size_t>(top - bottom + 1);
    DigitBuffer buffer(n);
    char *difference = buffer.data();
    std::memcpy(difference, big.digits_.data(), big.digits_.size());
    const char *b = small.digits_.data();
    char *target = difference + (top - small.exponent_);
    int borrow = 0;
    for (std::size_t k = small.digits_.size(); k-- > 0;) {
        const int d = target[k] - b[k] - borrow;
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
        return Decimal(negative, "0", 0);
    }
    const std::int64_t low = lowExponent(digits_, exponent_) + lowExponent(x.digits_, x.exponent_);
    if (digits_.size() + x.digits_.size() <= 19) {
        // The product stays below 10^19, within 64 bits.
        return fromMagnitude(negative, coefficientValue(digits_) * coefficientValue(x.digits_),
                             low);
    }
    const std::size_t na = limbCount(digits_.size());
    const std::size_t nb = limbCount(x.digits_.size());
    const std::size_t nr = na + nb;
    Scratch<std::uint32_t, 64> a(na);
    Scratch<std::uint32_t, 64> b(nb);
    toLimbs(digits_, a.data());
    toLimbs(x.digits_, b.data());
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
    const bool negative = negative_ != x.negative_;
    // The integer quotient of N = a's digits * 10^shift by D = b's digits * 10^-shift is
    // |a / b| * 10^(DP + 1), cut: its last digit is the one that decides the rounding.
    const std::int64_t shift =
        lowExponent(digits_, exponent_) - lowExponent(x.digits_, x.exponent_) + DP + 1;
    const std::size_t la = digits_.size();
    const std::size_t lb = x.digits_.size();
    const std::size_t numeratorLength =
        la + static_cast<std::size_t>(std::max<std::int64_t>(shift, 0));
    const std::size_t divisorLength =
        lb + static_cast<std::size_t>(std::max<std::int64_t>(-shift, 0));
    if (numeratorLength < divisorLength) {
        return Decimal();
    }
    auto numeratorDigit = [&](std::size_t i) { return i < la ? digitAt(digits_, i) : 0; };

    // A leading '0' takes the carry of the final rounding; digit i of N gives quotient digit i + 1.
    DigitBuffer buffer(numeratorLength + 1);
    char *quotient = buffer.data();
    std::size_t count = 1;
    bool exact = false;
    if (divisorLength <= 18) {
        std::uint64_t divisor = 0;
        for (std::size_t j = 0; j < divisorLength; ++j) {
            divisor = divisor * 10 + static_cast<std::uint64_t>(j < lb ? digitAt(x.digits_, j) : 0);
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
            std::uint64_t q = remainder / divisor;
            remainder -= q * divisor;
            std::size_t j = take;
            for (; j >= 2; j -= 2) {
                writePair(static_cast<std::uint32_t>(q % 100), quotient + count + j - 2);
                q /= 100;
            }
            if (j == 1) {
                quotient[count] = static_cast<char>('0' + q);
            }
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
            divisor[j + 1] = static_cast<char>(digitAt(x.digits_, j));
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
    return Decimal(!negative_, digits_, exponent_);
}

bool Decimal::eq(const Decimal &x) const {
    if (isZero() || x.isZero()) {
        return isZero() && x.isZero();
    }
    return negative_ == x.negative_ && exponent_ == x.exponent_ && digits_ == x.digits_;
}

bool Decimal::isZero() const {
    return digits_[0] == '0';
}

bool Decimal::isNegative() const {
    return negative_ && !isZero();
}

Decimal Decimal::round(int dp) const {
    dp = std::max(dp, 0);
    // Digits kept: those down to fraction place dp.
    const std::int64_t keep = static_cast<std::int64_t>(exponent_) + dp + 1;
    if (isZero() || keep >= static_cast<std::int64_t>(digits_.size())) {
        return *this;
    }
    if (keep < 0) {
        return Decimal(negative_, "0", 0);
    }
    const std::size_t kept = static_cast<std::size_t>(keep);
    if (digits_[kept] < '5') {
        return normalised(negative_, digits_.data(), kept, exponent_);
    }
    // A spare leading place takes a carry out of the first digit (9.995 -> 10.00).
    DigitBuffer buffer(kept + 1);
    char *raised = buffer.data();
    std::memcpy(raised + 1, digits_.data(), kept);
    incrementDigits(raised, kept + 1);
    return normalised(negative_, raised, kept + 1, static_cast<std::int64_t>(exponent_) + 1);
}

std::string Decimal::toFixed() const {
    if (isZero()) {
        return "0";
    }
    const std::int64_t len = static_cast<std::int64_t>(digits_.size());
    std::string text;
    if (negative_) {
        text.push_back('-');
    }
    if (exponent_ < 0) {
        text.reserve(text.size() + 2 + static_cast<std::size_t>(-exponent_ - 1) + digits_.size());
        text.append("0.");
        text.append(static_cast<std::size_t>(-exponent_ - 1), '0');
        text.append(digits_);
        return text;
    }
    const std::int64_t intDigits = static_cast<std::int64_t>(exponent_) + 1;
    if (intDigits >= len) {
        text.append(digits_);
        text.append(static_cast<std::size_t>(intDigits - len), '0');
        return text;
    }
    text.append(digits_, 0, static_cast<std::size_t>(intDigits));
    text.push_back('.');
    text.append(digits_, static_cast<std::size_t>(intDigits), std::string::npos);
    return text;
}

std::string Decimal::toFixed(int dp) const {
    dp = std::max(dp, 0);
    const Decimal r = round(dp);
    std::string text;
    if (isNegative()) {
        text.push_back('-');
    }
    const std::int64_t len = static_cast<std::int64_t>(r.digits_.size());
    const std::int64_t e = r.exponent_;
    auto digitOfPower = [&](std::int64_t power) {
        const std::int64_t index = e - power;
        return (r.isZero() || index < 0 || index >= len)
                   ? '0'
                   : r.digits_[static_cast<std::size_t>(index)];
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
    std::string text;
    text.reserve(digits_.size() + 16);
    if (negative_) {
        text.push_back('-');
    }
    text.append(digits_);
    text.push_back('e');
    text.append(std::to_string(lowExponent(digits_, exponent_)));
    return std::strtod(text.c_str(), nullptr);
}

} // namespace zorpa::core
