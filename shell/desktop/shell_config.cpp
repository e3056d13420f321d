#include "shell/desktop/shell_config.hpp"

#include "shell/desktop/content_policy.hpp"

#include <algorithm>
#include <vector>

namespace zorpa::desktop {
namespace {

constexpr std::string_view scheme = "zorpa";
constexpr std::string_view host = "app";

bool isHttps(const std::string &url) {
    std::optional<std::string> origin = webOrigin(url);
    return origin && origin->rfind("https://", 0) == 0;
}

} // namespace

Result<ShellConfig, std::string> buildShellConfig(const BuildSettings &settings,
                                                  AssetTable assets) {
    using Failure = Result<ShellConfig, std::string>;
    if (settings.ratesSources.empty()) {
        return Failure(std::string("no rate source is configured"));
    }
    for (const std::string &source : settings.ratesSources) {
        if (!isHttps(source)) {
            return Failure(std::string("the rates feed address is not an https address: ") +
                           source);
        }
    }
    // No endpoint: the program is installed by the system, which updates it.
    if (!settings.updater.endpoint.empty() && !isHttps(settings.updater.endpoint)) {
        return Failure(std::string("the update endpoint is not an https address: ") +
                       settings.updater.endpoint);
    }
    std::string origin = std::string(scheme) + "://" + std::string(host);
    std::string startUrl = origin + "/" + std::string(startPageName);
    if (!settings.devServerUrl.empty()) {
        std::optional<std::string> devOrigin = webOrigin(settings.devServerUrl);
        if (!devOrigin) {
            return Failure(std::string("the development server address is not an http address: ") +
                           settings.devServerUrl);
        }
        origin = *devOrigin;
        startUrl = settings.devServerUrl;
    } else if (assets.find(startPageName) == nullptr) {
        return Failure(std::string("the interface files hold no ") + std::string(startPageName));
    }

    std::vector<std::string> digests;
    for (const Asset &asset : assets.entries()) {
        if (!asset.scriptDigest.empty()) {
            digests.emplace_back(asset.scriptDigest);
        }
    }
    // The rate sources are the only addresses the interface itself fetches; the updater runs
    // here. Each origin once, in the sources' order.
    std::vector<std::string> connect;
    for (const std::string &source : settings.ratesSources) {
        std::string sourceOrigin = *webOrigin(source);
        if (std::find(connect.begin(), connect.end(), sourceOrigin) == connect.end()) {
            connect.push_back(std::move(sourceOrigin));
        }
    }

    AppIdentity identity{
        "Zorpa", settings.version,     "com.brenlow.zorpa", "Zorpa currency calculator",
        "zorpa", "https://brenlow.com"};
    WindowSettings window{"main", "Zorpa", 420, 780, 360, 520, 18, 24};
    return ShellConfig{std::move(identity),
                       window,
                       std::string(scheme),
                       origin,
                       startUrl,
                       contentPolicy(digests, connect),
                       settings.ratesSources,
                       settings.ratesCertificate,
                       PermissionSet(window.label, origin, interfaceGrants()),
                       settings.updater,
                       assets};
}

} // namespace zorpa::desktop
