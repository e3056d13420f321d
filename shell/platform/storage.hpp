#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zorpa::platform {

// A persistent key-value store of texts whose reads and writes complete at once.
class Storage {
  public:
    virtual ~Storage() = default;
    // The text stored under `key`, or nothing when there is none or it cannot be read.
    virtual std::optional<std::string> get(std::string_view key) = 0;
    // Replaces the text under `key`; false when the store refused it.
    virtual bool set(std::string_view key, std::string_view value) = 0;
    // Replaces the text under `key` with what `text` makes. An adapter may make and write it later
    // (the browser's does so right after the next paint) but before the program can go away, and
    // reads see it at once; a later call for the same key replaces one still waiting. This one
    // writes at once.
    virtual void setSoon(std::string_view key, std::function<std::string()> text) {
        set(key, text());
    }
};

// One file per key in `folder` (created when missing), each written atomically, so that an end of
// the program at any moment leaves the old text or the new one, never a torn one. Keys are
// limited to letters, digits, "-" and "_"; any other key is refused. Native builds only.
std::unique_ptr<Storage> makeFileStorage(std::filesystem::path folder);
// The one item `key` in `file`, written the same way; copies of it kept aside under
// "KEY-unreadable-..." go beside it as "FILE.unreadable-..."; other keys are refused.
std::unique_ptr<Storage> makeItemFileStorage(std::filesystem::path file, std::string key);

// Items in memory only, for a session that keeps nothing.
std::unique_ptr<Storage> makeMemoryStorage();

} // namespace zorpa::platform
