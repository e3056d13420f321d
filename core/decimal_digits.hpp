#pragma once

// The digits and limbs behind Decimal, shared by decimal_arithmetic.cpp, decimal_text.cpp and
// decimal_division.cpp only.

#include "core/decimal.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zorpa::core {

namespace detail {

inline constexpr std::uint64_t powersOfTen[] = {1,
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
inline constexpr std::size_t limbDigits = 9;
inline constexpr std::uint64_t limbBase = 1000000000;

inline std::size_t limbCount(std::size_t digits) {
    return (digits + limbDigits - 1) / limbDigits;
}

// v mod 9 in 0..8, also for negative v.
inline std::size_t floorMod9(std::int64_t v) {
    const std::int64_t r = v % 9;
    return static_cast<std::size_t>(r < 0 ? r + 9 : r);
}

// Number of decimal digits of v; 0 has one.
inline std::uint32_t digitCount(std::uint64_t v) {
    // The bit length times log10(2) (1233 / 4096), corrected by one comparison.
    const auto guess = static_cast<std::uint32_t>((64 - std::countl_zero(v | 1)) * 1233 >> 12);
    return guess + (v >= powersOfTen[guess] ? 1 : 0);
}

// Drops up to seven zero digits at the end of v (not zero), four, two and one at a time; returns
// how many. The divisors are constants, which compile to multiplications.
template <class Unsigned> std::uint32_t stripFewZeros(Unsigned &v) {
    std::uint32_t n = 0;
    if (v % 10000 == 0) {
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

// Drops the zero digits at the end of v (not zero), adding their count to power; eight at a time
// first, since exact quotients can end in many.
inline void stripManyZeros(std::uint64_t &v, std::int64_t &power) {
    while (v % 100000000 == 0) {
        v /= 100000000;
        power += 8;
    }
    power += stripFewZeros(v);
}

// The test inline, since most values end in another digit.
inline void stripZeros(std::uint64_t &v, std::int64_t &power) {
    if (v % 10 == 0) {
        stripManyZeros(v, power);
    }
}

// Drops the zero digits at the end of v, which is not zero; returns their count. A limb has at
// most eight, and the lowest limb of a long value often several.
inline std::uint32_t stripLimbZeros(std::uint32_t &v) {
    std::uint32_t n = 0;
    if (v % 100000000 == 0) {
        v /= 100000000;
        n = 8;
    }
    return n + stripFewZeros(v);
}

// The n digit characters as an integer; at most 19 of them.
inline std::uint64_t valueOfDigits(const char *digits, std::size_t n) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) {
        v = v * 10 + static_cast<std::uint64_t>(digits[i] - '0');
    }
    return v;
}

// "00" to "99": digits written two at a time.
inline constexpr char digitPairs[] = "0001020304050607080910111213141516171819"
                                     "2021222324252627282930313233343536373839"
                                     "4041424344454647484950515253545556575859"
                                     "6061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";

inline void writePair(std::uint32_t pair, char *out) {
    out[0] = digitPairs[pair * 2];
    out[1] = digitPairs[pair * 2 + 1];
}

// Writes v as exactly n digits ending at out + n, leading zeros included.
inline void writeDigits(std::uint64_t v, char *out, std::size_t n) {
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
inline void writeLimb(std::uint32_t limb, char *out) {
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
inline void incrementDigits(char *digits, std::size_t n) {
    for (std::size_t i = n; i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
}

} // namespace detail

class Decimal::DigitView {
  public:
    explicit DigitView(const Decimal &value) : size_(value.length_) {
        if (value.isShort()) {
            detail::writeDigits(value.coefficient_, stack_, size_);
            data_ = stack_;
            return;
        }
        const std::uint32_t *limbs = value.longLimbs();
        const std::size_t top = value.limbCount_ - 1;
        const std::uint32_t topDigits = detail::digitCount(limbs[top]);
        char *out = stack_;
        if (topDigits + top * detail::limbDigits > sizeof stack_) {
            heap_.resize(topDigits + top * detail::limbDigits);
            out = heap_.data();
        }
        data_ = out;
        detail::writeDigits(limbs[top], out, topDigits);
        out += topDigits;
        for (std::size_t k = top; k-- > 0; out += detail::limbDigits) {
            detail::writeLimb(limbs[k], out);
        }
        // size_ leaves out the zeros at the end of the lowest limb.
    }
    DigitView(const DigitView &) = delete;
    DigitView &operator=(const DigitView &) = delete;

    const char *data() const { return data_; }
    std::size_t size() const { return size_; }
    int digit(std::size_t i) const { return data_[i] - '0'; }

  private:
    char stack_[inlineLimbs * detail::limbDigits];
    std::vector<char> heap_;
    const char *data_;
    std::size_t size_;
};

inline Decimal Decimal::zero(bool negative) {
    Decimal z;
    z.negative_ = negative;
    return z;
}

inline void Decimal::setShort(bool negative, std::uint64_t coefficient, std::int64_t lowPower) {
    negative_ = negative;
    if (coefficient == 0) {
        return;
    }
    detail::stripZeros(coefficient, lowPower);
    coefficient_ = coefficient;
    length_ = detail::digitCount(coefficient);
    exponent_ = static_cast<int>(lowPower + length_ - 1);
}

inline Decimal Decimal::fromCoefficient(bool negative, std::uint64_t coefficient,
                                        std::int64_t lowPower) {
    Decimal d;
    d.setShort(negative, coefficient, lowPower);
    return d;
}

} // namespace zorpa::core
