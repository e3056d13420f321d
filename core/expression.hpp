#pragma once

#include "core/decimal.hpp"
#include "ports/result.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorpa::core {

enum class TokenKind { num, op, pct, lp, rp };

struct Token {
    TokenKind kind;
    std::string text; // the number as written for num, the operator for op, empty otherwise
    bool operator==(const Token &) const = default;
};

struct ExpressionError {
    std::string message;
    bool operator==(const ExpressionError &) const = default;
};

// Deepest nesting of brackets and signs the evaluator follows; typed expressions stay far below.
constexpr int maxNesting = 256;
// Longest text evaluate reads ("Expression too long" beyond): keeps arithmetic on huge input short.
constexpr std::size_t maxEvaluatedLength = 16384;

Result<std::vector<Token>, ExpressionError> tokenize(std::string_view expression);
// Strict evaluation of a complete expression.
Result<Decimal, ExpressionError> evaluate(std::string_view expression);
// Live value of an unfinished expression: trailing operators and "(" dropped, brackets closed.
std::optional<Decimal> evaluateLenient(std::string_view expression);
// The expression without its trailing run of "+", "-", "*", "/" and "(".
std::string_view trimTrailingOperators(std::string_view expression);
// Count of "(" minus count of ")"; may be negative.
int bracketDepth(std::string_view expression);
// True when the text holds an operator, percent or bracket beyond a leading minus sign.
bool isCompound(std::string_view expression);

} // namespace zorpa::core
