#include "shell/desktop/embedded_assets.hpp"
#include "shell/desktop/updater_facility.hpp"
#include "tests/updater/updater_test_support.hpp"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <gtest/gtest.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zorpa::desktop {
namespace {

using namespace updater::testing;

const std::string installedProgram = "#!/bin/sh\necho zorpa 0.2.0\n";
const std::string releasedProgram = "#!/bin/sh\necho zorpa 0.3.0\n";

// Tasks the facility hands to the main thread, run by the test on its own thread.
class MainThreadQueue {
  public:
    void post(UpdaterFacility::Task task) {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        ready_.notify_one();
    }
    // Waits for the next task and runs it here; false when none came.
    bool runNext() {
        std::unique_lock lock(mutex_);
        if (!ready_.wait_for(lock, std::chrono::seconds(30), [&] { return !tasks_.empty(); }))
            return false;
        UpdaterFacility::Task task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        task();
        return true;
    }

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<UpdaterFacility::Task> tasks_;
};

// The configuration this program is built with.
ShellConfig shellConfig() {
    return buildShellConfig(compiledBuildSettings(), AssetTable(embeddedAssets())).value();
}

struct Answer {
    int count = 0;
    std::optional<CallResult> result;
    std::thread::id thread;
};

// The facility against a loopback HTTPS server, with keys made by minisign and a scratch
// installed program; the restart is recorded instead of done.
class UpdaterOverHttps : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        suite = std::make_unique<TempDir>();
        fs::create_directories(suite->path() / "www");
        certificate = makeCertificate(suite->path());
        keys = makeKeyPair(suite->path(), "release");
        server = std::make_unique<HttpsServer>(suite->path() / "www", certificate);
    }
    static void TearDownTestSuite() {
        server.reset();
        suite.reset();
    }

    void SetUp() override {
        ASSERT_TRUE(server->ready()) << "the loopback HTTPS server did not start";
        name_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        writeFile(app() / "zorpa", installedProgram, fs::perms(0755));
        UpdaterFacility::Hooks hooks;
        hooks.toMainThread = [this](UpdaterFacility::Task task) {
            mainThread_.post(std::move(task));
        };
        hooks.inBackground = [](UpdaterFacility::Task task) {
            std::thread(std::move(task)).detach();
        };
        hooks.settings = [this](const ShellConfig &shell) {
            updater::UpdaterConfig config = updater::testing::configOf(
                *server, name_, keys, certificate, app() / "zorpa", std::chrono::seconds(10));
            config.currentVersion = shell.identity.version;
            return Result<updater::UpdaterConfig, std::string>(config);
        };
        hooks.beforeRestart = [this] { events_.push_back("flush"); };
        hooks.restart = [this](const updater::UpdaterConfig &config) {
            events_.push_back("restart " + config.installed.executable.string());
            return updater::UpdateError{"not in a test"};
        };
        facility_ = std::make_shared<UpdaterFacility>(std::move(hooks));
        facility_->configure(shellConfig());
    }

    fs::path app() const { return scratch_.path() / "app"; }

    // Publishes version `version` of the program, signed for `signedVersion`.
    void publish(const std::string &version, const std::string &signedVersion) {
        const fs::path dir = suite->path() / "www" / name_ / "downloads" / "zorpa";
        const std::string file = "zorpa-" + version + ".tar.gz";
        writeFile(dir / file, makeTar({{"zorpa", releasedProgram, 0755}}));
        const std::string signature =
            sign(keys, dir / file, "timestamp:1700000000\tversion:" + signedVersion);
        nlohmann::json manifest = {
            {"version", version},
            {"notes", "Faster start"},
            {"pub_date", "2025-06-01T12:00:00Z"},
            {"platforms",
             {{"linux-x86_64",
               {{"url", server->https("/" + name_ + "/downloads/zorpa/" + file)},
                {"signature", toBase64(signature)}}}}}};
        writeFile(dir / "latest.json", manifest.dump());
    }

    // Calls a command; answers given later come on the test's thread through the queue.
    Answer &call(const std::string &command, nlohmann::json args = nlohmann::json::object()) {
        answers_.emplace_back();
        Answer &answer = answers_.back();
        facility_->call(command, args, [&answer](CallResult result) {
            ++answer.count;
            answer.result.emplace(std::move(result));
            answer.thread = std::this_thread::get_id();
        });
        return answer;
    }
    // Runs the facility's main-thread work until `answer` has come.
    void await(const Answer &answer) {
        while (answer.count == 0)
            ASSERT_TRUE(mainThread_.runNext()) << "no answer came";
    }

    static inline std::unique_ptr<TempDir> suite;
    static inline Certificate certificate;
    static inline KeyPair keys;
    static inline std::unique_ptr<HttpsServer> server;

    TempDir scratch_;
    std::string name_;
    MainThreadQueue mainThread_;
    std::shared_ptr<UpdaterFacility> facility_;
    std::vector<std::string> events_;
    std::deque<Answer> answers_;
};

TEST_F(UpdaterOverHttps, ChecksDownloadsInstallsAndRestartsWithAnswersOnTheMainThread) {
    publish("0.3.0", "0.3.0");
    Answer &checked = call("check");
    EXPECT_EQ(checked.count, 0) << "the check runs in the background";
    await(checked);
    ASSERT_TRUE(checked.result->ok()) << checked.result->error();
    const nlohmann::json record = checked.result->value();
    EXPECT_EQ(checked.thread, std::this_thread::get_id());
    EXPECT_EQ(record["version"], "0.3.0");
    EXPECT_EQ(record["currentVersion"], "0.2.0");
    EXPECT_EQ(record["body"], "Faster start");
    ASSERT_TRUE(record["handle"].is_number_integer());

    Answer &downloaded = call("download", {{"update", record["handle"]}});
    await(downloaded);
    ASSERT_TRUE(downloaded.result->ok()) << downloaded.result->error();
    const nlohmann::json bytes = downloaded.result->value()["bytes"];
    ASSERT_TRUE(bytes.is_number_integer()) << "the page gets a handle, never the bytes";
    EXPECT_EQ(readFile(app() / "zorpa"), installedProgram);

    Answer &installed = call("install", {{"update", record["handle"]}, {"bytes", bytes}});
    await(installed);
    ASSERT_TRUE(installed.result->ok()) << installed.result->error();
    EXPECT_EQ(readFile(app() / "zorpa"), releasedProgram);
    EXPECT_EQ(events_,
              (std::vector<std::string>{"flush", "restart " + (app() / "zorpa").string()}));
    EXPECT_EQ(installed.result->value(), (nlohmann::json{{"restartError", "not in a test"}}));

    // The installed package is spent.
    Answer &again = call("install", {{"update", record["handle"]}, {"bytes", bytes}});
    ASSERT_EQ(again.count, 1);
    EXPECT_FALSE(again.result->ok());
}

TEST_F(UpdaterOverHttps, OffersNothingForTheRunningVersion) {
    publish("0.2.0", "0.2.0");
    Answer &checked = call("check");
    await(checked);
    ASSERT_TRUE(checked.result->ok()) << checked.result->error();
    EXPECT_TRUE(checked.result->value().is_null());
}

TEST_F(UpdaterOverHttps, APackageSignedForAnotherVersionIsRefusedAndNothingInstalled) {
    publish("0.3.0", "0.4.0");
    Answer &checked = call("check");
    await(checked);
    ASSERT_TRUE(checked.result->ok()) << checked.result->error();
    Answer &downloaded = call("download", {{"update", checked.result->value()["handle"]}});
    await(downloaded);
    EXPECT_FALSE(downloaded.result->ok());
    EXPECT_EQ(readFile(app() / "zorpa"), installedProgram);
    EXPECT_TRUE(events_.empty());
}

TEST_F(UpdaterOverHttps, CallsNamingNoKnownReleaseOrPackageAreRefusedAtOnce) {
    publish("0.3.0", "0.3.0");
    Answer &checked = call("check");
    await(checked);
    ASSERT_TRUE(checked.result->ok()) << checked.result->error();
    const nlohmann::json handle = checked.result->value()["handle"];
    Answer &downloaded = call("download", {{"update", handle}});
    await(downloaded);
    ASSERT_TRUE(downloaded.result->ok()) << downloaded.result->error();
    const nlohmann::json bytes = downloaded.result->value()["bytes"];

    const std::vector<std::pair<std::string, nlohmann::json>> cases{
        {"download", nlohmann::json::object()},
        {"download", {{"update", "1"}}},
        {"download", {{"update", handle.get<long>() + 100}}},
        {"install", {{"update", handle}}},
        {"install", {{"update", handle}, {"bytes", handle}}},
        {"install", {{"update", bytes}, {"bytes", bytes}}},
        {"downloadAndInstall", {{"update", bytes}}},
        {"uninstall", nlohmann::json::object()},
    };
    for (const auto &[command, args] : cases) {
        SCOPED_TRACE(command + " " + args.dump());
        Answer &answer = call(command, args);
        ASSERT_EQ(answer.count, 1);
        EXPECT_FALSE(answer.result->ok());
    }
    EXPECT_EQ(readFile(app() / "zorpa"), installedProgram);
    EXPECT_TRUE(events_.empty());
}

TEST(UpdaterFacilitySettings, AFacilityWithoutSettingsSaysWhy) {
    UpdaterFacility::Hooks hooks;
    hooks.settings = [](const ShellConfig &) {
        return Result<updater::UpdaterConfig, std::string>(std::string("no executable"));
    };
    auto facility = std::make_shared<UpdaterFacility>(std::move(hooks));
    facility->configure(shellConfig());
    std::optional<CallResult> answer;
    facility->call("check", nlohmann::json::object(), [&](CallResult r) { answer.emplace(r); });
    ASSERT_TRUE(answer && !answer->ok());
    EXPECT_EQ(answer->error(), "updates are not available: no executable");
}

} // namespace
} // namespace zorpa::desktop
