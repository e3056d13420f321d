#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace zorpa::desktop {

// The file that keeps the interface's stored texts: storage.json in the user's data folder of
// the program named by its identifier.
std::filesystem::path storageFileOf(const std::string &identifier);

// A store file read whole, and nothing written or moved: a missing file holds no items, and one
// that cannot be read is `unreadable`.
struct StoredItems {
    std::map<std::string, std::string> items;
    std::size_t bytes = 0; // keys and values together
    bool unreadable = false;
};
StoredItems readStoredItems(const std::filesystem::path &file);

// The interface's stored texts, kept by the host in one file: every change is written whole and
// atomically, in order, on a writer thread, so an abrupt end loses nothing that was handed over
// some milliseconds before it.
class HostStorage {
  public:
    // Items from the file; a missing file is an empty store, and so is one that cannot be read,
    // which is moved aside (see loadError) rather than overwritten.
    explicit HostStorage(std::filesystem::path file);
    ~HostStorage();
    HostStorage(const HostStorage &) = delete;
    HostStorage &operator=(const HostStorage &) = delete;

    std::optional<std::string> get(std::string_view key) const;

    // Changes an item and queues the write; refuses (returns the error) when the store would
    // grow beyond kMaxBytes.
    std::optional<std::string> set(const std::string &key, const std::string &value);
    void remove(const std::string &key);

    // Waits until every change made so far has reached the file.
    void flush();

    // The items as one JSON object in ASCII text, as the page receives them at its start.
    std::string itemsJson() const;

    const std::optional<std::string> &loadError() const { return loadError_; }
    std::optional<std::string> lastWriteError() const;

    // Every item is handed to each page at its start, so the store stays small.
    static constexpr std::size_t kMaxBytes = 8 << 20;

  private:
    void queueWrite();
    void writerLoop();

    std::filesystem::path file_;
    std::map<std::string, std::string> items_;
    std::size_t bytes_ = 0;
    std::optional<std::string> loadError_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::string> pending_;
    std::uint64_t queued_ = 0;
    std::uint64_t written_ = 0;
    std::optional<std::string> writeError_;
    bool stopping_ = false;
    std::thread writer_;
};

} // namespace zorpa::desktop
