#pragma once

#include "ports/host.hpp"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zorpa::fakes {

// A host that records every call; clipboard, share and update completions wait until a test
// finishes them.
class FakeHost : public platform::Host {
  public:
    using CheckDone =
        std::function<void(Result<std::optional<platform::UpdateOffer>, std::string>)>;
    using DownloadDone = std::function<void(Result<platform::UpdatePackage, std::string>)>;
    const platform::HostFlags &flags() const override { return hostFlags; }
    const std::string &programVersion() const override { return hostVersion; }
    void copyText(std::string_view text, std::function<void(bool)> done) override {
        copied.emplace_back(text);
        pendingCopies.push_back(std::move(done));
    }
    void shareText(std::string_view text, std::function<void(bool)> done) override {
        shared.emplace_back(text);
        pendingShares.push_back(std::move(done));
    }
    void openExternal(std::string_view url) override { opened.emplace_back(url); }
    void hapticFeedback(platform::HapticKind kind) override { haptics.push_back(kind); }
    void countUseDay() override { ++useDays; }
    void maybeAskForReview() override { ++reviewAsks; }
    void pushWidgetFeed(std::string_view feed) override { feeds.emplace_back(feed); }
    void checkForUpdate(CheckDone done) override { pendingChecks.push_back(std::move(done)); }
    void downloadUpdate(std::string_view update, DownloadDone done) override {
        downloads.emplace_back(update);
        pendingDownloads.push_back(std::move(done));
    }
    void installUpdate(std::string_view update, std::string_view package,
                       std::function<void(platform::InstallFailure)> done) override {
        installs.emplace_back(std::string(update), std::string(package));
        pendingInstalls.push_back(std::move(done));
    }

    // Completes the oldest clipboard write or share with `ok`.
    void finishCopy(bool ok) { finish(pendingCopies, ok); }
    void finishShare(bool ok) { finish(pendingShares, ok); }
    // Completes the oldest update check, download or install with `result`.
    void finishCheck(Result<std::optional<platform::UpdateOffer>, std::string> result) {
        finish(pendingChecks, std::move(result));
    }
    void finishDownload(Result<platform::UpdatePackage, std::string> result) {
        finish(pendingDownloads, std::move(result));
    }
    void failInstall(platform::InstallFailure failure) {
        finish(pendingInstalls, std::move(failure));
    }

    platform::HostFlags hostFlags;
    std::string hostVersion;
    std::vector<std::string> copied, shared, opened, feeds;
    std::vector<platform::HapticKind> haptics;
    int useDays = 0;
    int reviewAsks = 0;
    std::vector<std::function<void(bool)>> pendingCopies, pendingShares;
    std::vector<CheckDone> pendingChecks;
    std::vector<std::string> downloads; // update handles
    std::vector<DownloadDone> pendingDownloads;
    std::vector<std::pair<std::string, std::string>> installs; // update and package handles
    std::vector<std::function<void(platform::InstallFailure)>> pendingInstalls;

  private:
    template <class Done, class Value> static void finish(std::vector<Done> &pending, Value value) {
        if (pending.empty())
            return;
        auto done = std::move(pending.front());
        pending.erase(pending.begin());
        done(std::move(value));
    }
};

} // namespace zorpa::fakes
