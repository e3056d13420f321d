#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zorpa::core {

// Milliseconds since the epoch of an ISO 8601 date-time in the form JavaScript dates read:
// YYYY[-MM[-DD]] or ±YYYYYY..., then optionally THH:mm[:ss[.fraction]] and Z, ±HH:mm, ±HHmm or ±HH.
// A text without an offset is read as UTC, as the documents' dates are. None for anything else, for
// a date that does not exist and for an instant beyond ±8.64e15 ms.
std::optional<std::int64_t> instantMillis(std::string_view text);

} // namespace zorpa::core
