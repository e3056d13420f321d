#pragma once

#include "core/rates_fetch.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorpa::core {

// How far ahead of the publisher's clock a date may be: a source that dates its rates by its own
// day may be a few hours ahead, and a date further on would hold back every later document.
inline constexpr std::int64_t maxAheadMillis = 86'400'000;

// Why rates dated `updatedAt` must not be published at `nowMillis`: the date is not a date-time, or
// it is more than maxAheadMillis ahead. None when they may.
std::optional<std::string> dateRefusal(const std::string &updatedAt, std::int64_t nowMillis);

// A document with only its codes of three capital ASCII letters, and the codes it left out in the
// order they were listed. A document that lists only such codes comes back whole.
struct CurrencyCodesOnly {
    RatesSnapshot document;
    std::vector<std::string> dropped;
};
Result<CurrencyCodesOnly, RatesFailure> withCurrencyCodesOnly(const RatesSnapshot &document);

// Why the feed must not carry `text`, read as the program reads the feed: beyond documentLimits,
// failing isValidRates, a code that is not three capital letters, or a date refused by
// dateRefusal. None when the text may be published.
std::optional<std::string> feedRefusal(std::string_view text, std::int64_t nowMillis);

} // namespace zorpa::core
