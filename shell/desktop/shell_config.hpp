#pragma once

#include "ports/result.hpp"
#include "shell/desktop/asset_table.hpp"
#include "shell/desktop/permission_set.hpp"
#include "shell/platform/native/stored_items.hpp"

#include <span>
#include <string>
#include <vector>

namespace zorpa::desktop {

// The identifier buildShellConfig gives.
using platform::appIdentifier;

// Who the program is, as the system and the interface see it.
struct AppIdentity {
    std::string productName;
    std::string version;
    std::string identifier;
    std::string description;
    std::string programName;
    std::string authors;
};

// The one window and how it starts; sizes in logical pixels.
struct WindowSettings {
    std::string label;
    std::string title;
    int width = 0;
    int height = 0;
    int minWidth = 0;
    int minHeight = 0;
    // Where the macOS backend puts the traffic lights; other systems place their own controls.
    int trafficLightX = 0;
    int trafficLightY = 0;
};

// Where releases come from and who signs them.
struct UpdaterSettings {
    std::string endpoint;    // the release manifest's HTTPS address; empty: no self-updates
    std::string publicKey{}; // Base64 text of the Minisign public key file
    std::string target{};    // this build's key in the manifest's `platforms`, e.g. linux-x86_64
    std::string caFile{};    // trust only these certificates; empty: the system's store
};

// Values fixed when the program is built.
struct BuildSettings {
    std::string version;
    std::vector<std::string> ratesSources; // HTTPS addresses the interface asks, the feed first
    UpdaterSettings updater;
    std::string devServerUrl; // empty: the interface is served from the executable
    // A PEM certificate the rate sources' hosts may present besides those the system trusts (a
    // local test server's); empty for none.
    std::string ratesCertificate{};
};

// Everything the shell is set up with.
struct ShellConfig {
    AppIdentity identity;
    WindowSettings window;
    std::string scheme;   // the custom scheme the interface is served under
    std::string origin;   // the interface's own origin, to which the permission set is bound
    std::string startUrl; // what the window loads
    std::string contentPolicy;
    std::vector<std::string> ratesSources; // handed to the interface, which asks them in order
    std::string ratesCertificate;
    PermissionSet permissions;
    UpdaterSettings updater;
    AssetTable assets;
};

// The settings this executable was built with.
BuildSettings compiledBuildSettings();

// Builds the configuration from the build's settings and the embedded files; fails when an
// address is not of the kind it must be or the start page is missing.
Result<ShellConfig, std::string> buildShellConfig(const BuildSettings &settings, AssetTable assets);

} // namespace zorpa::desktop
