#pragma once

#include "ports/result.hpp"
#include "shell/updater/package_unpack.hpp"
#include "shell/updater/update_error.hpp"

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>

namespace zorpa::updater {

// The installed program a package replaces, and the program's name inside packages.
struct InstallLocation {
    std::filesystem::path executable;
    std::string packagedName = "zorpa";
};

// Unpacks the package into a staging directory beside the installed program, then swaps each of
// its top-level entries into place by an atomic rename, the program itself last. On any failure
// every swap is undone and the staging directory removed, so the installed program (and the
// running one) stays as it was.
Result<Done, UpdateError> installPackage(std::span<const std::byte> package,
                                         const InstallLocation &location,
                                         const UnpackLimits &limits = {});

// The prefix of staging directories, which a later install clears when one was left behind.
inline constexpr std::string_view stagingPrefix = ".zorpa-update-";

} // namespace zorpa::updater
