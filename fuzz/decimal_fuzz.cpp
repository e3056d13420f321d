#include "core/decimal.hpp"
#include "fuzz/require.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using zorpa::core::Decimal;
using zorpa::fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::optional<Decimal> value = Decimal::fromText(text);
    if (!value) {
        return 0;
    }
    // The grammar allows any exponent; plain text of 1e999999 is a megabyte, so stay near the
    // magnitudes the program meets.
    if (value->exponent() > 4000 || value->exponent() < -4000) {
        return 0;
    }
    const std::string plain = value->toFixed();
    const std::optional<Decimal> reread = Decimal::fromText(plain);
    require(reread && reread->eq(*value) && reread->toFixed() == plain);
    require(value->isZero() == (plain == "0"));

    const int dp = static_cast<int>(size % 9);
    const Decimal rounded = value->round(dp);
    require(rounded.round(dp).eq(rounded));
    const std::string fixed = value->toFixed(dp);
    const std::optional<Decimal> fixedValue = Decimal::fromText(fixed);
    require(fixedValue && fixedValue->eq(rounded));

    const std::optional<Decimal> third = value->div(Decimal(3));
    require(third.has_value());
    if (value->isZero()) {
        require(!Decimal(1).div(*value).has_value());
    } else {
        const std::optional<Decimal> one = value->div(*value);
        require(one && one->toFixed() == "1");
        require(Decimal(1).div(*value).has_value());
    }
    return 0;
}
