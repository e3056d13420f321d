#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorpa::core {

// Milliseconds since the epoch of an ISO 8601 date-time in the form JavaScript dates read:
// YYYY[-MM[-DD]] or ±YYYYYY..., then optionally THH:mm[:ss[.fraction]] and Z, ±HH:mm, ±HHmm or ±HH.
// A text without an offset is read as UTC, as the documents' dates are. None for anything else, for
// a date that does not exist and for an instant beyond ±8.64e15 ms.
std::optional<std::int64_t> instantMillis(std::string_view text);

// An instant as a compact UTC text that sorts by time and fits in a file name, for example
// 20261219T074512345Z; instants beyond ±8.64e15 ms are taken at that limit.
std::string compactUtc(std::int64_t ms);

// The instant as the documents write it, "2026-10-31T00:02:31.000Z"; none outside the years 0 to
// 9999, which that form cannot hold.
std::optional<std::string> isoInstantText(std::int64_t millis);

} // namespace zorpa::core
