#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zorpa::core {

// Milliseconds since the epoch of an ISO 8601 time in the form JavaScript's Date reads:
// "YYYY-MM-DD" (UTC midnight) or "YYYY-MM-DDTHH:MM[:SS[.fraction]]" followed by "Z" or an offset
// "+HH:MM"/"-HH:MM". A time without a zone would depend on the host's zone and does not read.
std::optional<std::int64_t> parseIsoTime(std::string_view text);

} // namespace zorpa::core
