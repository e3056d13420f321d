#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zorpa::platform {

// Replaces the file's content so that after any end of the program it holds either the old
// text or the new one: a temporary file beside it is written, synced and renamed over it.
// The file gets `mode` (readable by its owner alone unless told). Returns the error, or none on
// success.
std::optional<std::string> writeFileAtomically(const std::filesystem::path &file,
                                               std::string_view text, unsigned mode = 0600);

// Removes the temporary files of writeFileAtomically for `file` that an abrupt end left behind.
// A writer holds a lock on its temporary file until it is renamed, so one being written by a
// running process is left alone.
void removeAbandonedTemporaries(const std::filesystem::path &file);

} // namespace zorpa::platform
