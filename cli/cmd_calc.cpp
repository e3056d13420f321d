#include "cli/command.hpp"
#include "cli/currency_codes.hpp"
#include "core/adjustment.hpp"
#include "core/amount_reading.hpp"
#include "core/conversion_query.hpp"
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

// The range of fees the rate sheet takes, in per cent.
constexpr double lowestFee = -100;
constexpr double highestFee = 1000;

std::optional<double> number(const std::string &text) {
    char *end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string> splitCodes(const std::string &list) {
    std::vector<std::string> codes;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        if (comma > start) {
            codes.push_back(list.substr(start, comma - start));
        }
        start = comma + 1;
    }
    return codes;
}

// Why an option failed: a usage error (exit 2) or a value the engine refuses (exit 1).
struct Problem {
    std::string message;
    bool usage = false;
};

// "--fee CODE=PERCENT" and "--rate CODE=PER:VALUE[:flipped]" into the adjustments map.
std::optional<Problem> addAdjustment(const std::string &option, const std::string &text,
                                     std::span<const std::string> known,
                                     core::Adjustments &adjustments) {
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        return Problem{option + " expects CODE=" + (option == "--fee" ? "PERCENT" : "PER:VALUE"),
                       true};
    }
    auto code = currencyCode(text.substr(0, equals), known);
    if (!code) {
        return Problem{option + ": " + code.error().message};
    }
    const std::string rest = text.substr(equals + 1);
    if (option == "--fee") {
        auto percent = number(rest);
        if (!percent) {
            return Problem{"--fee expects a percent, not " + rest, true};
        }
        if (*percent < lowestFee || *percent > highestFee) {
            return Problem{"--fee: a fee must be from -100 to 1000 %, not " + rest};
        }
        adjustments.insert_or_assign(code.value(), core::Adjustment::fee(*percent));
        return std::nullopt;
    }
    const std::size_t colon = rest.find(':');
    const std::size_t second = colon == std::string::npos ? colon : rest.find(':', colon + 1);
    if (colon == std::string::npos || colon == 0) {
        return Problem{"--rate expects CODE=PER:VALUE[:flipped]", true};
    }
    const std::string value = rest.substr(
        colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1);
    const bool flipped = second != std::string::npos;
    if (flipped && rest.substr(second + 1) != "flipped") {
        return Problem{"--rate expects CODE=PER:VALUE[:flipped]", true};
    }
    auto per = currencyCode(rest.substr(0, colon), known);
    if (!per) {
        return Problem{"--rate: " + per.error().message};
    }
    auto parsedValue = number(value);
    if (!parsedValue) {
        return Problem{"--rate expects a rate, not " + value, true};
    }
    if (!(*parsedValue > 0)) {
        return Problem{"--rate: a rate must be above 0, not " + value};
    }
    adjustments.insert_or_assign(code.value(),
                                 core::Adjustment::rate(per.value(), *parsedValue, flipped));
    return std::nullopt;
}

std::shared_ptr<const core::RatesSnapshot> ratesOption(const ParsedArgs &parsed,
                                                       std::ostream &err) {
    auto file = parsed.values.find("--rates");
    if (file == parsed.values.end()) {
        return core::shippedSnapshot();
    }
    std::ifstream in(file->second, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto document = core::RatesSnapshot::parse(text.str());
    if (!in || !document || !core::isValidRates(document->document())) {
        err << "zorpa-cli calc: " << file->second << " is not a valid rates file\n";
        return nullptr;
    }
    return std::make_shared<const core::RatesSnapshot>(std::move(*document));
}

// The sum and the currencies: from the query form ("250 chf to jpy"), else the sum alone with
// --in and --to, each code checked against the rates.
struct Request {
    std::string expression;
    std::vector<std::string> codes; // the sum's currency first
};

Result<Request, Problem> request(const ParsedArgs &parsed, std::span<const std::string> known,
                                 std::optional<std::string_view> tag) {
    const std::string &text = parsed.operands[0];
    const auto query = core::readConversion(text, known, tag);
    Request out;
    if (query) {
        if (parsed.values.count("--in")) {
            return Problem{"the sum names its currency; --in cannot name another", true};
        }
        out.expression = query->expression;
        out.codes.push_back(query->from);
        if (query->to) {
            out.codes.push_back(*query->to);
        }
    } else {
        auto sum = core::readSum(text, tag);
        if (!sum) {
            return Problem{text + ": " + sum.error().message};
        }
        out.expression = sum.value();
    }
    if (auto in = parsed.values.find("--in"); in != parsed.values.end()) {
        auto code = currencyCode(in->second, known);
        if (!code) {
            return Problem{"--in: " + code.error().message};
        }
        out.codes.push_back(code.value());
    }
    bool toGiven = false;
    for (const auto &[option, list] : parsed.valueList) {
        if (option != "--to") {
            continue;
        }
        toGiven = true;
        for (const std::string &given : splitCodes(list)) {
            auto code = currencyCode(given, known);
            if (!code) {
                return Problem{"--to: " + code.error().message};
            }
            out.codes.push_back(code.value());
        }
    }
    const auto defaults = core::defaultCurrencies(core::shippedSnapshot()->rates().codes(), tag);
    if (out.codes.empty()) {
        out.codes.push_back(defaults.front());
    }
    if (!toGiven && !(query && query->to)) {
        out.codes.insert(out.codes.end(), defaults.begin() + 1, defaults.end());
    }
    std::vector<std::string> once;
    for (const std::string &code : out.codes) {
        if (std::find(once.begin(), once.end(), code) == once.end()) {
            once.push_back(code);
        }
    }
    out.codes = std::move(once);
    return out;
}

} // namespace

int runCalc(const Command &self, ParsedArgs parsed, std::ostream &out, std::ostream &err) {
    if (parsed.operands.size() != 1) {
        return usageError(self, "expects exactly one expression", err);
    }
    platform::installHostLocale();
    const auto rates = ratesOption(parsed, err);
    if (!rates) {
        return 1;
    }
    const std::vector<std::string> &known = rates->rates().codes();
    const auto report = [&](const Problem &problem) {
        return problem.usage ? usageError(self, problem.message, err)
                             : failure(self, problem.message, err);
    };

    auto adjustments = std::make_shared<core::Adjustments>();
    for (const auto &[option, text] : parsed.valueList) {
        if (option == "--fee" || option == "--rate") {
            if (auto problem = addAdjustment(option, text, known, *adjustments)) {
                return report(*problem);
            }
        }
    }

    std::optional<std::string_view> tag;
    if (auto locale = parsed.values.find("--locale"); locale != parsed.values.end()) {
        tag = locale->second;
    }
    auto asked = request(parsed, known, tag);
    if (!asked) {
        return report(asked.error());
    }
    const auto value = core::evaluateLenient(asked.value().expression);
    if (!value) {
        return failure(self, parsed.operands[0] + ": the sum has no value", err);
    }

    struct {
        std::shared_ptr<const core::RatesSnapshot> rates;
        std::shared_ptr<const core::Adjustments> adjustments;
    } record{rates, adjustments};
    const auto effective = core::currentRates(record);
    const std::string &from = asked.value().codes.front();
    for (const auto &code : asked.value().codes) {
        auto amount = core::convert(*value, from, code, *effective);
        out << code << "\t" << (amount ? core::formatAmount(*amount, code, tag) : "\u2014") << "\n";
    }
    return 0;
}

} // namespace zorpa::cli
