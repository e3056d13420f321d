#include "core/conversion_query.hpp"

#include "core/amount_reading.hpp"
#include "core/lower_case.hpp"
#include "core/text_trim.hpp"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace zorpa::core {

namespace {

// Words that part the sum's currency from the one asked for.
constexpr std::array<std::string_view, 5> links = {"to", "in", "into", "=", "->"};

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    while (!(text = trimmedText(text)).empty()) {
        std::size_t end = 0;
        while (end < text.size() && leadingSpace(text.substr(end)) == 0) {
            ++end;
        }
        out.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return out;
}

std::string joined(std::span<const std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) {
        text.append(text.empty() ? "" : " ").append(part);
    }
    return text;
}

struct Currencies {
    std::optional<std::string> from;
    std::optional<std::string> to;
};

// The currency of the sum and the one asked for, from the words after the sum: "usd", "usd to
// eur", "usd in eur", "usd eur", "swiss francs euros".
Currencies readCurrencies(std::span<const std::string_view> rest, const CurrencyReader &reader,
                          std::span<const std::string> listed) {
    const auto isLink = [](std::string_view w) {
        return std::find(links.begin(), links.end(), lowerCase(w)) != links.end();
    };
    auto link = std::find_if(rest.begin(), rest.end(), isLink);
    if (link != rest.end()) {
        const auto split = std::size_t(link - rest.begin());
        auto from = reader.currency(joined(rest.first(split)), listed);
        auto to = reader.currency(joined(rest.subspan(split + 1)), listed);
        if (from && to) {
            return {std::move(from), std::move(to)};
        }
        return {};
    }
    if (auto whole = reader.currency(joined(rest), listed)) {
        return {std::move(whole), std::nullopt};
    }
    for (std::size_t split = 1; split < rest.size(); ++split) {
        auto from = reader.currency(joined(rest.first(split)), listed);
        auto to = from ? reader.currency(joined(rest.subspan(split)), listed) : std::nullopt;
        if (to) {
            return {std::move(from), std::move(to)};
        }
    }
    return {};
}

} // namespace

std::optional<ConversionQuery> readConversion(std::string_view text,
                                              std::span<const std::string> codes,
                                              std::optional<std::string_view> locale,
                                              std::span<const std::string> listed) {
    if (text.size() > maxConversionQueryBytes) {
        return std::nullopt;
    }
    const SumSpan span = findSum(text);
    if (span.begin == span.end) {
        return std::nullopt;
    }
    auto sum = readSum(text.substr(span.begin, span.end - span.begin), locale);
    if (!sum) {
        return std::nullopt;
    }
    const CurrencyReader &reader = currencyReader(codes);
    const std::string_view before = trimmedText(text.substr(0, span.begin));
    std::vector<std::string_view> rest = words(text.substr(span.end));
    Currencies currencies;
    if (!before.empty()) {
        // "€100", "$5 to eur": the symbol or code before the sum is its currency.
        currencies.from = reader.currency(before, listed);
        if (!rest.empty() &&
            std::find(links.begin(), links.end(), lowerCase(rest.front())) != links.end()) {
            rest.erase(rest.begin());
        }
        if (!rest.empty()) {
            currencies.to = reader.currency(joined(rest), listed);
        }
        if (!rest.empty() && !currencies.to) {
            return std::nullopt;
        }
    } else if (!rest.empty()) {
        currencies = readCurrencies(rest, reader, listed);
    }
    if (!currencies.from) {
        return std::nullopt;
    }
    return ConversionQuery{std::move(sum.value()), std::move(*currencies.from),
                           std::move(currencies.to)};
}

} // namespace zorpa::core
