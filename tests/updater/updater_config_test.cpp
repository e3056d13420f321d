#include "shell/updater/updater_config.hpp"

#include "shell/updater/minisign.hpp"

#include <gtest/gtest.h>

namespace zorpa::updater {
namespace {

TEST(CompiledUpdaterConfig, HoldsAnHttpsEndpointAndAUsableKey) {
    UpdaterConfig config = compiledUpdaterConfig("0.2.0", "/opt/zorpa/zorpa");
    EXPECT_EQ(config.endpoint.rfind("https://", 0), 0u) << config.endpoint;
    EXPECT_TRUE(config.endpoint.ends_with("/downloads/zorpa/latest.json")) << config.endpoint;
    auto key = parseMinisignPublicKey(config.publicKey);
    EXPECT_TRUE(key.ok()) << key.error().message;
    EXPECT_FALSE(config.target.empty());
    EXPECT_EQ(config.currentVersion, "0.2.0");
    EXPECT_EQ(config.installed.executable, "/opt/zorpa/zorpa");
    EXPECT_TRUE(config.transport.caFile.empty()) << "releases trust the system's certificates";
}

} // namespace
} // namespace zorpa::updater
