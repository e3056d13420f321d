#include "core/shortest_double.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zorpa::core {

namespace {

// A decimal candidate: digits d1 d2 ... dn meaning d1.d2...dn * 10^exponent.
struct Candidate {
    char digits[20];
    int count = 0;
    int exponent = 0;
};

// The p-digit decimal nearest to x (x positive and finite), as printf rounds it exactly.
Candidate nearest(double x, int p) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*e", p - 1, x);
    Candidate c;
    const char *s = text;
    for (; *s != 'e'; ++s) {
        if (*s != '.') {
            c.digits[c.count++] = *s;
        }
    }
    c.exponent = std::atoi(s + 1);
    return c;
}

double readBack(const Candidate &c) {
    char text[40];
    std::memcpy(text, c.digits, static_cast<std::size_t>(c.count));
    std::snprintf(text + c.count, sizeof text - static_cast<std::size_t>(c.count), "e%d",
                  c.exponent - c.count + 1);
    return std::strtod(text, nullptr);
}

// The next p-digit decimal above c.
Candidate nextAbove(Candidate c) {
    for (int i = c.count; i-- > 0;) {
        if (c.digits[i] != '9') {
            ++c.digits[i];
            return c;
        }
        c.digits[i] = '0';
    }
    c.digits[0] = '1';
    ++c.exponent;
    return c;
}

// Just above a power of two the doubles below are twice as close as those above, so the nearest
// p-digit decimal may miss while the next one above still reads back.
bool atBinaryBoundary(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t biased = (bits >> 52) & 0x7ff;
    return fraction == 0 && biased > 1;
}

// A p-digit decimal that reads back as x, the nearest such when there are several.
bool roundTrip(double x, int p, Candidate &out) {
    out = nearest(x, p);
    const double back = readBack(out);
    if (back == x) {
        return true;
    }
    if (back < x && atBinaryBoundary(x)) {
        Candidate above = nextAbove(out);
        if (readBack(above) == x) {
            out = above;
            return true;
        }
    }
    return false;
}

// Shortest digits: the property "some p-digit decimal reads back" only grows with p, so a
// binary search over 1..17 finds the least p.
Candidate shortestDigits(double x) {
    int lo = 1;
    int hi = 17;
    Candidate best = nearest(x, 17);
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        Candidate c;
        if (roundTrip(x, mid, c)) {
            hi = mid;
            best = c;
        } else {
            lo = mid + 1;
        }
    }
    if (best.count != lo) {
        roundTrip(x, lo, best);
    }
    while (best.count > 1 && best.digits[best.count - 1] == '0') {
        --best.count;
    }
    return best;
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
    const Candidate c = shortestDigits(std::fabs(x));
    const int k = c.count;
    const int n = c.exponent + 1; // digits before the point
    std::string text;
    text.reserve(32);
    if (x < 0) {
        text.push_back('-');
    }
    if (k <= n && n <= 21) {
        text.append(c.digits, static_cast<std::size_t>(k));
        text.append(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        text.append(c.digits, static_cast<std::size_t>(n));
        text.push_back('.');
        text.append(c.digits + n, static_cast<std::size_t>(k - n));
    } else if (-6 < n && n <= 0) {
        text.append("0.");
        text.append(static_cast<std::size_t>(-n), '0');
        text.append(c.digits, static_cast<std::size_t>(k));
    } else {
        text.push_back(c.digits[0]);
        if (k > 1) {
            text.push_back('.');
            text.append(c.digits + 1, static_cast<std::size_t>(k - 1));
        }
        text.push_back('e');
        text.push_back(n - 1 < 0 ? '-' : '+');
        text.append(std::to_string(std::abs(n - 1)));
    }
    return text;
}

} // namespace zorpa::core
