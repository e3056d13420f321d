#include "ports/storage.hpp"
#include "shell/platform/native/file_storage.hpp"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace zorpa::platform {
namespace {

class ScratchStorageFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() /
            ("zorpa-storage-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(ScratchStorageFolder, KeepsTextsAcrossInstancesAndReplacesThemWhole) {
    EXPECT_FALSE(makeFileStorage(folder_)->get("zorpa")) << "nothing stored yet";
    ASSERT_TRUE(makeFileStorage(folder_)->set("zorpa", std::string(100000, 'a')));
    ASSERT_TRUE(makeFileStorage(folder_)->set("zorpa", "{\"state\":{}}"));
    EXPECT_EQ(makeFileStorage(folder_)->get("zorpa"), "{\"state\":{}}");
    // Only the item's own file remains: no temporary file is left behind.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(folder_))
        ++files;
    EXPECT_EQ(files, 1u);
}

TEST_F(ScratchStorageFolder, KeysThatCouldNameOtherFilesAreRefused) {
    auto storage = makeFileStorage(folder_ / "inner");
    using namespace std::string_view_literals;
    for (std::string_view key :
         {"../escape"sv, "a/b"sv, ""sv, ".hidden"sv, "x\\y"sv, "nul\0byte"sv, "zorpa review"sv}) {
        SCOPED_TRACE(std::string(key));
        EXPECT_FALSE(storage->set(key, "x"));
        EXPECT_FALSE(storage->get(key));
    }
    EXPECT_FALSE(std::filesystem::exists(folder_ / "escape.json"));
    EXPECT_TRUE(storage->set("zorpa-review_2", "ok"));
}

TEST_F(ScratchStorageFolder, ItemFileHoldsExactlyItsOneKey) {
    const auto file = folder_ / "state.json";
    auto storage = makeItemFileStorage(file, "zorpa");
    EXPECT_FALSE(storage->set("other", "x"));
    ASSERT_TRUE(storage->set("zorpa", "text"));
    std::ifstream in(file);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, "text");
}

// Temporary files of a write an abrupt end cut short go at the first use of the store; one that a
// running writer holds locked stays, and so does every file not named like a temporary of ours.
TEST_F(ScratchStorageFolder, TemporariesLeftByAnAbruptEndAreRemovedAtTheNextStart) {
    struct Case {
        std::string name;
        bool locked;
        bool removed;
    };
    const std::vector<Case> cases = {
        {".state.json.Ab12Cd", false, true},   {".state.json.zzzzzz", false, true},
        {".state.json.Xy34Qr", true, false},   {".state.json.bak", false, false},
        {".state.json.Ab12Cd7", false, false}, {".state.json.Ab-2Cd", false, false},
        {".other.json.Ab12Cd", false, false},  {"state.json.Ab12Cd", false, false},
    };
    std::filesystem::create_directories(folder_);
    std::vector<int> locks;
    for (const Case &c : cases) {
        std::ofstream(folder_ / c.name) << "part of a write";
        if (c.locked) {
            int fd = ::open((folder_ / c.name).c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_EQ(::flock(fd, LOCK_EX), 0);
            locks.push_back(fd);
        }
    }
    std::ofstream(folder_ / "state.json") << "kept";
    std::ofstream(folder_ / ".zorpa.json.Ab12Cd") << "part of a write";

    EXPECT_EQ(makeItemFileStorage(folder_ / "state.json", "zorpa")->get("zorpa"), "kept");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::filesystem::exists(folder_ / c.name), !c.removed);
    }
    EXPECT_TRUE(std::filesystem::exists(folder_ / ".zorpa.json.Ab12Cd")) << "another file's";
    ASSERT_TRUE(makeFileStorage(folder_)->set("zorpa", "x"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / ".zorpa.json.Ab12Cd"));
    for (int fd : locks)
        ::close(fd);
}

TEST_F(ScratchStorageFolder, UnwritableFolderIsARefusedWrite) {
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "blocker") << "a file where a folder should be";
    EXPECT_FALSE(makeFileStorage(folder_ / "blocker")->set("zorpa", "x"));
}

} // namespace
} // namespace zorpa::platform
