#include "shell/platform/storage.hpp"

#include <map>
#include <string>

namespace zorpa::platform {
namespace {

class MemoryStorage : public Storage {
  public:
    std::optional<std::string> get(std::string_view key) override {
        auto it = items_.find(key);
        if (it == items_.end())
            return std::nullopt;
        return it->second;
    }
    bool set(std::string_view key, std::string_view value) override {
        items_.insert_or_assign(std::string(key), std::string(value));
        return true;
    }

  private:
    std::map<std::string, std::string, std::less<>> items_;
};

} // namespace

std::unique_ptr<Storage> makeMemoryStorage() {
    return std::make_unique<MemoryStorage>();
}

} // namespace zorpa::platform
