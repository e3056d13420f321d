#include "core/apply_key.hpp"
#include "core/expression.hpp"
#include "fuzz/require.hpp"
#include "tests/support/lenient_completion.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace zorpa::core;
using zorpa::fuzzing::require;

// One key identifier per line, applied in order from the empty expression.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string_view keys(reinterpret_cast<const char *>(data), size);
    std::string expression;
    while (!keys.empty()) {
        const std::size_t end = keys.find('\n');
        const std::string_view key = keys.substr(0, end);
        keys = end == std::string_view::npos ? std::string_view() : keys.substr(end + 1);

        expression = applyKey(expression, key);
        require(expression.size() <= maxExpressionLength + 2);
        require(bracketDepth(expression) >= 0);
        if (!evaluateLenient(expression)) {
            // Typing leaves division by zero as the only way to have no value.
            const auto strict = evaluate(zorpa::testing::lenientCompletion(expression));
            require(!strict && strict.error().message == "Division by zero");
        }
    }
    return 0;
}
