#include "core/expression.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace zorpa::core {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

ExpressionError fail(std::string message) {
    return ExpressionError{std::move(message)};
}

// Length of the valid UTF-8 sequence starting at text[0], or 0 when it is not one.
std::size_t utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte(i) & 0x3Fu);
    }
    const bool overlong =
        (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (overlong || surrogate || codePoint > 0x10FFFF) {
        return 0;
    }
    return length;
}

std::string hexByte(unsigned char value) {
    static constexpr char digits[] = "0123456789ABCDEF";
    return {'\\', 'x', digits[value >> 4], digits[value & 0x0Fu]};
}

// The character at the start of text as a message shows it: itself when printable, else as
// "\xHH" so that the message stays readable and valid UTF-8.
std::string describeCharacter(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text.front());
    if (lead >= 0x20 && lead < 0x7F) {
        return std::string(1, text.front());
    }
    if (lead < 0x80) {
        return hexByte(lead);
    }
    if (const std::size_t sequence = utf8SequenceLength(text); sequence > 0) {
        return std::string(text.substr(0, sequence));
    }
    return hexByte(lead);
}

// A token that points into the expression instead of owning its text, for the evaluator.
struct Lexeme {
    TokenKind kind;
    char op = 0;                // the operator of an op token
    std::string_view text = {}; // the number of a num token
};

// Splits the expression into lexemes; the error names the first character outside the alphabet.
std::optional<ExpressionError> lex(std::string_view expression, std::vector<Lexeme> &lexemes) {
    lexemes.reserve(expression.size() + 8);
    std::size_t i = 0;
    while (i < expression.size()) {
        const char c = expression[i];
        if (c == ' ') {
            ++i;
        } else if (isDigit(c) || c == '.') {
            const std::size_t start = i;
            while (i < expression.size() && (isDigit(expression[i]) || expression[i] == '.')) {
                ++i;
            }
            lexemes.push_back({TokenKind::num, 0, expression.substr(start, i - start)});
        } else if (c == '+' || c == '-' || c == '*' || c == '/') {
            lexemes.push_back({TokenKind::op, c});
            ++i;
        } else if (c == '%') {
            lexemes.push_back({TokenKind::pct});
            ++i;
        } else if (c == '(') {
            lexemes.push_back({TokenKind::lp});
            ++i;
        } else if (c == ')') {
            lexemes.push_back({TokenKind::rp});
            ++i;
        } else {
            return fail("Unexpected \"" + describeCharacter(expression.substr(i)) + "\"");
        }
    }
    return std::nullopt;
}

struct Operand {
    Decimal value;
    bool percent = false;
};

using Step = Result<Operand, ExpressionError>;

// Recursive descent over the tokens; every bracket and sign deepens the nesting by one.
class Parser {
  public:
    explicit Parser(const std::vector<Lexeme> &tokens) : tokens_(tokens) {}

    Result<Decimal, ExpressionError> run() {
        if (tokens_.empty()) {
            return Decimal();
        }
        Step sum = readSum();
        if (!sum) {
            return sum.error();
        }
        if (position_ < tokens_.size()) {
            return fail("Unexpected input");
        }
        return std::move(sum.value().value);
    }

  private:
    bool nextIsOperator(char a, char b) const {
        if (position_ >= tokens_.size())
            return false;
        const Lexeme &token = tokens_[position_];
        return token.kind == TokenKind::op && (token.op == a || token.op == b);
    }

    Step readSum() {
        Step first = readProduct();
        if (!first || !nextIsOperator('+', '-')) {
            return first;
        }
        Decimal left = std::move(first.value().value);
        while (nextIsOperator('+', '-')) {
            const bool minus = tokens_[position_++].op == '-';
            Step right = readProduct();
            if (!right) {
                return right;
            }
            const Operand &operand = right.value();
            // b% after "+" or "-" is b percent of everything to its left.
            const Decimal amount = operand.percent ? left.times(operand.value) : operand.value;
            left = minus ? left.minus(amount) : left.plus(amount);
        }
        return Operand{left, false};
    }

    Step readProduct() {
        Step first = readSignedFactor();
        if (!first || !nextIsOperator('*', '/')) {
            return first;
        }
        Decimal left = std::move(first.value().value);
        while (nextIsOperator('*', '/')) {
            const bool divide = tokens_[position_++].op == '/';
            Step right = readSignedFactor();
            if (!right) {
                return right;
            }
            const Decimal &value = right.value().value;
            if (!divide) {
                left = left.times(value);
                continue;
            }
            std::optional<Decimal> quotient = value.isZero() ? std::nullopt : left.div(value);
            if (!quotient) {
                return fail("Division by zero");
            }
            left = std::move(*quotient);
        }
        return Operand{left, false};
    }

    Step readSignedFactor() {
        if (nextIsOperator('+', '-')) {
            const bool minus = tokens_[position_++].op == '-';
            if (!enter()) {
                return fail("Too deeply nested");
            }
            Step inner = readSignedFactor();
            leave();
            if (!inner || !minus) {
                return inner;
            }
            Operand &operand = inner.value();
            return Operand{operand.value.neg(), operand.percent};
        }
        Step primary = readPrimary();
        if (!primary) {
            return primary;
        }
        Operand operand = std::move(primary.value());
        while (position_ < tokens_.size() && tokens_[position_].kind == TokenKind::pct) {
            ++position_;
            std::optional<Decimal> hundredth = operand.value.div(Decimal(100));
            if (!hundredth) {
                return fail("Division by zero");
            }
            operand = Operand{std::move(*hundredth), true};
        }
        return operand;
    }

    Step readPrimary() {
        if (position_ >= tokens_.size()) {
            return fail("Unexpected end");
        }
        const Lexeme &token = tokens_[position_++];
        if (token.kind == TokenKind::num) {
            std::optional<Decimal> number = Decimal::fromText(token.text);
            if (!number) {
                return fail("Bad number \"" + std::string(token.text) + "\"");
            }
            return Operand{std::move(*number), false};
        }
        if (token.kind != TokenKind::lp) {
            return fail("Unexpected end");
        }
        if (!enter()) {
            return fail("Too deeply nested");
        }
        Step sum = readSum();
        leave();
        if (!sum) {
            return sum;
        }
        if (position_ >= tokens_.size() || tokens_[position_].kind != TokenKind::rp) {
            return fail("Missing )");
        }
        ++position_;
        return Operand{std::move(sum.value().value), false};
    }

    bool enter() { return ++nesting_ <= maxNesting; }
    void leave() { --nesting_; }

    const std::vector<Lexeme> &tokens_;
    std::size_t position_ = 0;
    int nesting_ = 0;
};

} // namespace

Result<std::vector<Token>, ExpressionError> tokenize(std::string_view expression) {
    std::vector<Lexeme> lexemes;
    if (auto error = lex(expression, lexemes)) {
        return *error;
    }
    std::vector<Token> tokens;
    tokens.reserve(lexemes.size());
    for (const Lexeme &lexeme : lexemes) {
        std::string text =
            lexeme.kind == TokenKind::op ? std::string(1, lexeme.op) : std::string(lexeme.text);
        tokens.push_back({lexeme.kind, std::move(text)});
    }
    return tokens;
}

namespace {

// Evaluates the expression as if `closing` more ")" followed it.
Result<Decimal, ExpressionError> evaluateClosed(std::string_view expression, std::size_t closing) {
    if (expression.size() + closing > maxEvaluatedLength) {
        return fail("Expression too long");
    }
    std::vector<Lexeme> lexemes;
    if (auto error = lex(expression, lexemes)) {
        return *error;
    }
    lexemes.insert(lexemes.end(), closing, Lexeme{TokenKind::rp});
    return Parser(lexemes).run();
}

} // namespace

Result<Decimal, ExpressionError> evaluate(std::string_view expression) {
    return evaluateClosed(expression, 0);
}

std::optional<Decimal> evaluateLenient(std::string_view expression) {
    std::string_view trimmed = expression;
    while (!trimmed.empty()) {
        const char last = trimmed.back();
        if (last != '+' && last != '-' && last != '*' && last != '/' && last != '(') {
            break;
        }
        trimmed.remove_suffix(1);
    }
    const int depth = bracketDepth(trimmed);
    if (depth > maxNesting) {
        return std::nullopt; // that many brackets are open at the end, deeper than evaluate goes
    }
    auto result = evaluateClosed(trimmed, depth > 0 ? static_cast<std::size_t>(depth) : 0);
    if (!result) {
        return std::nullopt;
    }
    return std::move(result.value());
}

int bracketDepth(std::string_view expression) {
    std::int64_t depth = 0;
    for (const char c : expression) {
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    }
    return static_cast<int>(std::clamp<std::int64_t>(depth, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

bool isCompound(std::string_view expression) {
    for (std::size_t i = 0; i < expression.size(); ++i) {
        const char c = expression[i];
        if (c == '+' || c == '*' || c == '/' || c == '%' || c == '(' || c == ')' ||
            (c == '-' && i > 0)) {
            return true;
        }
    }
    return false;
}

} // namespace zorpa::core
