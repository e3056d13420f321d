#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace zorpa::platform {

// Writes the texts handed to it into one file, whole and atomically, in order, on a thread of its
// own, so that the caller never waits for the disk. Only the newest text waiting is written: it
// replaces every one before it. The file's folder is made where it is missing.
class LatestFileWriter {
  public:
    explicit LatestFileWriter(std::filesystem::path file);
    // Writes what is waiting, then ends the thread.
    ~LatestFileWriter();
    LatestFileWriter(const LatestFileWriter &) = delete;
    LatestFileWriter &operator=(const LatestFileWriter &) = delete;

    void write(std::string text);
    // Waits until every text handed over so far has reached the file (or failed to).
    void flush();
    // The last write's error, or none when it succeeded.
    std::optional<std::string> lastError() const;

  private:
    void loop();

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::string> pending_;
    std::uint64_t queued_ = 0;
    std::uint64_t written_ = 0;
    std::optional<std::string> error_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace zorpa::platform
