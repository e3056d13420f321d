#include "core/iso_time.hpp"

namespace zorpa::core {

namespace {

// Reads exactly `count` digits at `pos`.
std::optional<int> digits(std::string_view text, std::size_t pos, std::size_t count) {
    if (pos + count > text.size())
        return std::nullopt;
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool isLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : days[m - 1];
}

// Days from 1970-01-01 to a proleptic Gregorian date (Howard Hinnant's days_from_civil).
std::int64_t daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<std::int64_t>(era) * 146097 + doe - 719468;
}

} // namespace

std::optional<std::int64_t> parseIsoTime(std::string_view text) {
    auto year = digits(text, 0, 4);
    if (!year || text.size() < 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    auto month = digits(text, 5, 2);
    auto day = digits(text, 8, 2);
    if (!month || !day || *month < 1 || *month > 12 || *day < 1 ||
        *day > daysInMonth(*year, *month))
        return std::nullopt;
    const std::int64_t dayMillis = daysFromCivil(*year, *month, *day) * 86'400'000;
    if (text.size() == 10)
        return dayMillis;

    if (text[10] != 'T' || text.size() < 16 || text[13] != ':')
        return std::nullopt;
    auto hour = digits(text, 11, 2);
    auto minute = digits(text, 14, 2);
    if (!hour || !minute || *hour > 24 || *minute > 59)
        return std::nullopt;
    std::size_t pos = 16;
    int second = 0;
    std::int64_t millis = 0;
    if (pos < text.size() && text[pos] == ':') {
        auto s = digits(text, pos + 1, 2);
        if (!s || *s > 59)
            return std::nullopt;
        second = *s;
        pos += 3;
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            const std::size_t first = pos;
            int scale = 100;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                millis += (text[pos] - '0') * scale; // digits below the millisecond are cut
                scale /= 10;
                ++pos;
            }
            if (pos == first)
                return std::nullopt;
        }
    }
    // Only 24:00:00 stands for the end of a day.
    if (*hour == 24 && (*minute != 0 || second != 0 || millis != 0))
        return std::nullopt;

    std::int64_t offsetMinutes = 0;
    if (pos < text.size() && text[pos] == 'Z') {
        ++pos;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        auto oh = digits(text, pos + 1, 2);
        auto om = digits(text, pos + 4, 2);
        if (!oh || !om || text[pos + 3] != ':' || *oh > 23 || *om > 59)
            return std::nullopt;
        offsetMinutes = (*oh * 60 + *om) * (text[pos] == '-' ? -1 : 1);
        pos += 6;
    } else {
        return std::nullopt;
    }
    if (pos != text.size())
        return std::nullopt;
    return dayMillis + ((*hour * 60 + *minute - offsetMinutes) * 60 + second) * 1000 + millis;
}

} // namespace zorpa::core
