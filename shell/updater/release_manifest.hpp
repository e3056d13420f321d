#pragma once

#include "ports/result.hpp"
#include "shell/updater/update_error.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zorpa::updater {

// Where one target's package lies and the Minisign signature that vouches for it.
struct ReleaseAsset {
    std::string url;
    std::string signature;
    std::string rawJson; // the manifest's entry for this target, compact
};

// The release document at the update endpoint.
struct ReleaseManifest {
    std::string version;
    std::string notes;
    std::string pubDate;
    std::map<std::string, ReleaseAsset> platforms; // by target name, e.g. "linux-x86_64"
    std::optional<ReleaseAsset> single; // top-level `url` and `signature`, for any target

    // The package for a target: its entry in `platforms`, else the top-level one.
    std::optional<ReleaseAsset> assetFor(std::string_view target) const;
};

// Reads a manifest: `version` (or `name`) must be a version; `notes` and `pub_date` are optional
// texts; `platforms` maps targets to `url` and `signature`, or both sit at the top level.
Result<ReleaseManifest, UpdateError> parseReleaseManifest(std::string_view text);

} // namespace zorpa::updater
