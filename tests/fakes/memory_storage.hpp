#pragma once

#include "shell/platform/storage.hpp"

#include <map>
#include <string>
#include <vector>

namespace zorpa::fakes {

// Storage in a map; every write is also kept in order so tests can see each one.
class MemoryStorage : public platform::Storage {
  public:
    std::optional<std::string> get(std::string_view key) override {
        auto it = items.find(std::string(key));
        if (it == items.end())
            return std::nullopt;
        return it->second;
    }
    bool set(std::string_view key, std::string_view value) override {
        if (refuseWrites)
            return false;
        items[std::string(key)] = std::string(value);
        writes.emplace_back(value);
        return true;
    }

    std::map<std::string, std::string> items;
    std::vector<std::string> writes;
    bool refuseWrites = false;
};

} // namespace zorpa::fakes
