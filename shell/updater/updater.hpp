#pragma once

#include "ports/result.hpp"
#include "shell/updater/https_fetch.hpp"
#include "shell/updater/update_error.hpp"
#include "shell/updater/updater_config.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The host side of application updates. Each call blocks until its network and disk work is done,
// so the shell runs it on a worker thread; calls share no state and may run concurrently.
namespace zorpa::updater {

// A newer release found at the endpoint.
struct UpdateRecord {
    std::string version;
    std::string currentVersion;
    std::string date; // the manifest's `pub_date`
    std::string notes;
    std::string rawJson; // the manifest's entry for this target
    std::string target;
    std::string url;
    std::string signature;
};

// Package bytes whose signature and signed version have been checked; only a download makes one.
class VerifiedPackage {
  public:
    const std::string &version() const { return version_; }
    std::span<const std::byte> bytes() const {
        return std::as_bytes(std::span(bytes_->data(), bytes_->size()));
    }

  private:
    VerifiedPackage(std::string version, std::shared_ptr<const std::string> bytes)
        : version_(std::move(version)), bytes_(std::move(bytes)) {}
    friend Result<VerifiedPackage, UpdateError>
    downloadUpdate(const UpdaterConfig &, const UpdateRecord &, const FetchProgress &);

    std::string version_;
    std::shared_ptr<const std::string> bytes_; // shared, so keeping a copy costs nothing
};

// Fetches the manifest; yields the release when it is strictly newer than the running version
// and names a package for this target, none when it is the same or older.
Result<std::optional<UpdateRecord>, UpdateError> checkForUpdate(const UpdaterConfig &config);

// Downloads the release's package into memory and verifies it: Minisign signature by the
// configured key, and a trusted comment whose `version:` field names the release's version.
Result<VerifiedPackage, UpdateError> downloadUpdate(const UpdaterConfig &config,
                                                    const UpdateRecord &update,
                                                    const FetchProgress &progress = {});

// Replaces the installed program by the package's content (see installPackage).
Result<Done, UpdateError> installUpdate(const UpdaterConfig &config,
                                        const VerifiedPackage &package);

// downloadUpdate, then installUpdate when the package verified.
Result<Done, UpdateError> downloadAndInstall(const UpdaterConfig &config,
                                             const UpdateRecord &update,
                                             const FetchProgress &progress = {});

// Re-executes the installed program with `arguments` after its name; returns only when that fails.
UpdateError restartInstalled(const UpdaterConfig &config,
                             const std::vector<std::string> &arguments = {});

} // namespace zorpa::updater
