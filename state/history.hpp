#pragma once

#include "ports/clock.hpp"
#include "ports/locale.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorpa::state {

// One recorded calculation.
struct HistoryEntry {
    std::string id; // recording time in base 36; a replacing entry keeps the one it replaces
    platform::Millis at = 0;
    std::string active; // the currency the expression was typed in
    std::string expr;   // without trailing operators and opening brackets
    // Canonical amount per listed currency, in list order; always holds `active`.
    std::vector<std::pair<std::string, std::string>> values;

    bool operator==(const HistoryEntry &) const = default;
};

using History = std::vector<HistoryEntry>;

constexpr std::size_t maxHistoryEntries = 100;
// Recordings closer than this continue the newest entry (strictly less).
constexpr platform::Millis mergeWindow = 60'000;

// Milliseconds in base 36 with digits 0-9 and a-z.
std::string base36(platform::Millis ms);
// The history after a new recording: dropped, merged into the newest entry, or put in front.
History mergeHistory(const History &history, const HistoryEntry &entry);

// Day heading of an entry's time at `now`: "Today", "Yesterday", else a short date in `locale`
// (with the year when it is not the current one).
std::string dayLabel(platform::Millis at, platform::Millis now, const platform::Locale &locale,
                     std::string_view localeTag = "");

struct HistoryGroup {
    std::string label;
    std::vector<HistoryEntry> entries;
};
// Neighbouring entries that share a day heading, in list order.
std::vector<HistoryGroup> groupByDay(const History &history, platform::Millis now,
                                     const platform::Locale &locale,
                                     std::string_view localeTag = "");

} // namespace zorpa::state
