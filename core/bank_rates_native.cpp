#include "core/bank_rates.hpp"

#include "core/iso_instant.hpp"
#include "core/rates_rebase.hpp"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <charconv>
#include <cstring>
#include <memory>
#include <regex>
#include <string>

namespace zorpa::core {

namespace {

constexpr const char *bankName = "European Central Bank";
constexpr const char *bankHome = "https://www.ecb.europa.eu/stats/policy_and_exchange_rates/"
                                 "euro_reference_exchange_rates/html/index.en.html";

using Document = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

bool named(const xmlNode *node, const char *name) {
    return node->type == XML_ELEMENT_NODE &&
           std::strcmp(reinterpret_cast<const char *>(node->name), name) == 0;
}

// The attribute's text, empty when the element lacks it.
std::string attribute(const xmlNode *node, const char *name) {
    xmlChar *value = xmlGetProp(node, reinterpret_cast<const xmlChar *>(name));
    if (!value)
        return {};
    std::string text(reinterpret_cast<const char *>(value));
    xmlFree(value);
    return text;
}

// The first Cube, in document order, that carries the day's date.
const xmlNode *dayCube(const xmlNode *node) {
    for (; node; node = node->next) {
        if (named(node, "Cube") && xmlHasProp(node, reinterpret_cast<const xmlChar *>("time")))
            return node;
        if (const xmlNode *found = dayCube(node->children))
            return found;
    }
    return nullptr;
}

RatesFailure wrongForm(const std::string &what) {
    return RatesFailure{"Rates file is not the bank's XML: " + what};
}

} // namespace

RatesResult bankRates(std::string_view text) {
    // A document type could declare entities that expand without end; the bank's XML has none.
    if (text.find("<!DOCTYPE") != std::string_view::npos ||
        text.find("<!ENTITY") != std::string_view::npos)
        return wrongForm("it declares a document type");
    if (text.size() > static_cast<std::size_t>(INT32_MAX))
        return wrongForm("too large");
    Document document(xmlReadMemory(text.data(), static_cast<int>(text.size()), "rates.xml",
                                    nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                                        XML_PARSE_NOCDATA),
                      &xmlFreeDoc);
    if (!document)
        return wrongForm("not well-formed");
    const xmlNode *root = xmlDocGetRootElement(document.get());
    if (!root || !named(root, "Envelope"))
        return wrongForm("no Envelope");
    const xmlNode *day = dayCube(root->children);
    if (!day)
        return wrongForm("no Cube with a time");
    const std::string date = attribute(day, "time");
    static const std::regex dateForm("[0-9]{4}-[0-9]{2}-[0-9]{2}");
    auto millis = std::regex_match(date, dateForm) ? instantMillis(date) : std::nullopt;
    if (!millis)
        return wrongForm("the time " + date + " is not a date");

    RateEntries entries;
    for (const xmlNode *cube = day->children; cube; cube = cube->next) {
        if (!named(cube, "Cube"))
            continue;
        const std::string code = attribute(cube, "currency");
        const std::string rate = attribute(cube, "rate");
        double value = 0;
        auto [end, error] = std::from_chars(rate.data(), rate.data() + rate.size(), value);
        if (code.empty() || error != std::errc() || end != rate.data() + rate.size())
            return RatesFailure{"Rates file is invalid"};
        entries.emplace_back(code, value);
    }
    auto rebased = rebasedToUsd("EUR", entries);
    if (!rebased)
        return rebased.error();
    return usdDocument(*isoInstantText(*millis), bankName, bankHome, rebased.value());
}

} // namespace zorpa::core
