#include "ui/search_query.hpp"

#include "core/currency_catalogue.hpp"
#include "core/format.hpp"
#include "core/locale_services.hpp"
#include "ui/lower_case.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace zorpa::ui {

namespace {

// Spaces a user or a locale's grouping puts between the parts of a sum.
constexpr std::array<std::string_view, 4> kSpaces = {" ", "\t", "\u00a0", "\u202f"};
// Glyphs people type for the operators, with the engine's own.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kGlyphs = {
    {{"\u00d7", "*"}, {"\u00f7", "/"}, {"\u2212", "-"}}};

bool startsWithAny(std::string_view text, std::string_view prefix) {
    return !prefix.empty() && text.substr(0, prefix.size()) == prefix;
}

// Reads the sum at the front of `text` into the engine's grammar and drops it from `text`.
std::string takeExpression(std::string_view &text, std::string_view decimal) {
    std::string expression;
    while (!text.empty()) {
        const char c = text.front();
        if ((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == '*' || c == '/' ||
            c == '%' || c == '(' || c == ')') {
            expression += c;
            text.remove_prefix(1);
            continue;
        }
        if (startsWithAny(text, decimal)) {
            expression += '.';
            text.remove_prefix(decimal.size());
            continue;
        }
        auto space = std::find_if(kSpaces.begin(), kSpaces.end(),
                                  [&](std::string_view s) { return startsWithAny(text, s); });
        if (space != kSpaces.end()) {
            text.remove_prefix(space->size());
            continue;
        }
        auto glyph = std::find_if(kGlyphs.begin(), kGlyphs.end(),
                                  [&](const auto &g) { return startsWithAny(text, g.first); });
        if (glyph == kGlyphs.end())
            break;
        expression += glyph->second;
        text.remove_prefix(glyph->first.size());
    }
    return expression;
}

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t')
            ++end;
        if (end > i)
            out.emplace_back(text.substr(i, end - i));
        i = end;
    }
    return out;
}

// Lower-case English names of a table's codes, made once per table and locale data.
class NameIndex {
  public:
    std::optional<std::string> find(const std::vector<std::string> &codes,
                                    const std::string &name) {
        std::lock_guard lock(mutex_);
        if (codes != codes_ || generation_ != core::localeGeneration()) {
            codes_ = codes;
            generation_ = core::localeGeneration();
            byName_.clear();
            for (const auto &code : codes)
                byName_.emplace(lowerCase(core::currencyName(code)), code);
        }
        auto it = byName_.find(name);
        if (it == byName_.end() && name.size() > 1 && name.back() == 's')
            it = byName_.find(name.substr(0, name.size() - 1));
        return it == byName_.end() ? std::nullopt : std::optional<std::string>(it->second);
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> codes_;
    std::uint64_t generation_ = 0;
    std::map<std::string, std::string> byName_;
};

// A code of the table, by its code or its English name; `words` are lower case.
std::optional<std::string> currencyOf(std::span<const std::string> words,
                                      std::span<const std::string> codes) {
    if (words.empty())
        return std::nullopt;
    std::string joined;
    for (const auto &word : words)
        joined.append(joined.empty() ? "" : " ").append(word);
    if (joined.size() == 3) {
        std::string code = joined;
        std::transform(code.begin(), code.end(), code.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
        if (core::isCurrencyCode(code) &&
            std::find(codes.begin(), codes.end(), code) != codes.end())
            return code;
    }
    static NameIndex index;
    return index.find(std::vector<std::string>(codes.begin(), codes.end()), joined);
}

} // namespace

std::optional<SearchQuery> parseSearchQuery(std::string_view text,
                                            std::span<const std::string> codes,
                                            std::optional<std::string_view> locale) {
    if (text.size() > kMaxSearchQueryBytes)
        return std::nullopt;
    const std::string decimal = core::localeSeparators(locale).decimal;
    std::string expression = takeExpression(text, decimal == "." ? std::string_view{} : decimal);
    if (std::none_of(expression.begin(), expression.end(),
                     [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;

    const std::vector<std::string> rest = words(lowerCase(text));
    auto link = std::find_if(rest.begin(), rest.end(),
                             [](const std::string &w) { return w == "to" || w == "in"; });
    std::span<const std::string> all(rest);
    const auto split = static_cast<std::size_t>(link - rest.begin());
    auto from = currencyOf(all.first(split), codes);
    if (!from)
        return std::nullopt;
    SearchQuery query{std::move(expression), std::move(*from), std::nullopt};
    if (link != rest.end()) {
        query.to = currencyOf(all.subspan(split + 1), codes);
        if (!query.to)
            return std::nullopt;
    }
    return query;
}

} // namespace zorpa::ui
