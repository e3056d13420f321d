#pragma once

#include "shell/platform/shared/memory_storage.hpp"

#include <string>
#include <vector>

namespace zorpa::fakes {

// The in-memory storage; every write is also kept in order so tests can see each one.
class MemoryStorage : public platform::MemoryStorage {
  public:
    bool set(std::string_view key, std::string_view value) override {
        if (refuseWrites)
            return false;
        writes.emplace_back(value);
        return platform::MemoryStorage::set(key, value);
    }

    std::vector<std::string> writes;
    bool refuseWrites = false;
};

} // namespace zorpa::fakes
