#include "fuzz_check.hpp"
#include "shell/updater/release_manifest.hpp"
#include "shell/updater/semantic_version.hpp"

using namespace zorpa;
using fuzz::require;

// The update endpoint's document. An accepted one names a version and a package for the target.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const auto manifest = updater::parseReleaseManifest(fuzz::textOf(data, size));
    if (!manifest) {
        require(!manifest.error().message.empty());
        return 0;
    }
    require(updater::SemanticVersion::parse(manifest.value().version).has_value());
    if (const auto asset = manifest.value().assetFor("linux-x86_64")) {
        require(!asset->url.empty() && !asset->signature.empty());
    }
    return 0;
}
