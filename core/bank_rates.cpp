#include "core/bank_rates.hpp"

#include "core/decimal.hpp"
#include "core/iso_instant.hpp"
#include "core/rate_history.hpp"
#include "core/rates_rebase.hpp"

#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

namespace zorpa::core {

namespace {

using platform::XmlElement;

constexpr const char *bankName = "European Central Bank";
constexpr const char *bankHome = "https://www.ecb.europa.eu/stats/policy_and_exchange_rates/"
                                 "euro_reference_exchange_rates/html/index.en.html";
// The bank's daily file is under 2 b and its longest value is its name; its elements nest three
// deep. Nothing in its XML comes near these bounds, which keep a parser's work and memory small.
constexpr std::size_t maxDocumentBytes = 128 << 10;
constexpr platform::XmlBounds bounds{256, 8};

bool hasByteOrderMark(std::string_view text) {
    return text.rfind("\xEF\xBB\xBF", 0) == 0;
}

RatesFailure wrongForm(const std::string &what) {
    return RatesFailure{"Rates file is not the bank's XML: " + what};
}

// The encoding named by the XML declaration at the start of the text, empty when none is named.
std::string declaredEncoding(std::string_view text) {
    if (hasByteOrderMark(text)) {
        text.remove_prefix(3);
    }
    if (text.rfind("<?xml", 0) != 0) {
        return {};
    }
    text = text.substr(0, text.find("?>"));
    const std::size_t name = text.find("encoding");
    if (name == std::string_view::npos) {
        return {};
    }
    text.remove_prefix(name + std::strlen("encoding"));
    const std::size_t equals = text.find_first_not_of(" \t\r\n");
    if (equals == std::string_view::npos || text[equals] != '=') {
        return "?";
    }
    const std::size_t quote = text.find_first_not_of(" \t\r\n", equals + 1);
    if (quote == std::string_view::npos || (text[quote] != '"' && text[quote] != '\'')) {
        return "?";
    }
    const std::size_t close = text.find(text[quote], quote + 1);
    return std::string(text.substr(
        quote + 1, close == std::string_view::npos ? std::string_view::npos : close - quote - 1));
}

bool isUtf8Name(const std::string &name) {
    return name.size() == 5 && (name[0] | 0x20) == 'u' && (name[1] | 0x20) == 't' &&
           (name[2] | 0x20) == 'f' && name[3] == '-' && name[4] == '8';
}

RatesFailure refusal(platform::XmlRefusal why) {
    switch (why) {
    case platform::XmlRefusal::documentType:
        return wrongForm("it declares a document type");
    case platform::XmlRefusal::longValue:
        return wrongForm("a text or attribute is longer than " +
                         std::to_string(bounds.maxValueBytes) + " bytes");
    case platform::XmlRefusal::deepNesting:
        return wrongForm("elements nest deeper than " + std::to_string(bounds.maxDepth));
    case platform::XmlRefusal::unavailable:
        break;
    case platform::XmlRefusal::notWellFormed:
        return wrongForm("not well-formed");
    }
    return RatesFailure{"Rates file is XML, which this build does not read"};
}

// The document's Envelope, or why it is refused.
Result<XmlElement, RatesFailure> readEnvelope(std::string_view text,
                                              const platform::XmlReader *xml) {
    if (!xml) {
        return refusal(platform::XmlRefusal::unavailable);
    }
    const std::string encoding = declaredEncoding(text);
    if (!encoding.empty() && !isUtf8Name(encoding)) {
        return wrongForm("it declares the encoding " + encoding.substr(0, 40) +
                         "; only UTF-8 is read");
    }
    if (text.size() > maxDocumentBytes) {
        return wrongForm("larger than " + std::to_string(maxDocumentBytes) + " bytes");
    }
    auto root = xml->read(text, bounds);
    if (!root) {
        return refusal(root.error());
    }
    if (root.value().name != "Envelope") {
        return wrongForm("no Envelope");
    }
    return std::move(root.value());
}

// The first Cube, in document order, that carries the day's date, with its siblings after it.
struct DayCubes {
    const std::vector<XmlElement> *siblings;
    std::size_t first;
};

std::optional<DayCubes> dayCubes(const std::vector<XmlElement> &elements) {
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].name == "Cube" && elements[i].attribute("time")) {
            return DayCubes{&elements, i};
        }
        if (auto found = dayCubes(elements[i].children)) {
            return found;
        }
    }
    return std::nullopt;
}

// The day's rates of one day Cube, per euro.
Result<RateEntries, RatesFailure> dayRates(const XmlElement &day) {
    RateEntries entries;
    for (const XmlElement &cube : day.children) {
        if (cube.name != "Cube") {
            continue;
        }
        const std::string_view code = cube.attribute("currency").value_or("");
        const std::string_view rate = cube.attribute("rate").value_or("");
        // A plain decimal number, as the engine reads one; strtod alone would also take hex,
        // "inf" and leading spaces.
        if (code.empty() || !Decimal::fromText(rate)) {
            return RatesFailure{"Rates file is invalid"};
        }
        entries.emplace_back(std::string(code), std::strtod(std::string(rate).c_str(), nullptr));
    }
    return entries;
}

// The day Cube's date, or why it is none.
Result<std::string, RatesFailure> dayDate(const XmlElement &day) {
    std::string date(day.attribute("time").value_or(""));
    if (!isIsoDate(date)) {
        return wrongForm("the time " + date + " is not a date");
    }
    return date;
}

struct BankDay {
    std::string date;
    RateEntries rates; // per euro
};

// The days of the bank's XML in document order: the first alone, or with `all` every one.
Result<std::vector<BankDay>, RatesFailure> bankDays(std::string_view text,
                                                    const platform::XmlReader *xml, bool all) {
    auto envelope = readEnvelope(text, xml);
    if (!envelope) {
        return envelope.error();
    }
    const auto cubes = dayCubes(envelope.value().children);
    if (!cubes) {
        return wrongForm("no Cube with a time");
    }
    std::vector<BankDay> days;
    for (std::size_t i = cubes->first; i < cubes->siblings->size(); ++i) {
        const XmlElement &day = (*cubes->siblings)[i];
        if (day.name != "Cube") {
            continue;
        }
        auto date = dayDate(day);
        if (!date) {
            return date.error();
        }
        auto rates = dayRates(day);
        if (!rates) {
            return rates.error();
        }
        days.push_back({std::move(date.value()), std::move(rates.value())});
        if (!all) {
            break;
        }
    }
    return days;
}

} // namespace

bool isBankDocument(std::string_view text) {
    if (hasByteOrderMark(text)) {
        text.remove_prefix(3);
    }
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) {
        return false;
    }
    text.remove_prefix(start);
    return text.rfind("<?xml", 0) == 0 || text.rfind("<gesmes:Envelope", 0) == 0;
}

Result<std::string, RatesFailure> bankSeries(std::string_view text,
                                             const platform::XmlReader *xml) {
    auto days = bankDays(text, xml, true);
    if (!days) {
        return days.error();
    }
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const BankDay &day : days.value()) {
        for (const auto &[code, rate] : day.rates) {
            rows.push_back({{"date", day.date}, {"base", "EUR"}, {"quote", code}, {"rate", rate}});
        }
    }
    return rows.dump();
}

RatesResult bankRates(std::string_view text, const platform::XmlReader *xml) {
    auto days = bankDays(text, xml, false);
    if (!days) {
        return days.error();
    }
    const BankDay &day = days.value().front(); // bankDays finds one or fails
    auto rebased = rebasedToUsd("EUR", day.rates);
    if (!rebased) {
        return rebased.error();
    }
    return usdDocument(*isoInstantText(*instantMillis(day.date)), bankName, bankHome,
                       rebased.value());
}

} // namespace zorpa::core
