#include "cli/rates_inputs.hpp"
#include "core/currency_catalogue.hpp"
#include "core/rate_history.hpp"
#include "core/shortest_double.hpp"
#include "shell/platform/native/curl_http.hpp"

#include <algorithm>
#include <ostream>

namespace zorpa::cli {

int ratesHistory(const Command &self, const std::vector<std::string> &args, std::ostream &out,
                 std::ostream &err) {
    auto parsed =
        parseArgs(args, {}, {"--cacert", "--timeout", "--from", "--to", "--source", "--now"});
    if (int status = checkArgs(self, parsed, out, err); status >= 0) {
        return status;
    }
    auto options = httpOptions(self, parsed, err);
    const auto now = nowOption(self, parsed, err);
    if (!options || !now) {
        return exitUsage;
    }
    const auto &codes = parsed.operands;
    if (codes.empty() || codes.size() > 2 ||
        !std::all_of(codes.begin(), codes.end(),
                     [](const std::string &code) { return core::isCurrencyCode(code); })) {
        return usageError(self, "rates history expects one or two currency codes", err);
    }
    const std::string base = codes[0];
    const std::string quote = codes.size() == 2 ? codes[1] : base == "USD" ? "EUR" : "USD";
    const auto value = [&](const char *name, std::string fallback) {
        auto it = parsed.values.find(name);
        return it == parsed.values.end() ? fallback : it->second;
    };
    const std::string to = value("--to", core::isoDay(*now));
    const std::string from = value("--from", core::isoDay(*now - 30 * core::dayMillis));
    if (!core::isIsoDate(from) || !core::isIsoDate(to)) {
        return usageError(self, "--from and --to take a date as YYYY-MM-DD", err);
    }
    const std::string source =
        value("--source", core::seriesUrl(core::frankfurterSeries, base, quote, from, to));

    auto http = platform::makeCurlHttp(*options);
    auto body = readInputBody(*http, source);
    if (!body) {
        err << "zorpa-cli rates: " << body.error().message << "\n";
        return 1;
    }
    auto points = core::pairHistory(body.value(), base, quote, from, to);
    if (!points) {
        err << "zorpa-cli rates: " << points.error().message << "\n";
        return 1;
    }
    if (points.value().empty()) {
        err << "zorpa-cli rates: no history of " << base << " in " << quote << " from " << from
            << " to " << to << "\n";
        return 1;
    }
    for (const core::RatePoint &point : points.value()) {
        out << point.date << " " << core::shortestText(point.value) << "\n";
    }
    return 0;
}

} // namespace zorpa::cli
