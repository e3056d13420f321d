#include "core/apply_key.hpp"

#include "core/expression.hpp"

#include <algorithm>

namespace zorpa::core {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isOperator(char c) {
    return c == '+' || c == '-' || c == '*' || c == '/';
}
bool isOperatorKey(std::string_view key) {
    return key.size() == 1 && isOperator(key.front());
}

// A digit, ".", ")" or "%" at the end: something an operator can follow.
bool endsWithOperand(std::string_view expression) {
    if (expression.empty()) {
        return false;
    }
    const char last = expression.back();
    return isDigit(last) || last == '.' || last == ')' || last == '%';
}

bool endsWithCloser(std::string_view expression) {
    return !expression.empty() && (expression.back() == ')' || expression.back() == '%');
}

// The run of digits and points at the very end.
std::string_view trailingNumber(std::string_view expression) {
    std::size_t start = expression.size();
    while (start > 0 && (isDigit(expression[start - 1]) || expression[start - 1] == '.')) {
        --start;
    }
    return expression.substr(start);
}

std::string appended(std::string_view expression, std::string_view tail) {
    std::string result;
    result.reserve(expression.size() + tail.size());
    result.append(expression);
    result.append(tail);
    return result;
}

std::string pressDigit(std::string_view expression, char digit) {
    if (endsWithCloser(expression)) {
        return appended(expression, std::string{'*', digit});
    }
    const std::string_view number = trailingNumber(expression);
    if (number == "0") {
        return appended(expression.substr(0, expression.size() - 1), {&digit, 1});
    }
    const auto digits =
        static_cast<std::size_t>(std::count_if(number.begin(), number.end(), isDigit));
    if (digits >= maxNumberDigits) {
        return std::string(expression);
    }
    return appended(expression, {&digit, 1});
}

std::string pressPoint(std::string_view expression) {
    if (endsWithCloser(expression)) {
        return appended(expression, "*0.");
    }
    const std::string_view number = trailingNumber(expression);
    if (number.find('.') != std::string_view::npos) {
        return std::string(expression);
    }
    return appended(expression, number.empty() ? "0." : ".");
}

std::string pressPercent(std::string_view expression) {
    if (endsWithOperand(expression) && expression.back() != '%') {
        return appended(expression, "%");
    }
    return std::string(expression);
}

std::string pressOpen(std::string_view expression) {
    return appended(expression, endsWithOperand(expression) ? "*(" : "(");
}

std::string pressClose(std::string_view expression) {
    if (bracketDepth(expression) > 0 && endsWithOperand(expression)) {
        return appended(expression, ")");
    }
    return std::string(expression);
}

std::string pressBrackets(std::string_view expression) {
    if (bracketDepth(expression) > 0 && endsWithOperand(expression)) {
        return appended(expression, ")");
    }
    return pressOpen(expression);
}

std::string pressOperator(std::string_view expression, char op) {
    if (expression.empty() || expression.back() == '(') {
        return op == '-' ? appended(expression, "-") : std::string(expression);
    }
    if (isOperator(expression.back())) {
        const std::string_view before = expression.substr(0, expression.size() - 1);
        // A leading sign stays: replacing it would start the sum with "*" or "/".
        if (before.empty() || before.back() == '(') {
            return std::string(expression);
        }
        return appended(before, {&op, 1});
    }
    return appended(expression, {&op, 1});
}

} // namespace

bool isEditingKey(std::string_view key) {
    return std::find(editingKeys.begin(), editingKeys.end(), key) != editingKeys.end();
}

std::string applyKey(std::string_view expression, std::string_view key) {
    if (key == "clear") {
        return {};
    }
    if (key == "back") {
        return std::string(expression.substr(0, expression.empty() ? 0 : expression.size() - 1));
    }
    if (expression.size() >= maxExpressionLength) {
        return std::string(expression);
    }
    if (key.size() == 1 && isDigit(key.front())) {
        return pressDigit(expression, key.front());
    }
    if (key == ".") {
        return pressPoint(expression);
    }
    if (key == "%") {
        return pressPercent(expression);
    }
    if (key == "(") {
        return pressOpen(expression);
    }
    if (key == ")") {
        return pressClose(expression);
    }
    if (key == "()") {
        return pressBrackets(expression);
    }
    if (isOperatorKey(key)) {
        return pressOperator(expression, key.front());
    }
    return std::string(expression);
}

} // namespace zorpa::core
