#include "shell/desktop/embedded_assets.hpp"
#include "shell/desktop/startup.hpp"
#include "shell/desktop/updater_facility.hpp"
#include "shell/updater/minisign.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

namespace zorpa::desktop {
namespace {

TEST(Startup, BuildsTheConfigurationOnAThreadWithAnEightMebibyteStack) {
    std::size_t stack = 0;
    bool otherThread = false;
    const pthread_t caller = pthread_self();
    auto config = buildConfigOnThread([&] {
        pthread_attr_t attr;
        pthread_getattr_np(pthread_self(), &attr);
        pthread_attr_getstacksize(&attr, &stack);
        pthread_attr_destroy(&attr);
        otherThread = !pthread_equal(caller, pthread_self());
        return buildShellConfig(compiledBuildSettings(), AssetTable(embeddedAssets()));
    });
    ASSERT_TRUE(config.ok()) << config.error();
    EXPECT_TRUE(otherThread);
    EXPECT_GE(stack, configStackBytes);
}

TEST(Startup, AFailedConfigurationIsReportedAsSuch) {
    auto config = buildConfigOnThread([] {
        return Result<ShellConfig, std::string>(
            std::string("the interface files hold no index.html"));
    });
    ASSERT_FALSE(config.ok());
    EXPECT_EQ(config.error(), "the generated configuration failed during creation: the interface "
                              "files hold no index.html");
    EXPECT_EQ(startFailureStatus, 101);
}

TEST(ShellConfiguration, HoldsTheIdentityAndTheWindowOfThisProgram) {
    auto built = buildShellConfig(compiledBuildSettings(), AssetTable(embeddedAssets()));
    ASSERT_TRUE(built.ok()) << built.error();
    const ShellConfig &config = built.value();
    EXPECT_EQ(config.identity.productName, "Zorpa");
    EXPECT_EQ(config.identity.version, "0.2.0");
    EXPECT_EQ(config.identity.identifier, "com.brenlow.zorpa");
    EXPECT_EQ(config.identity.description, "Zorpa currency calculator");
    EXPECT_EQ(config.identity.programName, "zorpa");
    EXPECT_EQ(config.window.label, "main");
    EXPECT_EQ(config.window.title, "Zorpa");
    EXPECT_EQ(config.window.width, 420);
    EXPECT_EQ(config.window.height, 780);
    EXPECT_EQ(config.window.minWidth, 360);
    EXPECT_EQ(config.window.minHeight, 520);
    EXPECT_EQ(config.window.trafficLightX, 18);
    EXPECT_EQ(config.window.trafficLightY, 24);
    EXPECT_EQ(config.origin, "zorpa://app");
    EXPECT_EQ(config.startUrl, "zorpa://app/index.html");
    EXPECT_EQ(config.permissions.windowLabel(), "main");
    EXPECT_EQ(config.permissions.origin(), "zorpa://app");
}

TEST(ShellConfiguration, GivesTheUpdaterAnHttpsEndpointAUsableKeyAndTheSystemsCertificates) {
    auto built = buildShellConfig(compiledBuildSettings(), AssetTable(embeddedAssets()));
    ASSERT_TRUE(built.ok()) << built.error();
    auto config = updaterConfigFor(built.value());
    ASSERT_TRUE(config.ok()) << config.error();
    const updater::UpdaterConfig &updates = config.value();
    EXPECT_EQ(updates.endpoint.rfind("https://", 0), 0u) << updates.endpoint;
    EXPECT_TRUE(updates.endpoint.ends_with("/downloads/zorpa/latest.json")) << updates.endpoint;
    auto key = updater::parseMinisignPublicKey(updates.publicKey);
    EXPECT_TRUE(key.ok()) << key.error().message;
    EXPECT_FALSE(updates.target.empty());
    EXPECT_EQ(updates.currentVersion, "0.2.0");
    EXPECT_EQ(updates.installed.executable.filename(), "desktop_tests");
    EXPECT_TRUE(updates.transport.caFile.empty()) << "releases trust the system's certificates";
}

TEST(ShellConfiguration, ABuildWithoutAnUpdateEndpointLeavesUpdatesToTheSystem) {
    auto built = buildShellConfig({"1.0.0", {"https://rates.example.com/latest.json"}, {}, ""},
                                  AssetTable(embeddedAssets()));
    ASSERT_TRUE(built.ok()) << built.error();
    auto updates = updaterConfigFor(built.value());
    ASSERT_FALSE(updates.ok());
    EXPECT_EQ(updates.error(), systemUpdatesMessage);
}

TEST(ShellConfiguration, FailsForAddressesOfTheWrongKindAndAMissingStartPage) {
    const BuildSettings good{"1.0.0",
                             {"https://rates.example.com/latest.json"},
                             {.endpoint = "https://example.com/downloads/zorpa/latest.json"},
                             ""};
    struct Case {
        BuildSettings settings;
        bool withAssets;
        std::string error;
    };
    const std::vector<Case> cases{
        {{"1.0.0", {"http://rates.example.com/latest.json"}, good.updater, ""},
         true,
         "the rates feed address is not an https address: http://rates.example.com/latest.json"},
        {{"1.0.0", good.ratesSources, {.endpoint = "ftp://example.com/x"}, ""},
         true,
         "the update endpoint is not an https address: ftp://example.com/x"},
        {{"1.0.0", good.ratesSources, good.updater, "localhost:5173"},
         true,
         "the development server address is not an http address: localhost:5173"},
        {{"1.0.0", {good.ratesSources[0], "http://fallback.example/latest.json"}, good.updater, ""},
         true,
         "the rates feed address is not an https address: http://fallback.example/latest.json"},
        {{"1.0.0", {}, good.updater, ""}, true, "no rate source is configured"},
        {good, false, "the interface files hold no index.html"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error);
        auto built = buildShellConfig(c.settings,
                                      c.withAssets ? AssetTable(embeddedAssets()) : AssetTable());
        ASSERT_FALSE(built.ok());
        EXPECT_EQ(built.error(), c.error);
    }
}

TEST(ShellConfiguration, ADevelopmentServerBecomesTheStartPageAndTheGrantedOrigin) {
    auto built = buildShellConfig({"1.0.0",
                                   {"https://rates.example.com/latest.json"},
                                   {.endpoint = "https://example.com/downloads/zorpa/latest.json"},
                                   "http://localhost:5173/"},
                                  AssetTable());
    ASSERT_TRUE(built.ok()) << built.error();
    EXPECT_EQ(built.value().startUrl, "http://localhost:5173/");
    EXPECT_EQ(built.value().permissions.origin(), "http://localhost:5173");
}

} // namespace
} // namespace zorpa::desktop
