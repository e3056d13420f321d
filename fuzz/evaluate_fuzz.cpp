#include "core/expression.hpp"
#include "tests/support/valid_utf8.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace zorpa::core;
using zorpa::testing::isValidUtf8;

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool endsOpen(std::string_view text) {
    return !text.empty() && std::string_view("+-*/(").find(text.back()) != std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const auto strict = evaluate(text);
    const std::optional<Decimal> lenient = evaluateLenient(text);
    if (!strict) {
        require(!strict.error().message.empty() && isValidUtf8(strict.error().message));
        return 0;
    }
    if (!endsOpen(text) && bracketDepth(text) == 0) {
        require(lenient && lenient->toFixed() == strict.value().toFixed());
    }
    return 0;
}
