#include "shell/platform/storage.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zorpa::platform {
namespace {

class FileStorageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() /
            ("zorpa-storage-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(FileStorageTest, KeepsTextsAcrossInstancesAndReplacesThemWhole) {
    EXPECT_FALSE(makeFileStorage(folder)->get("zorpa")) << "nothing stored yet";
    ASSERT_TRUE(makeFileStorage(folder)->set("zorpa", std::string(100000, 'a')));
    ASSERT_TRUE(makeFileStorage(folder)->set("zorpa", "{\"state\":{}}"));
    EXPECT_EQ(makeFileStorage(folder)->get("zorpa"), "{\"state\":{}}");
    // Only the item's own file remains: no temporary file is left behind.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 1u);
}

TEST_F(FileStorageTest, KeysThatCouldNameOtherFilesAreRefused) {
    auto storage = makeFileStorage(folder / "inner");
    using namespace std::string_view_literals;
    for (std::string_view key :
         {"../escape"sv, "a/b"sv, ""sv, ".hidden"sv, "x\\y"sv, "nul\0byte"sv, "zorpa review"sv}) {
        SCOPED_TRACE(std::string(key));
        EXPECT_FALSE(storage->set(key, "x"));
        EXPECT_FALSE(storage->get(key));
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "escape.json"));
    EXPECT_TRUE(storage->set("zorpa-review_2", "ok"));
}

TEST_F(FileStorageTest, ItemFileHoldsExactlyItsOneKey) {
    const auto file = folder / "state.json";
    auto storage = makeItemFileStorage(file, "zorpa");
    EXPECT_FALSE(storage->set("other", "x"));
    ASSERT_TRUE(storage->set("zorpa", "text"));
    std::ifstream in(file);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, "text");
}

TEST_F(FileStorageTest, UnwritableFolderIsARefusedWrite) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "blocker") << "a file where a folder should be";
    EXPECT_FALSE(makeFileStorage(folder / "blocker")->set("zorpa", "x"));
}

} // namespace
} // namespace zorpa::platform
