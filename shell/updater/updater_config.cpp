#include "shell/updater/updater_config.hpp"

#include "shell/updater/build_settings.hpp"

namespace zorpa::updater {

UpdaterConfig compiledUpdaterConfig(std::string currentVersion, std::filesystem::path executable) {
    UpdaterConfig config;
    config.endpoint = build::endpoint;
    config.publicKey = build::publicKey;
    config.currentVersion = std::move(currentVersion);
    config.target = build::target;
    config.installed.executable = std::move(executable);
    return config;
}

} // namespace zorpa::updater
