#pragma once

#include "core/rates_fetch.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorpa::core {

// One day of a pair's history: units of the quote per one unit of the base on `date`.
struct RatePoint {
    std::string date; // YYYY-MM-DD
    double value = 0;
    bool operator==(const RatePoint &) const = default;
};

using RateHistory = Result<std::vector<RatePoint>, RatesFailure>;

// The pair `base`/`quote` from a time series of rows {date, base, quote, rate}, as Frankfurter's
// /v2/rates?from=…&to=… answers and history.json holds: all rows share one base, and a pair of
// other codes is the ratio of their rates on the same date (the rows' base counts as 1). Dates
// from `fromDate` to `toDate` (YYYY-MM-DD, empty for no bound), oldest first; a date that lacks
// either code is left out. Fails on a body of another form or a rate not above zero.
RateHistory pairHistory(std::string_view body, std::string_view base, std::string_view quote,
                        std::string_view fromDate = {}, std::string_view toDate = {});

// Time series of rows, each in a base of its own, as one series of rows in US dollars as
// history.json holds it: per date, each code from the first series that has it on that date; the
// newest `days` dates, by date and code. A date whose rates give no way to the dollar is left out.
Result<std::string, RatesFailure> dollarHistory(const std::vector<std::string> &series,
                                                std::size_t days);

// Whether a text is a date of the form YYYY-MM-DD that exists.
bool isIsoDate(std::string_view text);

// The UTC day of an instant in milliseconds, as YYYY-MM-DD; empty outside the dates' range.
std::string isoDay(std::int64_t millis);

// Frankfurter's public time series, where the history is asked for without a source of one's own.
inline constexpr std::string_view frankfurterSeries = "https://api.frankfurter.dev/v2/rates";
inline constexpr std::int64_t dayMillis = 86'400'000;

// The address of one pair's rates from `from` to `to` (YYYY-MM-DD) in a Frankfurter-style time
// series, one rate a week where `weekly`.
std::string seriesUrl(std::string_view series, std::string_view base, std::string_view quote,
                      std::string_view from, std::string_view to, bool weekly = false);

} // namespace zorpa::core
