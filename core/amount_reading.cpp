#include "core/amount_reading.hpp"

#include "core/expression.hpp"
#include "core/format.hpp"
#include "core/text_trim.hpp"
#include "core/translate.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace zorpa::core {

namespace {

constexpr std::string_view notASum = translatable("not a number or a sum");
constexpr std::string_view withExponent =
    translatable("a number with an exponent (such as 3e5) is not read");
constexpr std::string_view tooLong = translatable("too long to be an amount");
constexpr std::string_view emptyText = translatable("empty");
constexpr std::string_view twoNumbers = translatable("two numbers side by side");
constexpr std::string_view badSeparators =
    translatable("separators that do not read as one number");
constexpr std::string_view unknownCurrency = translatable("names no currency that is offered");

// Operators as people write them, with the engine's own.
constexpr std::array<std::pair<std::string_view, char>, 11> operators = {{{"+", '+'},
                                                                          {"-", '-'},
                                                                          {"*", '*'},
                                                                          {"/", '/'},
                                                                          {"%", '%'},
                                                                          {"(", '('},
                                                                          {")", ')'},
                                                                          {"\u00d7", '*'},
                                                                          {"\u00f7", '/'},
                                                                          {"\u2212", '-'},
                                                                          {"\u2013", '-'}}};
// Spaces and marks that group digits.
constexpr std::array<std::string_view, 6> groupMarks = {" ",      "\u00a0", "\u202f",
                                                        "\u2009", "'",      "\u2019"};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t prefixOf(std::string_view text, std::span<const std::string_view> marks) {
    for (std::string_view mark : marks) {
        if (text.starts_with(mark)) {
            return mark.size();
        }
    }
    return 0;
}

std::optional<char> operatorAt(std::string_view text, std::size_t *length) {
    for (const auto &[glyph, op] : operators) {
        if (text.starts_with(glyph)) {
            *length = glyph.size();
            return op;
        }
    }
    return std::nullopt;
}

// A run of digits, points, commas and group marks between digits.
std::size_t numberRunLength(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (isDigit(text[i]) || text[i] == '.' || text[i] == ',') {
            ++i;
            continue;
        }
        const std::size_t mark = prefixOf(text.substr(i), groupMarks);
        if (mark == 0 || i == 0 || !isDigit(text[i - 1]) || i + mark >= text.size() ||
            !isDigit(text[i + mark])) {
            break;
        }
        i += mark;
    }
    return i;
}

// Digits after position `at` up to the next non-digit.
std::size_t digitsAfter(std::string_view run, std::size_t at) {
    std::size_t n = 0;
    while (at + 1 + n < run.size() && isDigit(run[at + 1 + n])) {
        ++n;
    }
    return n;
}

// One number of the run's forms as the engine's digits and point.
Result<std::string, AmountRefusal> readNumber(std::string_view run, std::string_view decimal) {
    std::string plain;
    for (std::size_t i = 0; i < run.size();) {
        const std::size_t mark = prefixOf(run.substr(i), groupMarks);
        if (mark == 0) {
            plain += run[i++];
            continue;
        }
        // A space between digits groups them only in threes; else it parts two numbers.
        const std::size_t next = digitsAfter(run.substr(i + mark - 1), 0);
        if (next != 3) {
            return AmountRefusal{std::string(twoNumbers)};
        }
        i += mark;
    }
    const auto points = std::count(plain.begin(), plain.end(), '.');
    const auto commas = std::count(plain.begin(), plain.end(), ',');
    char point = 0;
    if (points > 0 && commas > 0) {
        point = plain.find_last_of(".,") == plain.rfind('.') ? '.' : ',';
        if ((point == '.' ? points : commas) > 1 ||
            plain.find(point == '.' ? ',' : '.', plain.find(point)) != std::string::npos) {
            return AmountRefusal{std::string(badSeparators)};
        }
    } else if (points + commas == 1) {
        const char only = points ? '.' : ',';
        const bool grouping = digitsAfter(plain, plain.find(only)) == 3 && plain.front() != only;
        point = decimal == std::string_view(&only, 1) || !grouping ? only : 0;
    }
    // Digits are grouped in threes, or in twos before the last three as in India.
    for (std::size_t at = 0; at < plain.size(); ++at) {
        if ((plain[at] == '.' || plain[at] == ',') && plain[at] != point) {
            const std::size_t group = digitsAfter(plain, at);
            if (at == 0 || (group != 3 && (group != 2 || plain.find_first_of(".,", at + 1) ==
                                                             std::string::npos))) {
                return AmountRefusal{std::string(badSeparators)};
            }
        }
    }
    std::string out;
    for (char c : plain) {
        if (c == point) {
            out += '.';
        } else if (c != '.' && c != ',') {
            out += c;
        }
    }
    if (out.empty() || out == ".") {
        return AmountRefusal{std::string(notASum)};
    }
    return out;
}

bool hasExponent(std::string_view text) {
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if ((text[i] == 'e' || text[i] == 'E') && isDigit(text[i - 1]) &&
            (isDigit(text[i + 1]) || ((text[i + 1] == '+' || text[i + 1] == '-') &&
                                      i + 2 < text.size() && isDigit(text[i + 2])))) {
            return true;
        }
    }
    return false;
}

} // namespace

SumSpan findSum(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = 0;
        const bool starts =
            isDigit(text[i]) || text[i] == '.' || operatorAt(text.substr(i), &length).has_value();
        if (!starts) {
            ++i;
            continue;
        }
        std::size_t end = i;
        bool digit = false;
        while (end < text.size()) {
            if (const std::size_t run = numberRunLength(text.substr(end))) {
                digit = digit || std::any_of(text.begin() + long(end),
                                             text.begin() + long(end + run), isDigit);
                end += run;
            } else if (operatorAt(text.substr(end), &length)) {
                end += length;
            } else if (const std::size_t space = leadingSpace(text.substr(end))) {
                end += space;
            } else {
                break;
            }
        }
        if (digit) {
            const std::string_view sum = trimmedText(text.substr(i, end - i));
            return {i, i + sum.size()};
        }
        i = end > i ? end : i + 1;
    }
    return {text.size(), text.size()};
}

Result<std::string, AmountRefusal> readSum(std::string_view text,
                                           std::optional<std::string_view> locale) {
    if (text.size() > maxAmountTextBytes) {
        return AmountRefusal{std::string(tooLong)};
    }
    text = trimmedText(text);
    if (text.empty()) {
        return AmountRefusal{std::string(emptyText)};
    }
    if (hasExponent(text)) {
        return AmountRefusal{std::string(withExponent)};
    }
    const std::string decimal = localeSeparators(locale).decimal;
    std::string expression;
    bool lastWasNumber = false;
    while (!text.empty()) {
        std::size_t length = 0;
        if (const std::size_t run = numberRunLength(text)) {
            if (lastWasNumber) {
                return AmountRefusal{std::string(twoNumbers)};
            }
            auto number = readNumber(text.substr(0, run), decimal);
            if (!number) {
                return number.error();
            }
            expression += number.value();
            text.remove_prefix(run);
            lastWasNumber = true;
        } else if (auto op = operatorAt(text, &length)) {
            expression += *op;
            text.remove_prefix(length);
            lastWasNumber = *op == ')' || *op == '%' ? lastWasNumber : false;
        } else if (const std::size_t space = leadingSpace(text)) {
            text.remove_prefix(space);
        } else {
            return AmountRefusal{std::string(notASum)};
        }
    }
    return expression;
}

Result<AmountReading, AmountRefusal> readAmount(std::string_view text, const CurrencyReader &reader,
                                                std::span<const std::string> listed,
                                                std::optional<std::string_view> locale) {
    if (text.size() > maxAmountTextBytes) {
        return AmountRefusal{std::string(tooLong)};
    }
    if (hasExponent(text)) {
        return AmountRefusal{std::string(withExponent)};
    }
    const SumSpan span = findSum(text);
    if (span.begin == span.end) {
        return AmountRefusal{std::string(trimmedText(text).empty() ? emptyText : notASum)};
    }
    const std::string_view before = trimmedText(text.substr(0, span.begin));
    const std::string_view after = trimmedText(text.substr(span.end));
    if (!before.empty() && !after.empty()) {
        return AmountRefusal{std::string(notASum)};
    }
    AmountReading reading;
    if (!before.empty() || !after.empty()) {
        reading.code = reader.currency(before.empty() ? after : before, listed);
        if (!reading.code) {
            return AmountRefusal{std::string(unknownCurrency)};
        }
    }
    auto sum = readSum(text.substr(span.begin, span.end - span.begin), locale);
    if (!sum) {
        return sum.error();
    }
    if (!evaluate(sum.value())) {
        return AmountRefusal{std::string(notASum)};
    }
    reading.expression = std::move(sum.value());
    return reading;
}

} // namespace zorpa::core
