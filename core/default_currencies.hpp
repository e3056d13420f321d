#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorpa::core {

// Regions whose currency is the euro.
inline constexpr std::array<std::string_view, 27> euroRegions = {
    "AT", "BE", "BG", "CY", "DE", "EE", "ES", "FI", "FR", "GR", "HR", "IE", "IT", "LT",
    "LU", "LV", "MT", "NL", "PT", "SI", "SK", "AD", "MC", "SM", "VA", "ME", "XK"};

// Regions whose currency the table of rates would not find first.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 4> regionCurrencyTable =
    {{{"CN", "CNY"}, {"CL", "CLP"}, {"SL", "SLE"}, {"ZW", "ZWG"}}};

// What follows the region's currency in a new user's list, in this order.
inline constexpr std::array<std::string_view, 4> fallbackCodes = {"USD", "EUR", "GBP", "JPY"};

// The currency of the tag's region (likely region when it names none), searched in the rate
// table's own order; none when the tag does not read or no offered code fits. Without a tag, the
// host's preferred language.
std::optional<std::string> localeCurrency(std::span<const std::string> codes,
                                          std::optional<std::string_view> tag = std::nullopt);

// Four distinct codes: the locale's currency, then the fallback codes.
std::vector<std::string> defaultCurrencies(std::span<const std::string> codes,
                                           std::optional<std::string_view> tag = std::nullopt);

} // namespace zorpa::core
