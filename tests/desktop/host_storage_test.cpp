#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/platform/atomic_file.hpp"
#include "shell/desktop/host_storage.hpp"

namespace zorpa::desktop {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class HostStorageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(ZORPA_TEST_DATA_DIR) / "host_storage" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        file_ = dir_ / "data" / "storage.json";
    }
    fs::path dir_;
    fs::path file_;
};

TEST_F(HostStorageTest, AStartWithoutAFileHasNoItems) {
    HostStorage storage(file_);
    EXPECT_EQ(storage.get("zorpa"), std::nullopt);
    EXPECT_EQ(storage.itemsJson(), "{}");
    EXPECT_FALSE(storage.loadError().has_value());
}

TEST_F(HostStorageTest, ChangesAreInTheFileForTheNextStart) {
    {
        HostStorage storage(file_);
        ASSERT_EQ(storage.set("zorpa", R"({"state":{"expression":"12+3"},"version":1})"),
                  std::nullopt);
        ASSERT_EQ(storage.set("other", "x"), std::nullopt);
        storage.remove("other");
        storage.flush();
        EXPECT_FALSE(storage.lastWriteError().has_value());
    }
    HostStorage again(file_);
    EXPECT_EQ(again.get("zorpa"), R"({"state":{"expression":"12+3"},"version":1})");
    EXPECT_EQ(again.get("other"), std::nullopt);
}

TEST_F(HostStorageTest, TheFileHoldsTheLastOfManyQuickWrites) {
    HostStorage storage(file_);
    for (int i = 0; i <= 500; ++i) {
        ASSERT_EQ(storage.set("zorpa", std::to_string(i)), std::nullopt);
    }
    storage.flush();
    nlohmann::json stored = nlohmann::json::parse(read(file_), nullptr, false);
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored, (nlohmann::json{{"zorpa", "500"}}));
    // Only the stored file is left: no temporary file lingers beside it.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(file_.parent_path())) {
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(HostStorageTest, TextsOfAnyContentComeBackUnchanged) {
    const std::string tricky = "\"quotes\" \\ </script> \u2028 ü € 🙂 \n\t end";
    {
        HostStorage storage(file_);
        ASSERT_EQ(storage.set("k\"ey", tricky), std::nullopt);
        // Handed to the page inside a script, the items are plain ASCII.
        std::string items = storage.itemsJson();
        for (unsigned char c : items) {
            EXPECT_LT(c, 0x80);
        }
    }
    HostStorage again(file_);
    EXPECT_EQ(again.get("k\"ey"), tricky);
}

TEST_F(HostStorageTest, AnUnreadableFileIsMovedAsideNotOverwritten) {
    fs::create_directories(file_.parent_path());
    for (const std::string &content :
         {std::string("{not json"), std::string(R"({"a":1})"), std::string(R"(["a"])")}) {
        SCOPED_TRACE(content);
        std::ofstream(file_, std::ios::binary | std::ios::trunc) << content;
        HostStorage storage(file_);
        EXPECT_TRUE(storage.loadError().has_value());
        EXPECT_EQ(storage.itemsJson(), "{}");
        fs::path aside = file_;
        aside += ".unreadable";
        EXPECT_EQ(read(aside), content);
        EXPECT_FALSE(fs::exists(file_));
    }
}

TEST_F(HostStorageTest, TemporariesLeftByAnAbruptEndAreRemovedAtTheStart) {
    fs::create_directories(file_.parent_path());
    const fs::path leftover = file_.parent_path() / ".storage.json.q1W2e3";
    std::ofstream(leftover) << R"({"zorpa":"half of a wri)";
    std::ofstream(file_) << R"({"zorpa":"kept"})";
    HostStorage storage(file_);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(storage.get("zorpa"), "kept");
}

TEST_F(HostStorageTest, RefusesToGrowBeyondItsLimit) {
    HostStorage storage(file_);
    ASSERT_EQ(storage.set("big", std::string(HostStorage::kMaxBytes - 3, 'x')), std::nullopt);
    EXPECT_TRUE(storage.set("more", "x").has_value());
    EXPECT_EQ(storage.get("more"), std::nullopt);
    // Replacing an item counts its new size only.
    EXPECT_EQ(storage.set("big", std::string(HostStorage::kMaxBytes - 3, 'y')), std::nullopt);
}

TEST_F(HostStorageTest, AnAtomicWriteReplacesTheWholeFile) {
    fs::create_directories(dir_);
    fs::path file = dir_ / "f.txt";
    ASSERT_EQ(platform::writeFileAtomically(file, "a long first text"), std::nullopt);
    ASSERT_EQ(platform::writeFileAtomically(file, "short"), std::nullopt);
    EXPECT_EQ(read(file), "short");
    EXPECT_TRUE(platform::writeFileAtomically(dir_ / "missing" / "f.txt", "x").has_value());
}

} // namespace
} // namespace zorpa::desktop
