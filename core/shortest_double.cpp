#include "core/shortest_double.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace zorpa::core {

namespace {

// Unsigned integer of up to 40 32-bit words, least significant first: enough for a double's
// exact value scaled by the powers of ten and two below (about 1100 bits).
class BigUint {
  public:
    explicit BigUint(std::uint64_t v = 0) {
        while (v != 0) {
            words_[size_++] = static_cast<std::uint32_t>(v);
            v >>= 32;
        }
    }

    void shiftLeft(int bits) {
        if (size_ == 0) {
            return;
        }
        const int wordShift = bits / 32;
        const int bitShift = bits % 32;
        if (bitShift != 0) {
            std::uint32_t carry = 0;
            for (int i = 0; i < size_; ++i) {
                const std::uint32_t w = words_[i];
                words_[i] = (w << bitShift) | carry;
                carry = w >> (32 - bitShift);
            }
            if (carry != 0) {
                words_[size_++] = carry;
            }
        }
        if (wordShift != 0) {
            for (int i = size_; i-- > 0;) {
                words_[i + wordShift] = words_[i];
            }
            for (int i = 0; i < wordShift; ++i) {
                words_[i] = 0;
            }
            size_ += wordShift;
        }
    }

    void multiply(std::uint32_t m) {
        std::uint64_t carry = 0;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t v = static_cast<std::uint64_t>(words_[i]) * m + carry;
            words_[i] = static_cast<std::uint32_t>(v);
            carry = v >> 32;
        }
        if (carry != 0) {
            words_[size_++] = static_cast<std::uint32_t>(carry);
        }
    }

    void multiplyPow10(int k) {
        static constexpr std::uint32_t small[] = {1,      10,      100,      1000,     10000,
                                                  100000, 1000000, 10000000, 100000000};
        for (; k >= 9; k -= 9) {
            multiply(1000000000);
        }
        if (k > 0) {
            multiply(small[k]);
        }
    }

    // this -= b, with this >= b.
    void subtract(const BigUint &b) {
        std::int64_t borrow = 0;
        for (int i = 0; i < size_; ++i) {
            std::int64_t v = static_cast<std::int64_t>(words_[i]) - borrow -
                             (i < b.size_ ? static_cast<std::int64_t>(b.words_[i]) : 0);
            borrow = v < 0 ? 1 : 0;
            words_[i] = static_cast<std::uint32_t>(v + (borrow << 32));
        }
        while (size_ > 0 && words_[size_ - 1] == 0) {
            --size_;
        }
    }

    // this = a + b.
    void assignSum(const BigUint &a, const BigUint &b) {
        const int n = a.size_ > b.size_ ? a.size_ : b.size_;
        std::uint64_t carry = 0;
        for (int i = 0; i < n; ++i) {
            const std::uint64_t v = static_cast<std::uint64_t>(i < a.size_ ? a.words_[i] : 0) +
                                    (i < b.size_ ? b.words_[i] : 0) + carry;
            words_[i] = static_cast<std::uint32_t>(v);
            carry = v >> 32;
        }
        size_ = n;
        if (carry != 0) {
            words_[size_++] = static_cast<std::uint32_t>(carry);
        }
    }

    static int compare(const BigUint &a, const BigUint &b) {
        if (a.size_ != b.size_) {
            return a.size_ < b.size_ ? -1 : 1;
        }
        for (int i = a.size_; i-- > 0;) {
            if (a.words_[i] != b.words_[i]) {
                return a.words_[i] < b.words_[i] ? -1 : 1;
            }
        }
        return 0;
    }

  private:
    std::uint32_t words_[40] = {};
    int size_ = 0;
};

struct Digits {
    char text[20];
    int count = 0;
    int exponent = 0; // power of ten of the first digit
};

// Shortest digits that read back as x (positive, finite), the closest such, the even one on a
// tie: free-format digit generation on exact integers (Steele and White, Burger and Dybvig).
// The value is r/s; the halfway points to the neighbouring doubles lie mMinus/s below and
// mPlus/s above, and read back as x themselves when x's significand is even.
Digits shortestDigits(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const std::uint64_t fractionBits = bits & ((std::uint64_t{1} << 52) - 1);
    const int biased = static_cast<int>(bits >> 52) & 0x7ff;
    const std::uint64_t f = biased == 0 ? fractionBits : fractionBits | (std::uint64_t{1} << 52);
    const int e = (biased == 0 ? 1 : biased) - 1075;
    const bool inclusive = f % 2 == 0;
    // At a power of two the doubles below are twice as dense as those above.
    const bool unequalGaps = fractionBits == 0 && biased > 1;

    BigUint r(f);
    BigUint s(1);
    BigUint mPlus(1);
    BigUint mMinus(1);
    if (e >= 0) {
        r.shiftLeft(e + (unequalGaps ? 2 : 1));
        s.shiftLeft(unequalGaps ? 2 : 1);
        mPlus.shiftLeft(e + (unequalGaps ? 1 : 0));
        mMinus.shiftLeft(e);
    } else {
        r.shiftLeft(unequalGaps ? 2 : 1);
        s.shiftLeft(-e + (unequalGaps ? 2 : 1));
        if (unequalGaps) {
            mPlus.shiftLeft(1);
        }
    }

    int k = static_cast<int>(std::ceil(std::log10(x)));
    if (k >= 0) {
        s.multiplyPow10(k);
    } else {
        r.multiplyPow10(-k);
        mPlus.multiplyPow10(-k);
        mMinus.multiplyPow10(-k);
    }
    // k is the least power of ten above the upper halfway point; the estimate may be one off.
    auto highReaches = [&](const BigUint &high, const BigUint &bound) {
        const int c = BigUint::compare(high, bound);
        return inclusive ? c >= 0 : c > 0;
    };
    BigUint high;
    high.assignSum(r, mPlus);
    while (highReaches(high, s)) {
        s.multiply(10);
        ++k;
    }
    for (;;) {
        high.assignSum(r, mPlus);
        high.multiply(10);
        if (highReaches(high, s)) {
            break;
        }
        r.multiply(10);
        mPlus.multiply(10);
        mMinus.multiply(10);
        --k;
    }

    Digits out;
    out.exponent = k - 1;
    for (;;) {
        r.multiply(10);
        mPlus.multiply(10);
        mMinus.multiply(10);
        int digit = 0;
        while (BigUint::compare(r, s) >= 0) {
            r.subtract(s);
            ++digit;
        }
        const int low = BigUint::compare(r, mMinus);
        const bool lowOk = inclusive ? low <= 0 : low < 0;
        high.assignSum(r, mPlus);
        const bool highOk = highReaches(high, s);
        if (!lowOk && !highOk && out.count < 17) {
            out.text[out.count++] = static_cast<char>('0' + digit);
            continue;
        }
        bool up = highOk && !lowOk;
        if (lowOk && highOk) {
            BigUint twice = r;
            twice.shiftLeft(1);
            const int c = BigUint::compare(twice, s);
            up = c > 0 || (c == 0 && digit % 2 == 1);
        }
        out.text[out.count++] = static_cast<char>('0' + digit);
        if (up) {
            // k bounds the upper halfway point, so this never carries out of the first digit;
            // the branch keeps the text well formed all the same.
            int i = out.count - 1;
            while (i >= 0 && out.text[i] == '9') {
                out.text[i--] = '0';
            }
            if (i >= 0) {
                ++out.text[i];
            } else {
                out.text[0] = '1';
                ++out.exponent;
            }
        }
        break;
    }
    while (out.count > 1 && out.text[out.count - 1] == '0') {
        --out.count;
    }
    return out;
}

} // namespace

std::string shortestText(double x) {
    if (std::isnan(x)) {
        return "NaN";
    }
    if (std::isinf(x)) {
        return x < 0 ? "-Infinity" : "Infinity";
    }
    if (x == 0) {
        return "0";
    }
    const Digits c = shortestDigits(std::fabs(x));
    const int k = c.count;
    const int n = c.exponent + 1; // digits before the point
    std::string text;
    text.reserve(32);
    if (x < 0) {
        text.push_back('-');
    }
    if (k <= n && n <= 21) {
        text.append(c.text, static_cast<std::size_t>(k));
        text.append(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        text.append(c.text, static_cast<std::size_t>(n));
        text.push_back('.');
        text.append(c.text + n, static_cast<std::size_t>(k - n));
    } else if (-6 < n && n <= 0) {
        text.append("0.");
        text.append(static_cast<std::size_t>(-n), '0');
        text.append(c.text, static_cast<std::size_t>(k));
    } else {
        text.push_back(c.text[0]);
        if (k > 1) {
            text.push_back('.');
            text.append(c.text + 1, static_cast<std::size_t>(k - 1));
        }
        text.push_back('e');
        text.push_back(n - 1 < 0 ? '-' : '+');
        text.append(std::to_string(std::abs(n - 1)));
    }
    return text;
}

} // namespace zorpa::core
