#include "shell/desktop/permission_set.hpp"
#include "shell/desktop/url_scope.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zorpa::desktop {
namespace {

const PermissionSet set("main", "zorpa://app", interfaceGrants());
const CallSource mainSource{"main", "zorpa://app"};

struct Call {
    std::string facility;
    std::string command;
    nlohmann::json args;
};

TEST(PermissionSet, AllowsTheCommandsTheInterfaceUses) {
    const std::vector<Call> allowed{
        {"window", "startDragging", {}},
        {"window", "toggleMaximize", {}},
        {"opener", "openUrl", {{"url", "https://brenlow.com/contact"}}},
        {"opener", "openUrl", {{"url", "mailto:help@brenlow.com"}}},
        {"process", "restart", {}},
        {"clipboard", "writeText", {{"text", "1234.5"}}},
        {"updater", "check", {}},
        {"updater", "download", {{"rid", 1}}},
        {"updater", "install", {{"rid", 1}, {"bytes", 2}}},
        {"updater", "downloadAndInstall", {}},
        {"app", "version", {}},
    };
    for (const Call &call : allowed) {
        SCOPED_TRACE(call.facility + "." + call.command);
        EXPECT_EQ(set.refusal(mainSource, call.facility, call.command, call.args), std::nullopt);
    }
}

TEST(PermissionSet, RefusesEveryCommandOutsideTheGrants) {
    const std::vector<Call> refused{
        {"process", "exit", {}},
        {"process", "Restart", {}},
        {"window", "setTitle", {{"title", "x"}}},
        {"window", "close", {}},
        {"fs", "readFile", {{"path", "/etc/passwd"}}},
        {"shell", "execute", {{"program", "sh"}}},
        {"opener", "revealItemInDir", {{"path", "/"}}},
        {"clipboard", "readText", {}},
        {"", "", {}},
        {"updater.check", "", {}},
    };
    for (const Call &call : refused) {
        SCOPED_TRACE(call.facility + "." + call.command);
        auto reason = set.refusal(mainSource, call.facility, call.command, call.args);
        ASSERT_TRUE(reason.has_value());
        EXPECT_EQ(*reason, call.facility + "." + call.command + " is not allowed");
    }
}

TEST(PermissionSet, HoldsOnlyForTheMainWindowAndTheInterfacesOrigin) {
    const std::vector<CallSource> strangers{
        {"settings", "zorpa://app"},      {"", "zorpa://app"},
        {"main", "https://evil.example"}, {"main", "null"},
        {"main", "zorpa://other"},        {"main", "file://"},
        {"main", "zorpa://app.evil"},     {"main", "http://localhost:5173"},
    };
    for (const CallSource &source : strangers) {
        SCOPED_TRACE(source.windowLabel + " " + source.origin);
        EXPECT_TRUE(set.refusal(source, "window", "startDragging", {}).has_value());
    }
}

TEST(PermissionSet, LimitsTheOpenerToItsUrlScope) {
    const std::vector<nlohmann::json> refused{
        {{"url", "file:///etc/passwd"}},
        {{"url", "javascript:alert(1)"}},
        {{"url", "data:text/html,<script>alert(1)</script>"}},
        {{"url", "zorpa://app/index.html"}},
        {{"url", "ftp://example.com"}},
        {{"url", ""}},
        {{"url", 42}},
        {{"href", "https://example.com"}},
        nlohmann::json::object(),
    };
    for (const nlohmann::json &args : refused) {
        SCOPED_TRACE(args.dump());
        auto reason = set.refusal(mainSource, "opener", "openUrl", args);
        ASSERT_TRUE(reason.has_value());
        EXPECT_EQ(*reason, "opener.openUrl is not allowed for this address");
    }
}

TEST(UrlScope, TakesHttpHttpsMailtoAndTelOnly) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"https://brenlow.com", true},
        {"http://example.com/path?q=1#x", true},
        {"HTTPS://Example.com", true},
        {"mailto:help@brenlow.com", true},
        {"mailto:help@brenlow.com?subject=Zorpa%20help", true},
        {"tel:+41441234567", true},
        {"file:///etc/passwd", false},
        {"FILE:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"data:text/html;base64,PHNjcmlwdD4=", false},
        {"vbscript:x", false},
        {"zorpa://app/", false},
        {"about:blank", false},
        {"blob:https://example.com/1", false},
        {"ssh://host", false},
        {"https:example.com", false},
        {"https://", false},
        {"https://user:pass@example.com", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
        {"mailto:", false},
        {"tel:", false},
        // Mail programs take more fields from the address than a subject and a body.
        {"mailto:help@brenlow.com?body=Hello&Subject=Zorpa", true},
        {"mailto:help@brenlow.com,info@brenlow.com", true},
        {"mailto:help@brenlow.com?attach=/home/user/.ssh/id_ed25519", false},
        {"mailto:help@brenlow.com?subject=x&attach=/etc/passwd", false},
        {"mailto:help@brenlow.com?ATTACHMENT=~/.gnupg", false},
        {"mailto:help@brenlow.com?cc=other@example.com", false},
        {"mailto:help@brenlow.com?bcc=other@example.com", false},
        {"mailto:help@brenlow.com?to=other@example.com", false},
        {"mailto:help@brenlow.com?subject=a&subject=b", false},
        {"mailto:help@brenlow.com?subject", false},
        {"mailto:help@brenlow.com?%61ttach=/etc/passwd", false},
        {"mailto:help%3Fattach=/etc/passwd@brenlow.com", false},
        {"mailto:help@brenlow.com?subject=x#attach=y", false},
        {"mailto:help@brenlow.com?subject=x?attach=/etc/passwd", false},
        {"mailto:?subject=x", false},
        {"tel:0441234567", true},
        {"tel:+", false},
        {"tel:+41-44-123", false},
        {"tel:+41441234567;phone-context=example.com", false},
        {"tel:%2B41", false},
        {"tel:1234?x=y", false},
        {"example.com", false},
        {"", false},
    };
    for (const auto &[url, open] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(isOpenableUrl(url), open);
    }
}

} // namespace
} // namespace zorpa::desktop
