#pragma once

#include <functional>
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

} // namespace zorpa::platform
