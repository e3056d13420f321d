#include "core/rate_history.hpp"

#include "core/iso_instant.hpp"
#include "core/json_read.hpp"
#include "core/rates_rebase.hpp"
#include "core/translate.hpp"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

namespace zorpa::core {

namespace {

// Per date, the rate of each code in the rows' one base.
using Days = std::map<std::string, std::map<std::string, double>>;

const std::string *textMember(const nlohmann::ordered_json &row, const char *name) {
    auto it = row.find(name);
    return it != row.end() && it->is_string() ? &it->get_ref<const std::string &>() : nullptr;
}

Result<Days, RatesFailure> readRows(const nlohmann::ordered_json &rows, std::string &rowsBase) {
    Days days;
    for (const auto &row : rows) {
        const std::string *date = row.is_object() ? textMember(row, "date") : nullptr;
        const std::string *base = date ? textMember(row, "base") : nullptr;
        const std::string *quote = base ? textMember(row, "quote") : nullptr;
        auto rate = quote ? row.find("rate") : row.end();
        if (!quote || rate == row.end() || !rate->is_number() || !isIsoDate(*date)) {
            return RatesFailure{tr("History row without date, base, quote and rate")};
        }
        if (rowsBase.empty()) {
            rowsBase = *base;
        }
        if (*base != rowsBase) {
            return RatesFailure{"History mixes the bases " + rowsBase + " and " + *base};
        }
        const double value = rate->get<double>();
        if (!std::isfinite(value) || !(value > 0)) {
            return RatesFailure{tr("History has a rate that is not above zero")};
        }
        days[*date][*quote] = value;
    }
    return days;
}

Result<Days, RatesFailure> readSeries(std::string_view body, std::string &base) {
    auto document = readJson(body);
    if (!document || !document.value().is_array()) {
        return RatesFailure{tr("History is not a JSON array of rows")};
    }
    return readRows(document.value(), base);
}

} // namespace

Result<std::string, RatesFailure> dollarHistory(const std::vector<std::string> &series,
                                                std::size_t days) {
    Days merged;
    for (const std::string &body : series) {
        std::string base;
        auto read = readSeries(body, base);
        if (!read) {
            return read.error();
        }
        for (auto &[date, rates] : read.value()) {
            RateEntries entries(rates.begin(), rates.end());
            auto dollars = rebasedToUsd(base, entries);
            if (!dollars) {
                continue;
            }
            for (const auto &[code, rate] : dollars.value()) {
                merged[date].emplace(code, rate); // the first series keeps a code
            }
        }
    }
    auto first = merged.begin();
    if (merged.size() > days) {
        std::advance(first, static_cast<std::ptrdiff_t>(merged.size() - days));
    }
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (auto it = first; it != merged.end(); ++it) {
        for (const auto &[code, rate] : it->second) {
            if (code != "USD") {
                rows.push_back(
                    {{"date", it->first}, {"base", "USD"}, {"quote", code}, {"rate", rate}});
            }
        }
    }
    return rows.dump();
}

std::string isoDay(std::int64_t millis) {
    return isoInstantText(millis).value_or("").substr(0, 10);
}

std::string seriesUrl(std::string_view series, std::string_view base, std::string_view quote,
                      std::string_view from, std::string_view to, bool weekly) {
    return std::string(series) + "?from=" + std::string(from) + "&to=" + std::string(to) +
           "&base=" + std::string(base) + "&quotes=" + std::string(quote) +
           (weekly ? "&group=week" : "");
}

bool isIsoDate(std::string_view text) {
    return text.size() == 10 && text[4] == '-' && text[7] == '-' && instantMillis(text).has_value();
}

RateHistory pairHistory(std::string_view body, std::string_view base, std::string_view quote,
                        std::string_view fromDate, std::string_view toDate) {
    std::string rowsBase;
    auto days = readSeries(body, rowsBase);
    if (!days) {
        return days.error();
    }
    std::vector<RatePoint> points;
    for (auto &[date, rates] : days.value()) {
        if ((!fromDate.empty() && date < fromDate) || (!toDate.empty() && date > toDate)) {
            continue;
        }
        rates[rowsBase] = 1;
        auto from = rates.find(std::string(base));
        auto to = rates.find(std::string(quote));
        if (from != rates.end() && to != rates.end()) {
            points.push_back({date, to->second / from->second});
        }
    }
    return points;
}

} // namespace zorpa::core
