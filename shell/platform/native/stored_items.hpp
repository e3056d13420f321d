#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace zorpa::platform {

// The program's name to the system (its .desktop file, its data folder, its search provider).
inline constexpr const char *appIdentifier = "com.brenlow.zorpa";

// The interface's stored texts in one JSON object; the window writes it, the search provider
// only reads it.
inline constexpr std::size_t maxStoredBytes = 8 << 20; // keys and values together
// The file holds the items with JSON's escapes; it is never written, nor read, beyond this.
inline constexpr std::size_t maxStoredFileBytes = 2 * maxStoredBytes;

// storage.json in the user's data folder of the program named by `identifier`: the folder GLib
// names, $XDG_DATA_HOME where set, else ~/.local/share.
std::filesystem::path storageFileOf(const std::string &identifier);

// A store file read, and nothing written or moved: a missing file holds no items; one that does
// not read, or is too large to read, is `unreadable` (why, in a few words); items that are not
// text are left out one by one and counted.
struct StoredItems {
    std::map<std::string, std::string> items;
    std::size_t bytes = 0; // keys and values together
    std::optional<std::string> unreadable;
    std::size_t leftOut = 0;
};
StoredItems readStoredItems(const std::filesystem::path &file);

} // namespace zorpa::platform
