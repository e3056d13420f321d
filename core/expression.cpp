#include "core/expression.hpp"

#include "core/utf8.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <utility>

namespace zorpa::core {

namespace {

ExpressionError fail(std::string message) {
    return ExpressionError{std::move(message)};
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

// The evaluator's token kinds: one per operator, and an end marker after the last token so
// that looking ahead needs no bounds check.
enum class Kind : std::uint8_t { num, plus, minus, times, divide, pct, lp, rp, end };

// A token that points into the expression instead of owning its text. Trivially
// constructible, so that a buffer of them costs nothing until it is written.
struct Lexeme {
    Kind kind;
    std::size_t size; // a num token's text: size characters from start
    const char *start;

    std::string_view text() const { return {start, size}; }
};

// The lexemes of one expression: inside the object for the lengths that typing gives, on the
// heap beyond, so that an evaluation allocates nothing.
class Lexemes {
  public:
    // Room for `capacity` lexemes and the end marker.
    explicit Lexemes(std::size_t capacity) {
        if (capacity + 1 > inlineCapacity) {
            heap_.resize(capacity + 1);
            data_ = heap_.data();
        }
    }
    Lexemes(const Lexemes &) = delete;
    Lexemes &operator=(const Lexemes &) = delete;

    Lexeme *data() { return data_; }
    void setSize(std::size_t size) { size_ = size; }
    // The lexemes without the end marker.
    const Lexeme *begin() const { return data_; }
    const Lexeme *end() const { return data_ + size_; }

  private:
    static constexpr std::size_t inlineCapacity = 256;
    Lexeme inline_[inlineCapacity];
    std::vector<Lexeme> heap_;
    Lexeme *data_ = inline_;
    std::size_t size_ = 0;
};

// What each character of the alphabet starts; `other` is outside it.
enum class CharClass : std::uint8_t {
    other,
    number,
    space,
    plus,
    minus,
    times,
    divide,
    pct,
    lp,
    rp
};

constexpr std::array<CharClass, 256> charClasses = [] {
    std::array<CharClass, 256> classes{};
    for (char c = '0'; c <= '9'; ++c) {
        classes[static_cast<unsigned char>(c)] = CharClass::number;
    }
    classes['.'] = CharClass::number;
    classes[' '] = CharClass::space;
    classes['+'] = CharClass::plus;
    classes['-'] = CharClass::minus;
    classes['*'] = CharClass::times;
    classes['/'] = CharClass::divide;
    classes['%'] = CharClass::pct;
    classes['('] = CharClass::lp;
    classes[')'] = CharClass::rp;
    return classes;
}();

CharClass classOf(char c) {
    return charClasses[static_cast<unsigned char>(c)];
}

// Appends the expression's lexemes; with closeBrackets, then a ")" for every bracket left open,
// and returns how many; then the end marker. The error names the first character outside the
// alphabet.
Result<std::size_t, ExpressionError> lex(std::string_view expression, bool closeBrackets,
                                         Lexemes &lexemes) {
    // A local cursor, so that the compiler keeps it in a register.
    Lexeme *out = lexemes.data();
    // Only a number's lexeme has a text to write.
    auto emit = [&out](Kind kind) { (out++)->kind = kind; };
    std::int64_t depth = 0;
    const char *const begin = expression.data();
    const char *const end = begin + expression.size();
    for (const char *p = begin; p != end; ++p) {
        switch (classOf(*p)) {
        case CharClass::number: {
            const char *const start = p;
            while (p + 1 != end && classOf(p[1]) == CharClass::number) {
                ++p;
            }
            *out++ = Lexeme{Kind::num, static_cast<std::size_t>(p + 1 - start), start};
            break;
        }
        case CharClass::space:
            break;
        case CharClass::plus:
            emit(Kind::plus);
            break;
        case CharClass::minus:
            emit(Kind::minus);
            break;
        case CharClass::times:
            emit(Kind::times);
            break;
        case CharClass::divide:
            emit(Kind::divide);
            break;
        case CharClass::pct:
            emit(Kind::pct);
            break;
        case CharClass::lp:
            emit(Kind::lp);
            ++depth;
            break;
        case CharClass::rp:
            emit(Kind::rp);
            --depth;
            break;
        case CharClass::other:
            return fail("Unexpected \"" +
                        describeCharacter(expression.substr(static_cast<std::size_t>(p - begin))) +
                        "\"");
        }
    }
    const std::size_t closing = closeBrackets && depth > 0 ? static_cast<std::size_t>(depth) : 0;
    for (std::size_t i = 0; i < closing; ++i) {
        emit(Kind::rp);
    }
    lexemes.setSize(static_cast<std::size_t>(out - lexemes.data()));
    emit(Kind::end);
    return closing;
}

struct Operand {
    Decimal value;
    bool percent = false;
};

// Recursive descent over the lexemes; every bracket and sign deepens the nesting by one. Each
// read leaves its operand in `out`, updated in place, and returns false once an error is
// recorded, so that no operand is copied on the way up.
class Parser {
  public:
    explicit Parser(const Lexemes &tokens) : next_(tokens.begin()) {}

    Result<Decimal, ExpressionError> run() {
        if (nextIs(Kind::end)) {
            return Decimal();
        }
        Operand sum;
        if (!readSum(sum)) {
            return fail(std::move(error_));
        }
        if (!nextIs(Kind::end)) {
            return fail("Unexpected input");
        }
        return std::move(sum.value);
    }

  private:
    bool nextIs(Kind kind) const { return next_->kind == kind; }
    bool nextIsEither(Kind a, Kind b) const { return next_->kind == a || next_->kind == b; }

    // A sum of products. The first product builds up in `out` itself and each later one in
    // `product`; a product's first factor is read in place and each later one into `factor`,
    // so that no operand is moved.
    bool readSum(Operand &out) {
        Operand product;
        Operand factor;
        Operand *target = &out;
        bool minus = false; // the operator before the product in `product`
        for (;;) {
            if (!readSignedFactor(*target)) {
                return false;
            }
            while (nextIsEither(Kind::times, Kind::divide)) {
                const bool divide = (next_++)->kind == Kind::divide;
                if (!readSignedFactor(factor)) {
                    return false;
                }
                if (!applyProduct(*target, divide, factor)) {
                    return false;
                }
            }
            if (target == &product) {
                // b% after "+" or "-" is b percent of everything to its left.
                if (product.percent) {
                    product.value = out.value.times(product.value);
                }
                out.value = minus ? out.value.minus(product.value) : out.value.plus(product.value);
                out.percent = false;
            }
            if (!nextIsEither(Kind::plus, Kind::minus)) {
                return true;
            }
            minus = (next_++)->kind == Kind::minus;
            target = &product;
        }
    }

    // left * right or left / right into left, which loses its percent mark.
    bool applyProduct(Operand &left, bool divide, const Operand &right) {
        left.percent = false;
        if (!divide) {
            left.value = left.value.times(right.value);
            return true;
        }
        std::optional<Decimal> quotient =
            right.value.isZero() ? std::nullopt : left.value.div(right.value);
        if (!quotient) {
            return setError("Division by zero");
        }
        left.value = std::move(*quotient);
        return true;
    }

    // Signs, a primary and its percents. Each sign nests one level deeper until the factor is
    // read; the percents apply before the signs, which keep the mark.
    bool readSignedFactor(Operand &out) {
        int signs = 0;
        bool negate = false;
        for (; nextIsEither(Kind::plus, Kind::minus); ++signs) {
            negate = negate != ((next_++)->kind == Kind::minus);
            if (!enter()) {
                return setError("Too deeply nested");
            }
        }
        if (!readPrimary(out)) {
            return false;
        }
        static const Decimal hundred(100);
        for (; nextIs(Kind::pct); ++next_) {
            std::optional<Decimal> hundredth = out.value.div(hundred);
            if (!hundredth) {
                return setError("Division by zero");
            }
            out.value = std::move(*hundredth);
            out.percent = true;
        }
        if (negate) {
            out.value = out.value.neg();
        }
        nesting_ -= signs;
        return true;
    }

    bool readPrimary(Operand &out) {
        if (nextIs(Kind::end)) {
            return setError("Unexpected end");
        }
        const Lexeme &token = *next_++;
        if (token.kind == Kind::num) {
            std::optional<Decimal> number = Decimal::fromText(token.text());
            if (!number) {
                return setError("Bad number \"" + std::string(token.text()) + "\"");
            }
            out.value = std::move(*number);
            out.percent = false;
            return true;
        }
        if (token.kind != Kind::lp) {
            return setError("Unexpected end");
        }
        if (!enter()) {
            return setError("Too deeply nested");
        }
        const bool read = readSum(out);
        leave();
        if (!read) {
            return false;
        }
        if (!nextIs(Kind::rp)) {
            return setError("Missing )");
        }
        ++next_;
        out.percent = false;
        return true;
    }

    bool setError(std::string message) {
        error_ = std::move(message);
        return false;
    }

    bool enter() { return ++nesting_ <= maxNesting; }
    void leave() { --nesting_; }

    const Lexeme *next_;
    int nesting_ = 0;
    std::string error_;
};

// The token the text of a lexeme gives.
Token tokenOf(const Lexeme &lexeme) {
    switch (lexeme.kind) {
    case Kind::num:
        return {TokenKind::num, std::string(lexeme.text())};
    case Kind::plus:
        return {TokenKind::op, "+"};
    case Kind::minus:
        return {TokenKind::op, "-"};
    case Kind::times:
        return {TokenKind::op, "*"};
    case Kind::divide:
        return {TokenKind::op, "/"};
    case Kind::pct:
        return {TokenKind::pct, ""};
    case Kind::lp:
        return {TokenKind::lp, ""};
    case Kind::rp:
    case Kind::end:
        break;
    }
    return {TokenKind::rp, ""};
}

} // namespace

Result<std::vector<Token>, ExpressionError> tokenize(std::string_view expression) {
    Lexemes lexemes(expression.size());
    if (auto lexed = lex(expression, false, lexemes); !lexed) {
        return lexed.error();
    }
    std::vector<Token> tokens;
    tokens.reserve(static_cast<std::size_t>(lexemes.end() - lexemes.begin()));
    for (const Lexeme &lexeme : lexemes) {
        tokens.push_back(tokenOf(lexeme));
    }
    return tokens;
}

namespace {

// Evaluates the expression; with closeBrackets, as if a ")" followed for every bracket left open.
Result<Decimal, ExpressionError> evaluateText(std::string_view expression, bool closeBrackets) {
    if (expression.size() > maxEvaluatedLength) {
        return fail("Expression too long");
    }
    // Every "(" may need a closing ")".
    Lexemes lexemes(closeBrackets ? 2 * expression.size() : expression.size());
    const auto closing = lex(expression, closeBrackets, lexemes);
    if (!closing) {
        return closing.error();
    }
    if (closing.value() > static_cast<std::size_t>(maxNesting)) {
        return fail("Too deeply nested"); // that many brackets are open at the end
    }
    if (expression.size() + closing.value() > maxEvaluatedLength) {
        return fail("Expression too long");
    }
    return Parser(lexemes).run();
}

} // namespace

Result<Decimal, ExpressionError> evaluate(std::string_view expression) {
    return evaluateText(expression, false);
}

std::optional<Decimal> evaluateLenient(std::string_view expression) {
    auto result = evaluateText(trimTrailingOperators(expression), true);
    if (!result) {
        return std::nullopt;
    }
    return std::move(result.value());
}

std::string_view trimTrailingOperators(std::string_view expression) {
    const std::size_t end = expression.find_last_not_of("+-*/(");
    return expression.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

int bracketDepth(std::string_view expression) {
    std::int64_t depth = 0;
    for (const char c : expression) {
        depth += static_cast<int>(c == '(') - static_cast<int>(c == ')');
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
