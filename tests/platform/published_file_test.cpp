#include "shell/platform/native/published_file.hpp"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zorpa::platform {
namespace {

class PublishFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("zorpa-published-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    void write(const std::filesystem::path &path, const std::string &text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::filesystem::path folder_;
};

std::string outcome(const Result<std::optional<std::string>, std::string> &result) {
    if (!result)
        return "error " + result.error();
    return result.value() ? "text " + *result.value() : "absent";
}

TEST_F(PublishFolder, ReadsOnlyARegularFileAndNeverWaitsOnAFifo) {
    write(folder_ / "feed.json", "{}");
    std::filesystem::create_symlink(folder_ / "feed.json", folder_ / "link.json");
    ASSERT_EQ(::mkfifo((folder_ / "fifo.json").c_str(), 0644), 0);
    std::filesystem::create_directory(folder_ / "folder.json");
    write(folder_ / "big.json", std::string(11, 'x'));
    struct Case {
        const char *name;
        std::string expected;
    };
    const std::string at = folder_.string() + "/";
    const std::vector<Case> cases = {
        {"feed.json", "text {}"},
        {"missing.json", "absent"},
        {"link.json", "error " + at + "link.json is a symbolic link, not a regular file"},
        {"fifo.json", "error " + at + "fifo.json is a FIFO, not a regular file"},
        {"folder.json", "error " + at + "folder.json is a folder, not a regular file"},
        {"big.json", "error " + at + "big.json holds more than 10 bytes"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(outcome(readRegularFile(folder_ / c.name, 10)), c.expected) << c.name;
}

TEST_F(PublishFolder, TheLockExcludesOthersUntilItGoes) {
    const std::filesystem::path lockFile = folder_ / ".feed.json.lock";
    auto other = [&] { return ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC); };
    {
        auto lock = lockBeside(folder_ / "feed.json");
        ASSERT_TRUE(lock.ok()) << lock.error();
        UniqueFd fd(other());
        ASSERT_TRUE(fd);
        EXPECT_NE(::flock(fd.get(), LOCK_EX | LOCK_NB), 0);
    }
    UniqueFd fd(other());
    EXPECT_EQ(::flock(fd.get(), LOCK_EX | LOCK_NB), 0);
}

TEST_F(PublishFolder, ALinkInThePlaceOfTheLockFileIsRefusedAndItsTargetLeftAlone) {
    write(folder_ / "target", "kept");
    std::filesystem::create_symlink(folder_ / "target", folder_ / ".feed.json.lock");
    auto lock = lockBeside(folder_ / "feed.json");
    ASSERT_FALSE(lock.ok());
    EXPECT_EQ(lock.error(),
              (folder_ / ".feed.json.lock").string() + " is a symbolic link, not a regular file");
    std::ifstream in(folder_ / "target");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
}

} // namespace
} // namespace zorpa::platform
