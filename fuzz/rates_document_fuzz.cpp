#include "core/rates_fetch.hpp"
#include "core/rates_validation.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace zorpa::core;

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

// A body from any rate source, in any form: whatever is adopted is a valid feed document whose
// text reads back to the same table.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const RatesResult result = readRatesDocument(text);
    if (!result) {
        require(!result.error().message.empty());
        return 0;
    }
    require(isValidRates(result.value().document()));
    auto again = RatesSnapshot::parse(result.value().toJson());
    require(again.has_value() && again->rates() == result.value().rates());
    return 0;
}
