#pragma once

#include "ports/result.hpp"
#include "shell/updater/update_error.hpp"

#include <cstddef>
#include <span>

namespace zorpa::updater {

// Bounds on what one package may unpack to.
struct UnpackLimits {
    std::size_t maxBytes = std::size_t{1} << 30;
    std::size_t maxEntries = 10'000;
};

// Unpacks a gzip-compressed tar into the empty directory open as `directoryFd`. Only regular
// files and directories with relative paths inside it are accepted; an absolute path, a ".."
// component, a link or a device refuses the whole package. Files get mode 0755 when the archive
// marks them executable and 0644 otherwise. On failure the directory may hold a part.
Result<Done, UpdateError> unpackPackage(std::span<const std::byte> package, int directoryFd,
                                        const UnpackLimits &limits);

} // namespace zorpa::updater
