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

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int digitAt(const std::string &digits, std::size_t i) {
    return digits[i] - '0';
}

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

// Adds one to the decimal digits in text (no carry out of the first digit is possible when the
// caller keeps a leading '0').
void incrementDigits(std::string &text) {
    for (std::size_t i = text.size(); i-- > 0;) {
        if (text[i] != '9') {
            ++text[i];
            return;
        }
        text[i] = '0';
    }
    text.insert(text.begin(), '1');
}

} // namespace

Decimal::Decimal() : digits_("0") {}

Decimal::Decimal(std::int64_t value) : negative_(value < 0) {
    // Unsigned negation keeps INT64_MIN exact.
    std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                        : static_cast<std::uint64_t>(value);
    if (magnitude == 0) {
        digits_ = "0";
        return;
    }
    char buffer[20];
    int end = 20;
    while (magnitude != 0) {
        buffer[--end] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    int last = 19;
    while (buffer[last] == '0') {
        --last;
    }
    exponent_ = 19 - end;
    digits_.assign(buffer + end, static_cast<std::size_t>(last - end + 1));
}

Decimal::Decimal(bool negative, std::string digits, int exponent)
    : digits_(std::move(digits)), exponent_(exponent), negative_(negative) {}

Decimal Decimal::normalised(bool negative, std::string digits, int exponent) {
    std::size_t first = 0;
    while (first < digits.size() && digits[first] == '0') {
        ++first;
    }
    if (first == digits.size()) {
        return Decimal(negative, "0", 0);
    }
    std::size_t last = digits.size() - 1;
    while (digits[last] == '0') {
        --last;
    }
    digits.erase(last + 1);
    digits.erase(0, first);
    return Decimal(negative, std::move(digits), exponent - static_cast<int>(first));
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
    // Keeps every later exponent sum far from int overflow.
    if (exponent > 4 * maxTextExponent + 1000000 || exponent < -4 * maxTextExponent - 1000000) {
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

    if (negative_ == xNegative) {
        // One spare place in front for the carry.
        const std::int64_t top = static_cast<std::int64_t>(std::max(exponent_, x.exponent_)) + 1;
        std::string sum(static_cast<std::size_t>(top - bottom + 1), '0');
        std::memcpy(&sum[static_cast<std::size_t>(top - exponent_)], digits_.data(),
                    digits_.size());
        const std::size_t offset = static_cast<std::size_t>(top - x.exponent_);
        int carry = 0;
        for (std::size_t k = x.digits_.size(); k-- > 0;) {
            const int s = (sum[offset + k] - '0') + digitAt(x.digits_, k) + carry;
            carry = s >= 10 ? 1 : 0;
            sum[offset + k] = static_cast<char>('0' + s - 10 * carry);
        }
        for (std::size_t k = offset; carry != 0 && k-- > 0;) {
            const int s = (sum[k] - '0') + carry;
            carry = s >= 10 ? 1 : 0;
            sum[k] = static_cast<char>('0' + s - 10 * carry);
        }
        return normalised(negative_, std::move(sum), static_cast<int>(top));
    }

    const int order = compareMagnitudes(digits_, exponent_, x.digits_, x.exponent_);
    if (order == 0) {
        return Decimal();
    }
    const Decimal &big = order > 0 ? *this : x;
    const Decimal &small = order > 0 ? x : *this;
    const bool resultNegative = order > 0 ? negative_ : xNegative;
    const std::int64_t top = big.exponent_;
    std::string difference(static_cast<std::size_t>(top - bottom + 1), '0');
    std::memcpy(difference.data(), big.digits_.data(), big.digits_.size());
    const std::size_t offset = static_cast<std::size_t>(top - small.exponent_);
    int borrow = 0;
    for (std::size_t k = small.digits_.size(); k-- > 0;) {
        int d = (difference[offset + k] - '0') - digitAt(small.digits_, k) - borrow;
        borrow = d < 0 ? 1 : 0;
        difference[offset + k] = static_cast<char>('0' + d + 10 * borrow);
    }
    for (std::size_t k = offset; borrow != 0 && k-- > 0;) {
        int d = (difference[k] - '0') - borrow;
        borrow = d < 0 ? 1 : 0;
        difference[k] = static_cast<char>('0' + d + 10 * borrow);
    }
    return normalised(resultNegative, std::move(difference), static_cast<int>(top));
}

Decimal Decimal::times(const Decimal &x) const {
    const bool negative = negative_ != x.negative_;
    if (isZero() || x.isZero()) {
        return Decimal(negative, "0", 0);
    }
    const std::size_t la = digits_.size();
    const std::size_t lb = x.digits_.size();
    const std::size_t lr = la + lb;
    // Column sums without carries first; small products stay on the stack.
    std::uint64_t stackColumns[64];
    std::vector<std::uint64_t> heapColumns;
    std::uint64_t *columns = stackColumns;
    if (lr > 64) {
        heapColumns.resize(lr);
        columns = heapColumns.data();
    } else {
        std::fill(columns, columns + lr, 0);
    }
    for (std::size_t i = 0; i < la; ++i) {
        const std::uint64_t a = static_cast<std::uint64_t>(digitAt(digits_, i));
        if (a == 0) {
            continue;
        }
        std::uint64_t *row = columns + i + 1;
        for (std::size_t j = 0; j < lb; ++j) {
            row[j] += a * static_cast<std::uint64_t>(digitAt(x.digits_, j));
        }
    }
    std::string product(lr, '0');
    std::uint64_t carry = 0;
    for (std::size_t k = lr; k-- > 0;) {
        const std::uint64_t v = columns[k] + carry;
        product[k] = static_cast<char>('0' + v % 10);
        carry = v / 10;
    }
    return normalised(negative, std::move(product), exponent_ + x.exponent_ + 1);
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
    std::string quotient;
    quotient.reserve(numeratorLength + 1);
    quotient.push_back('0');
    bool exact = false;
    if (divisorLength <= 18) {
        std::uint64_t divisor = 0;
        for (std::size_t j = 0; j < divisorLength; ++j) {
            divisor = divisor * 10 + static_cast<std::uint64_t>(j < lb ? digitAt(x.digits_, j) : 0);
        }
        std::uint64_t remainder = 0;
        for (std::size_t i = 0; i < numeratorLength; ++i) {
            remainder = remainder * 10 + static_cast<std::uint64_t>(numeratorDigit(i));
            const std::uint64_t q = remainder / divisor;
            remainder -= q * divisor;
            quotient.push_back(static_cast<char>('0' + q));
            if (remainder == 0 && i + 1 >= la && i + 1 < numeratorLength) {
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
            quotient.push_back(static_cast<char>('0' + q));
            if (i + 1 >= la && i + 1 < numeratorLength &&
                std::all_of(remainder.begin(), remainder.end(), [](char c) { return c == 0; })) {
                exact = true;
                break;
            }
        }
    }
    if (!exact) {
        const bool up = quotient.back() >= '5';
        quotient.pop_back();
        if (up) {
            incrementDigits(quotient);
        }
    }
    // quotient[0] is the spare place; quotient[i + 1] has the power of ten of N's digit i, less DP
    // + 1.
    const std::int64_t firstExponent = static_cast<std::int64_t>(numeratorLength) - DP - 1;
    return normalised(negative, std::move(quotient), static_cast<int>(firstExponent));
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
        return normalised(negative_, digits_.substr(0, kept), exponent_);
    }
    // A spare leading place takes a carry out of the first digit (9.995 -> 10.00).
    std::string raised;
    raised.reserve(kept + 1);
    raised.push_back('0');
    raised.append(digits_, 0, kept);
    incrementDigits(raised);
    return normalised(negative_, std::move(raised), exponent_ + 1);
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
