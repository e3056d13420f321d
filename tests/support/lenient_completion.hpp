#pragma once

#include "core/expression.hpp"

#include <string>
#include <string_view>

namespace zorpa::testing {

// What the lenient evaluator takes an expression for: trailing operators and "(" dropped, open
// brackets closed. Its strict evaluation tells why a lenient one has no value.
inline std::string lenientCompletion(std::string_view expression) {
    const std::string_view trimmed = core::trimTrailingOperators(expression);
    const int depth = core::bracketDepth(trimmed);
    return std::string(trimmed) + std::string(depth > 0 ? static_cast<std::size_t>(depth) : 0, ')');
}

} // namespace zorpa::testing
