#include "shell/desktop/shell_config.hpp"

#include <cstdlib>

// Build settings of the two programs that tests/node/desktop-update.test.mjs installs one over
// the other. Each is built with its own version; the updater's endpoint, key and certificates
// come from the environment, since the test's server port and key pair exist only while it runs.
// These programs are test fixtures and are never installed or released.
namespace zorpa::desktop {
namespace {

std::string fromEnvironment(const char *name) {
    const char *value = std::getenv(name);
    return value ? value : "";
}

} // namespace

BuildSettings compiledBuildSettings() {
    return {ZORPA_E2E_VERSION,
            {ZORPA_E2E_RATES_FEED_URL},
            {fromEnvironment("ZORPA_E2E_UPDATE_ENDPOINT"),
             fromEnvironment("ZORPA_E2E_UPDATE_PUBLIC_KEY"), ZORPA_E2E_UPDATER_TARGET,
             fromEnvironment("ZORPA_E2E_UPDATE_CA_FILE")},
            ""};
}

} // namespace zorpa::desktop
