#include "cli/command.hpp"
#include "core/adjustment.hpp"
#include "core/default_currencies.hpp"
#include "core/expression.hpp"
#include "core/format.hpp"
#include "core/rates_snapshot.hpp"
#include "core/rates_validation.hpp"
#include "shell/platform/shared/host_locale.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

namespace zorpa::cli {

namespace {

std::optional<double> number(const std::string &text) {
    char *end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::vector<std::string> splitCodes(const std::string &list) {
    std::vector<std::string> codes;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        if (comma > start)
            codes.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return codes;
}

// "--fee CODE=PERCENT" and "--rate CODE=PER:VALUE[:flipped]" into the adjustments map.
std::optional<std::string> addAdjustment(const std::string &option, const std::string &text,
                                         core::Adjustments &adjustments) {
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0)
        return option + " expects CODE=" + (option == "--fee" ? "PERCENT" : "PER:VALUE");
    const std::string code = text.substr(0, equals);
    const std::string rest = text.substr(equals + 1);
    if (option == "--fee") {
        auto percent = number(rest);
        if (!percent)
            return "--fee expects a percent, not " + rest;
        adjustments.insert_or_assign(code, core::Adjustment::fee(*percent));
        return std::nullopt;
    }
    const std::size_t colon = rest.find(':');
    const std::size_t second = colon == std::string::npos ? colon : rest.find(':', colon + 1);
    if (colon == std::string::npos || colon == 0)
        return "--rate expects CODE=PER:VALUE[:flipped]";
    const std::string value = rest.substr(
        colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1);
    const bool flipped = second != std::string::npos;
    if (flipped && rest.substr(second + 1) != "flipped")
        return "--rate expects CODE=PER:VALUE[:flipped]";
    auto parsedValue = number(value);
    if (!parsedValue)
        return "--rate expects a rate, not " + value;
    adjustments.insert_or_assign(
        code, core::Adjustment::rate(rest.substr(0, colon), *parsedValue, flipped));
    return std::nullopt;
}

} // namespace

int runCalc(const Command &self, ParsedArgs parsed, std::ostream &out, std::ostream &err) {
    if (parsed.operands.size() != 1)
        return usageError(self, "expects exactly one expression", err);

    auto adjustments = std::make_shared<core::Adjustments>();
    for (const auto &[option, text] : parsed.valueList) {
        if (option != "--fee" && option != "--rate")
            continue;
        if (auto problem = addAdjustment(option, text, *adjustments))
            return usageError(self, *problem, err);
    }

    std::shared_ptr<const core::RatesSnapshot> rates = core::shippedSnapshot();
    if (auto file = parsed.values.find("--rates"); file != parsed.values.end()) {
        std::ifstream in(file->second, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        auto document = core::RatesSnapshot::parse(text.str());
        if (!in || !document || !core::isValidRates(document->document())) {
            err << "zorpa-cli calc: " << file->second << " is not a valid rates file\n";
            return 1;
        }
        rates = std::make_shared<const core::RatesSnapshot>(std::move(*document));
    }

    platform::installHostLocale();
    auto locale = parsed.values.find("--locale");
    std::optional<std::string_view> tag;
    if (locale != parsed.values.end())
        tag = locale->second;
    const auto defaults = core::defaultCurrencies(core::shippedSnapshot()->rates().codes(), tag);

    std::vector<std::string> codes;
    auto in = parsed.values.find("--in");
    const std::string from = in != parsed.values.end() ? in->second : defaults.front();
    codes.push_back(from);
    auto to = parsed.values.find("--to");
    for (const auto &code : to != parsed.values.end()
                                ? splitCodes(to->second)
                                : std::vector<std::string>(defaults.begin() + 1, defaults.end()))
        if (std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);

    struct {
        std::shared_ptr<const core::RatesSnapshot> rates;
        std::shared_ptr<const core::Adjustments> adjustments;
    } record{rates, adjustments};
    const auto effective = core::currentRates(record);
    const auto value = core::evaluateLenient(parsed.operands[0]);
    for (const auto &code : codes) {
        auto amount = value ? core::convert(*value, from, code, *effective) : std::nullopt;
        out << code << "\t" << (amount ? core::formatAmount(*amount, code, tag) : "\u2014") << "\n";
    }
    return 0;
}

} // namespace zorpa::cli
