#include "shell/platform/native/stored_items.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace zorpa::platform {
namespace {

// Sets an environment variable for one case and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char *name, const char *value) : name_(name) {
        if (const char *old = std::getenv(name))
            old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

  private:
    const char *name_;
    std::optional<std::string> old_;
};

// The window writes and the search provider reads the same file, where GLib names the folder.
TEST(StoredItemsFile, FollowsTheDataFolderGLibNames) {
    struct Case {
        const char *dataHome;
        const char *home;
        const char *file;
    };
    const Case cases[] = {
        {"/data", "/home/u", "/data/com.brenlow.zorpa/storage.json"},
        {"", "/home/u", "/home/u/.local/share/com.brenlow.zorpa/storage.json"},
        {nullptr, "/home/u", "/home/u/.local/share/com.brenlow.zorpa/storage.json"},
    };
    for (const Case &c : cases) {
        ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(storageFileOf(appIdentifier), c.file) << (c.dataHome ? c.dataHome : "(unset)");
    }
}

} // namespace
} // namespace zorpa::platform
