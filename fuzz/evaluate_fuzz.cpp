#include "core/expression.hpp"
#include "core/utf8.hpp"
#include "fuzz/require.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace zorpa::core;
using zorpa::fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const auto strict = evaluate(text);
    const std::optional<Decimal> lenient = evaluateLenient(text);
    if (!strict) {
        require(!strict.error().message.empty() && isValidUtf8(strict.error().message));
        return 0;
    }
    if (trimTrailingOperators(text) == text && bracketDepth(text) == 0) {
        require(lenient && lenient->toFixed() == strict.value().toFixed());
    }
    return 0;
}
