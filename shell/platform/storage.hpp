#pragma once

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
};

} // namespace zorpa::platform
