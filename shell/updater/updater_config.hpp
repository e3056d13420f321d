#pragma once

#include "shell/updater/https_fetch.hpp"
#include "shell/updater/package_install.hpp"
#include "shell/updater/package_unpack.hpp"

#include <cstddef>
#include <filesystem>
#include <string>

namespace zorpa::updater {

// Everything the updater needs. A signature must always name its version, only HTTPS with
// verified certificates is used and only strictly newer versions are offered; none of that is a
// setting.
struct UpdaterConfig {
    std::string endpoint;       // the release manifest's HTTPS address
    std::string publicKey;      // Base64 text of the Minisign public key file
    std::string currentVersion; // the running program's version
    std::string target;         // this build's key in the manifest's `platforms`, e.g. linux-x86_64
    InstallLocation installed;  // the program an update replaces
    std::size_t maxManifestBytes = std::size_t{1} << 20;
    std::size_t maxPackageBytes = std::size_t{256} << 20;
    TransportOptions transport;
    UnpackLimits unpack;
};

} // namespace zorpa::updater
