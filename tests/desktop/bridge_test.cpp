#include "shell/desktop/app_info_facility.hpp"
#include "shell/desktop/bridge.hpp"
#include "shell/desktop/clipboard_facility.hpp"
#include "shell/desktop/opener_facility.hpp"
#include "shell/desktop/updater_facility.hpp"
#include "tests/fakes/opener_shell.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorpa::desktop {
namespace {

// Records the calls that reach it and answers with their arguments.
class RecordingFacility : public Facility {
  public:
    explicit RecordingFacility(std::string name) : name_(std::move(name)) {}
    std::string_view name() const override { return name_; }
    void call(std::string_view command, const nlohmann::json &args, Reply reply) override {
        calls.push_back(std::string(command) + " " + args.dump());
        reply(callValue(args));
    }
    std::vector<std::string> calls;

  private:
    std::string name_;
};

using fakes::OpenerShell;

const CallSource mainSource{"main", "zorpa://app"};

struct Answer {
    int count = 0;
    std::optional<CallResult> result;
};

Answer call(const Bridge &bridge, const nlohmann::json &message,
            const CallSource &source = mainSource) {
    Answer answer;
    bridge.handle(source, message, [&](CallResult result) {
        ++answer.count;
        answer.result.emplace(std::move(result));
    });
    return answer;
}

class BridgeWithFacilities : public ::testing::Test {
  protected:
    BridgeWithFacilities() : bridge_(PermissionSet("main", "zorpa://app", interfaceGrants())) {
        bridge_.add(window_);
        bridge_.add(std::make_shared<OpenerFacility>(shell_));
        bridge_.add(std::make_shared<ClipboardFacility>(shell_));
        bridge_.add(std::make_shared<UpdaterFacility>(UpdaterFacility::Hooks{}));
        bridge_.add(std::make_shared<AppInfoFacility>(
            AppIdentity{"Zorpa", "0.2.0", "com.brenlow.zorpa", "", "zorpa", ""}));
    }
    std::shared_ptr<RecordingFacility> window_ = std::make_shared<RecordingFacility>("window");
    OpenerShell shell_;
    Bridge bridge_;
};

TEST_F(BridgeWithFacilities, PassesAnAllowedCallToItsFacilityAndAnswersOnce) {
    Answer answer = call(bridge_, {{"facility", "window"}, {"command", "startDragging"}});
    EXPECT_EQ(answer.count, 1);
    ASSERT_TRUE(answer.result->ok());
    EXPECT_EQ(window_->calls, std::vector<std::string>{"startDragging {}"});
}

TEST_F(BridgeWithFacilities, DeeplyNestedArgumentsAreNeverCopied) {
    nlohmann::json deep = nlohmann::json::array();
    for (int i = 0; i < 100'000; ++i) {
        nlohmann::json outer = nlohmann::json::array();
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    nlohmann::json message = {{"facility", "app"}, {"command", "version"}};
    message["args"] = nlohmann::json::object();
    message["args"]["nested"] = std::move(deep);
    Answer answer = call(bridge_, message);
    ASSERT_EQ(answer.count, 1);
    ASSERT_TRUE(answer.result->ok());
    EXPECT_EQ(answer.result->value(), "0.2.0");
}

TEST_F(BridgeWithFacilities, RefusedCallsNeverReachAFacility) {
    const std::vector<std::pair<nlohmann::json, std::string>> cases{
        {{{"facility", "window"}, {"command", "setTitle"}, {"args", {{"title", "x"}}}},
         "window.setTitle is not allowed"},
        {{{"facility", "process"}, {"command", "exit"}}, "process.exit is not allowed"},
        {{{"facility", "window"}, {"command", 7}}, "a host call names a facility and a command"},
        {{{"command", "startDragging"}}, "a host call names a facility and a command"},
        {nlohmann::json::array({"window", "startDragging"}),
         "a host call names a facility and a command"},
        {"window.startDragging", "a host call names a facility and a command"},
        {{{"facility", "window"}, {"command", "startDragging"}, {"args", "x"}},
         "the arguments of a host call are an object"},
    };
    for (const auto &[message, error] : cases) {
        SCOPED_TRACE(message.dump());
        Answer answer = call(bridge_, message);
        EXPECT_EQ(answer.count, 1);
        ASSERT_FALSE(answer.result->ok());
        EXPECT_EQ(answer.result->error(), error);
    }
    EXPECT_TRUE(window_->calls.empty());
}

TEST_F(BridgeWithFacilities, RefusesCallsFromAnotherOriginOrWindow) {
    for (const CallSource &source :
         {CallSource{"main", "https://evil.example"}, CallSource{"other", "zorpa://app"}}) {
        SCOPED_TRACE(source.windowLabel + " " + source.origin);
        Answer answer =
            call(bridge_, {{"facility", "window"}, {"command", "toggleMaximize"}}, source);
        ASSERT_FALSE(answer.result->ok());
    }
    EXPECT_TRUE(window_->calls.empty());
}

TEST_F(BridgeWithFacilities, OpensOnlyAddressesInTheOpenersScope) {
    const std::vector<std::pair<std::string, bool>> urls{
        {"https://brenlow.com", true},  {"tel:+41441234567", true},   {"file:///etc/passwd", false},
        {"javascript:alert(1)", false}, {"data:text/plain,x", false},
    };
    for (const auto &[url, opens] : urls) {
        SCOPED_TRACE(url);
        Answer answer = call(
            bridge_, {{"facility", "opener"}, {"command", "openUrl"}, {"args", {{"url", url}}}});
        EXPECT_EQ(answer.result->ok(), opens);
    }
    EXPECT_EQ(shell_.opened, (std::vector<std::string>{"https://brenlow.com", "tel:+41441234567"}));
}

TEST_F(BridgeWithFacilities, CopiesPlainTextsToTheSystemClipboardAndRefusesAnythingElse) {
    const std::string tooLong(ClipboardFacility::maxText + 1, '1');
    const std::vector<std::pair<nlohmann::json, std::string>> cases{
        {{{"text", "1234.5"}}, ""},
        {{{"text", "EUR 1,234.50\nUSD 1,337.00"}}, ""},
        {{{"text", ""}}, ""},
        {{{"text", 12}}, "clipboard.writeText takes a text"},
        {nlohmann::json::object(), "clipboard.writeText takes a text"},
        {{{"text", tooLong}}, "clipboard.writeText takes at most 64 KiB"},
    };
    for (const auto &[args, error] : cases) {
        SCOPED_TRACE(args.dump().substr(0, 40));
        Answer answer =
            call(bridge_, {{"facility", "clipboard"}, {"command", "writeText"}, {"args", args}});
        EXPECT_EQ(answer.count, 1);
        EXPECT_EQ(answer.result->ok() ? "" : answer.result->error(), error);
    }
    EXPECT_EQ(shell_.copied,
              (std::vector<std::string>{"1234.5", "EUR 1,234.50\nUSD 1,337.00", ""}));
    Answer read = call(bridge_, {{"facility", "clipboard"}, {"command", "readText"}});
    ASSERT_FALSE(read.result->ok());
    EXPECT_EQ(read.result->error(), "clipboard.readText is not allowed");
}

TEST_F(BridgeWithFacilities, UpdaterCommandsOfAnUnconfiguredUpdaterAnswerThatUpdatesAreNotSetUp) {
    for (const char *command : {"check", "download", "install", "downloadAndInstall"}) {
        SCOPED_TRACE(command);
        Answer answer = call(bridge_, {{"facility", "updater"}, {"command", command}});
        EXPECT_EQ(answer.count, 1);
        ASSERT_FALSE(answer.result->ok());
        EXPECT_EQ(answer.result->error(), "updates are not set up");
    }
}

TEST_F(BridgeWithFacilities, AnAllowedFacilityThatIsNotRegisteredIsReportedMissing) {
    Bridge empty(PermissionSet("main", "zorpa://app", interfaceGrants()));
    Answer answer = call(empty, {{"facility", "process"}, {"command", "restart"}});
    ASSERT_FALSE(answer.result->ok());
    EXPECT_EQ(answer.result->error(), "process is not available");
}

TEST_F(BridgeWithFacilities, AnswersApplicationInformation) {
    Answer version = call(bridge_, {{"facility", "app"}, {"command", "version"}});
    ASSERT_TRUE(version.result->ok());
    EXPECT_EQ(version.result->value(), "0.2.0");
    Answer id = call(bridge_, {{"facility", "app"}, {"command", "identifier"}, {"args", nullptr}});
    ASSERT_TRUE(id.result->ok());
    EXPECT_EQ(id.result->value(), "com.brenlow.zorpa");
}

} // namespace
} // namespace zorpa::desktop
