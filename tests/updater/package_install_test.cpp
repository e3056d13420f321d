#include "shell/updater/package_install.hpp"
#include "updater_test_support.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zorpa::updater {
namespace {

using namespace testing;
using Kind = Entry::Kind;

std::span<const std::byte> bytesOf(const std::string &text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

const std::string oldProgram = "#!/bin/sh\necho zorpa 0.2.0\n";
const std::string newProgram = "#!/bin/sh\necho zorpa 0.3.0\n";

// An installed program with a data folder beside it, in a scratch folder.
class InstalledProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        writeFile(app() / "zorpa", oldProgram, fs::perms(0755));
        writeFile(app() / "share" / "rates.json", "{}");
        writeFile(dir_.path() / "neighbour", "not ours");
    }
    fs::path app() const { return dir_.path() / "app"; }
    InstallLocation location() const { return {app() / "zorpa", "zorpa"}; }

    TempDir dir_;
};

TEST_F(InstalledProgram, ReplacesTheProgramAndItsDataAndKeepsOtherFiles) {
    writeFile(app() / "user-notes.txt", "kept");
    std::string package = makeTar({
        {"./", "", 0755, Kind::directory},
        {"./zorpa", newProgram, 0755},
        {"./share/", "", 0755, Kind::directory},
        {"./share/rates.json", R"({"base":"USD"})"},
        {"./share/flags/de.svg", "<svg/>"},
        {"LICENSE", "text"},
    });
    auto installed = installPackage(bytesOf(package), location());
    ASSERT_TRUE(installed.ok()) << installed.error().message;

    EXPECT_EQ(readFile(app() / "zorpa"), newProgram);
    EXPECT_EQ(fs::status(app() / "zorpa").permissions() & fs::perms::owner_exec,
              fs::perms::owner_exec);
    EXPECT_EQ(readFile(app() / "share" / "rates.json"), R"({"base":"USD"})");
    EXPECT_EQ(readFile(app() / "share" / "flags" / "de.svg"), "<svg/>");
    EXPECT_EQ(readFile(app() / "LICENSE"), "text");
    EXPECT_EQ(fs::status(app() / "LICENSE").permissions(), fs::perms(0644));
    EXPECT_EQ(readFile(app() / "user-notes.txt"), "kept");
    EXPECT_EQ(readFile(dir_.path() / "neighbour"), "not ours");
    for (const auto &entry : fs::directory_iterator(app()))
        EXPECT_NE(entry.path().filename().string().rfind(stagingPrefix, 0), 0u)
            << "staging left behind: " << entry.path();
}

TEST_F(InstalledProgram, KeepsTheInstalledNameWhenItDiffersFromThePackaged) {
    fs::rename(app() / "zorpa", app() / "zorpa-desktop");
    auto installed = installPackage(bytesOf(makeTar({{"zorpa", newProgram, 0755}})),
                                    {app() / "zorpa-desktop", "zorpa"});
    ASSERT_TRUE(installed.ok()) << installed.error().message;
    EXPECT_EQ(readFile(app() / "zorpa-desktop"), newProgram);
    EXPECT_FALSE(fs::exists(app() / "zorpa"));
}

TEST_F(InstalledProgram, ClearsStagingLeftByAnInterruptedInstall) {
    writeFile(app() / (std::string(stagingPrefix) + "AbC123") / "zorpa", "half");
    auto installed = installPackage(bytesOf(makeTar({{"zorpa", newProgram, 0755}})), location());
    ASSERT_TRUE(installed.ok()) << installed.error().message;
    EXPECT_FALSE(fs::exists(app() / (std::string(stagingPrefix) + "AbC123")));
}

TEST_F(InstalledProgram, KeepsARunningProgramsFileIntact) {
    // An open descriptor stands for the running process: it must still read the old program.
    int running = ::open((app() / "zorpa").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(running, 0);
    auto installed = installPackage(bytesOf(makeTar({{"zorpa", newProgram, 0755}})), location());
    ASSERT_TRUE(installed.ok()) << installed.error().message;
    std::string seen(oldProgram.size(), '\0');
    EXPECT_EQ(::pread(running, seen.data(), seen.size(), 0),
              static_cast<ssize_t>(oldProgram.size()));
    ::close(running);
    EXPECT_EQ(seen, oldProgram);
    EXPECT_EQ(readFile(app() / "zorpa"), newProgram);
}

struct RefusedCase {
    std::string name;
    std::string package;
};

TEST_F(InstalledProgram, RefusesUnsafeOrIncompletePackagesWithoutATrace) {
    const Entry program{"zorpa", newProgram, 0755};
    std::string good = makeTar({program});
    std::string big(4096, 'x');
    const std::vector<RefusedCase> cases = {
        {"absolute path", makeTar({program, {"/tmp/zorpa-escaped", "x"}})},
        {"parent component", makeTar({program, {"share/../../escaped", "x"}})},
        {"leading parent", makeTar({program, {"../escaped", "x"}})},
        {"symlink out", makeTar({program, {"share/etc", "", 0777, Kind::symlink, "/etc"}})},
        {"symlink inside", makeTar({program, {"zorpa-link", "", 0777, Kind::symlink, "zorpa"}})},
        {"hard link", makeTar({program, {"other", "", 0644, Kind::hardlink, "zorpa"}})},
        {"device", makeTar({program, {"null", "", 0666, Kind::characterDevice}})},
        {"fifo", makeTar({program, {"pipe", "", 0644, Kind::fifo}})},
        {"no program", makeTar({{"share/rates.json", "{}"}})},
        {"program is a directory", makeTar({{"zorpa/", "", 0755, Kind::directory}})},
        {"program twice", makeTar({program, program})},
        {"file under a file", makeTar({program, {"zorpa/inner", "x"}})},
        {"staging name", makeTar({program, {std::string(stagingPrefix) + "x", "x"}})},
        {"plain tar", makeTar({program}, false)},
        {"truncated", good.substr(0, good.size() / 2)},
        // libarchive gives no error text for a cut gzip trailer.
        {"trailer cut", good.substr(0, good.size() - 4)},
        {"trailer missing", good.substr(0, good.size() - 8)},
        {"garbled", std::string(good).replace(good.size() / 2, 8, "garbage!")},
        {"not an archive", "hello"},
        {"empty", ""},
        {"too large unpacked", makeTar({program, {"share/big", big}})},
    };
    auto before = snapshot(dir_.path());
    for (const RefusedCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto installed = installPackage(bytesOf(c.package), location(), {4000, 100});
        EXPECT_FALSE(installed.ok());
        EXPECT_EQ(snapshot(dir_.path()), before);
        EXPECT_FALSE(fs::exists("/tmp/zorpa-escaped"));
    }
}

TEST_F(InstalledProgram, RefusesTooManyEntries) {
    std::vector<Entry> entries = {{"zorpa", newProgram, 0755}};
    for (int i = 0; i < 20; ++i)
        entries.push_back({"share/file" + std::to_string(i), "x"});
    auto before = snapshot(dir_.path());
    EXPECT_FALSE(installPackage(bytesOf(makeTar(entries)), location(), {1 << 20, 10}).ok());
    EXPECT_EQ(snapshot(dir_.path()), before);
}

TEST_F(InstalledProgram, RefusesAMissingOrRelativeProgramPath) {
    std::string package = makeTar({{"zorpa", newProgram, 0755}});
    auto before = snapshot(dir_.path());
    EXPECT_FALSE(installPackage(bytesOf(package), {app() / "absent", "zorpa"}).ok());
    EXPECT_FALSE(installPackage(bytesOf(package), {"app/zorpa", "zorpa"}).ok());
    EXPECT_FALSE(installPackage(bytesOf(package), {app() / "share", "zorpa"}).ok());
    EXPECT_EQ(snapshot(dir_.path()), before);
}

} // namespace
} // namespace zorpa::updater
