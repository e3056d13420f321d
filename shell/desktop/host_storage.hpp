#pragma once

#include "shell/platform/native/latest_file_writer.hpp"
#include "shell/platform/native/stored_items.hpp"
#include "shell/platform/native/unique_fd.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zorpa::desktop {

using platform::readStoredItems;
using platform::storageFileOf;
using platform::StoredItems;

// The interface's stored texts, kept by the host in one file: every change is written whole and
// atomically, in order, on a writer thread, so an abrupt end loses nothing that was handed over
// some milliseconds before it. The file has one writer: the store that holds the lock file
// beside it (lockName); a store that finds it held reads the file and writes nothing.
class HostStorage {
  public:
    static constexpr const char *lockName = ".storage.lock";

    // Items from the file; a missing file is an empty store, and so is one that cannot be read or
    // is larger than maxFileBytes, which is moved aside (see loadError) rather than overwritten.
    // An item that is not text is left out alone, after a copy of the file is kept aside. Copies
    // aside are named FILE.unreadable-TIME (UTC, as 20261219T074512345Z) and never overwritten.
    explicit HostStorage(std::filesystem::path file);
    HostStorage(const HostStorage &) = delete;
    HostStorage &operator=(const HostStorage &) = delete;

    std::optional<std::string> get(std::string_view key) const;

    // Changes an item and queues the write; refuses (returns the error) a key or value that is not
    // valid UTF-8, and a change that would grow the items beyond maxBytes or the file beyond
    // maxFileBytes.
    std::optional<std::string> set(const std::string &key, const std::string &value);
    void remove(const std::string &key);

    // Waits until every change made so far has reached the file.
    void flush();

    // The items as one JSON object in ASCII text, as the page receives them at its start.
    std::string itemsJson() const;

    const std::optional<std::string> &loadError() const { return loadError_; }
    // Why this store writes nothing (another program holds the lock), for standard error; none
    // while it is the file's writer.
    const std::optional<std::string> &heldElsewhere() const { return heldElsewhere_; }
    std::optional<std::string> lastWriteError() const;

    // Every item is handed to each page at its start, so the store stays small.
    static constexpr std::size_t maxBytes = platform::maxStoredBytes;
    static constexpr std::size_t maxFileBytes = platform::maxStoredFileBytes;

  private:
    void load();
    void write(std::string text);

    std::filesystem::path file_;
    // Held as long as the store, and let go after the writer's last write.
    platform::UniqueFd lock_;
    std::optional<std::string> heldElsewhere_;
    std::map<std::string, std::string> items_;
    std::size_t bytes_ = 0;
    std::optional<std::string> loadError_;
    // Last, so that it writes what is waiting before the rest goes.
    platform::LatestFileWriter writer_;
};

} // namespace zorpa::desktop
