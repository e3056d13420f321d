#include "shell/desktop/host_storage.hpp"
#include "shell/platform/native/atomic_file.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

namespace zorpa::desktop {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class StorageFolder : public ::testing::Test {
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

TEST_F(StorageFolder, AStartWithoutAFileHasNoItems) {
    HostStorage storage(file_);
    EXPECT_EQ(storage.get("zorpa"), std::nullopt);
    EXPECT_EQ(storage.itemsJson(), "{}");
    EXPECT_FALSE(storage.loadError().has_value());
}

TEST_F(StorageFolder, ChangesAreInTheFileForTheNextStart) {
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

TEST_F(StorageFolder, TheFileHoldsTheLastOfManyQuickWrites) {
    HostStorage storage(file_);
    for (int i = 0; i <= 500; ++i) {
        ASSERT_EQ(storage.set("zorpa", std::to_string(i)), std::nullopt);
    }
    storage.flush();
    nlohmann::json stored = nlohmann::json::parse(read(file_), nullptr, false);
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored, (nlohmann::json{{"zorpa", "500"}}));
    // Only the stored file and its writer's lock are left: no temporary file lingers beside them.
    std::set<std::string> files;
    for (const auto &entry : fs::directory_iterator(file_.parent_path())) {
        files.insert(entry.path().filename().string());
    }
    EXPECT_EQ(files, (std::set<std::string>{"storage.json", HostStorage::lockName}));
}

TEST_F(StorageFolder, TextsOfAnyContentComeBackUnchanged) {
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

// The copies kept aside beside the file, by name.
std::map<std::string, std::string> copiesAside(const fs::path &file) {
    std::map<std::string, std::string> copies;
    const std::string prefix = file.filename().string() + ".unreadable-";
    for (const auto &entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) {
            copies.emplace(name, read(entry.path()));
        }
    }
    return copies;
}

TEST_F(StorageFolder, AFileThatDoesNotReadIsMovedAsideUnderItsTimeAndNeverOverwritten) {
    fs::create_directories(file_.parent_path());
    const std::vector<std::string> contents{"{not json", R"(["a"])", "{\"zorpa\":\"\xff\"}",
                                            std::string(100'000, '[') + "\"\"",
                                            std::string(HostStorage::maxFileBytes + 1, ' ')};
    std::size_t kept = 0;
    for (const std::string &content : contents) {
        SCOPED_TRACE(content.substr(0, 20));
        std::ofstream(file_, std::ios::binary | std::ios::trunc) << content;
        HostStorage storage(file_);
        EXPECT_TRUE(storage.loadError().has_value());
        EXPECT_EQ(storage.itemsJson(), "{}");
        EXPECT_FALSE(fs::exists(file_));
        // Every damaged file so far is still there, each under a name of its own.
        const auto copies = copiesAside(file_);
        ASSERT_EQ(copies.size(), ++kept);
        EXPECT_EQ(std::count_if(copies.begin(), copies.end(),
                                [&](const auto &copy) { return copy.second == content; }),
                  1);
    }
}

TEST_F(StorageFolder, AnItemThatIsNotTextIsLeftOutAloneAfterACopyIsKeptAside) {
    fs::create_directories(file_.parent_path());
    const std::string content = R"({"zorpa":"{\"state\":{}}","odd":{"x":[1]},"n":2,"other":"y"})";
    std::ofstream(file_, std::ios::binary) << content;
    {
        HostStorage storage(file_);
        ASSERT_TRUE(storage.loadError().has_value());
        EXPECT_NE(storage.loadError()->find("2 items are not text"), std::string::npos);
        EXPECT_EQ(storage.get("zorpa"), R"({"state":{}})");
        EXPECT_EQ(storage.get("other"), "y");
        EXPECT_EQ(storage.get("odd"), std::nullopt);
        EXPECT_EQ(read(file_), content) << "the file stays until the next change";
        ASSERT_EQ(storage.set("other", "z"), std::nullopt);
        storage.flush();
    }
    const auto copies = copiesAside(file_);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies.begin()->second, content);
    HostStorage again(file_);
    EXPECT_FALSE(again.loadError().has_value());
    EXPECT_EQ(again.get("zorpa"), R"({"state":{}})");
    EXPECT_EQ(again.get("other"), "z");
}

TEST_F(StorageFolder, RefusesTextThatIsNotUtf8) {
    HostStorage storage(file_);
    EXPECT_TRUE(storage.set("zorpa", "{\"expr\":\"\xff\"}").has_value());
    EXPECT_TRUE(storage.set("k\xc3", "x").has_value());
    EXPECT_EQ(storage.get("zorpa"), std::nullopt);
    EXPECT_EQ(storage.itemsJson(), "{}");
}

TEST_F(StorageFolder, TemporariesLeftByAnAbruptEndAreRemovedAtTheStart) {
    fs::create_directories(file_.parent_path());
    const fs::path leftover = file_.parent_path() / ".storage.json.q1W2e3";
    std::ofstream(leftover) << R"({"zorpa":"half of a wri)";
    std::ofstream(file_) << R"({"zorpa":"kept"})";
    HostStorage storage(file_);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(storage.get("zorpa"), "kept");
}

// Two stores of one file, as two programs on one data folder: the first holds the lock and
// writes; the second reads what there was and goes on in memory, but writes nothing.
TEST_F(StorageFolder, OfTwoStoresOfOneFileOnlyTheFirstWrites) {
    fs::create_directories(file_.parent_path());
    std::ofstream(file_) << R"({"zorpa":"before"})";
    auto first = std::make_unique<HostStorage>(file_);
    HostStorage second(file_);
    EXPECT_FALSE(first->heldElsewhere().has_value());
    ASSERT_TRUE(second.heldElsewhere().has_value());
    EXPECT_NE(second.heldElsewhere()->find(file_.parent_path().string()), std::string::npos);
    EXPECT_EQ(second.get("zorpa"), "before");

    ASSERT_EQ(second.set("zorpa", "second"), std::nullopt);
    EXPECT_EQ(second.get("zorpa"), "second");
    second.flush();
    EXPECT_EQ(read(file_), R"({"zorpa":"before"})");
    ASSERT_EQ(first->set("zorpa", "first"), std::nullopt);
    first->flush();
    second.remove("zorpa");
    second.flush();
    EXPECT_EQ(read(file_), R"({"zorpa":"first"})");
    EXPECT_EQ(fs::status(file_.parent_path() / HostStorage::lockName).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);

    // The lock goes with its store: the next one writes.
    first.reset();
    HostStorage next(file_);
    EXPECT_FALSE(next.heldElsewhere().has_value());
    ASSERT_EQ(next.set("zorpa", "next"), std::nullopt);
    next.flush();
    EXPECT_EQ(read(file_), R"({"zorpa":"next"})");
}

// Moving a damaged file aside or removing temporaries is the writer's, not a second store's.
TEST_F(StorageFolder, ASecondStoreLeavesADamagedFileAndTemporariesWhereTheyAre) {
    fs::create_directories(file_.parent_path());
    const fs::path leftover = file_.parent_path() / ".storage.json.q1W2e3";
    std::ofstream(leftover) << "half";
    HostStorage first(file_);
    std::ofstream(file_) << "{not json";
    std::ofstream(leftover) << "half";
    HostStorage second(file_);
    EXPECT_TRUE(second.loadError().has_value());
    EXPECT_EQ(second.itemsJson(), "{}");
    EXPECT_EQ(read(file_), "{not json");
    EXPECT_TRUE(fs::exists(leftover));
    EXPECT_TRUE(copiesAside(file_).empty());
}

TEST_F(StorageFolder, RefusesToGrowBeyondItsLimit) {
    HostStorage storage(file_);
    ASSERT_EQ(storage.set("big", std::string(HostStorage::maxBytes - 3, 'x')), std::nullopt);
    EXPECT_TRUE(storage.set("more", "x").has_value());
    EXPECT_EQ(storage.get("more"), std::nullopt);
    // Replacing an item counts its new size only.
    EXPECT_EQ(storage.set("big", std::string(HostStorage::maxBytes - 3, 'y')), std::nullopt);
}

TEST_F(StorageFolder, AnAtomicWriteReplacesTheWholeFile) {
    fs::create_directories(dir_);
    fs::path file = dir_ / "f.txt";
    ASSERT_EQ(platform::writeFileAtomically(file, "a long first text"), std::nullopt);
    ASSERT_EQ(platform::writeFileAtomically(file, "short"), std::nullopt);
    EXPECT_EQ(read(file), "short");
    EXPECT_TRUE(platform::writeFileAtomically(dir_ / "missing" / "f.txt", "x").has_value());
}

} // namespace
} // namespace zorpa::desktop
