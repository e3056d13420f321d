#pragma once

#include "shell/platform/host.hpp"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zorpa::fakes {

// A host that records every call; clipboard and share completions wait until a test finishes them.
class FakeHost : public platform::Host {
  public:
    const platform::HostFlags &flags() const override { return hostFlags; }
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

    // Completes the oldest clipboard write or share with `ok`.
    void finishCopy(bool ok) { finish(pendingCopies, ok); }
    void finishShare(bool ok) { finish(pendingShares, ok); }

    platform::HostFlags hostFlags;
    std::vector<std::string> copied, shared, opened, feeds;
    std::vector<platform::HapticKind> haptics;
    int useDays = 0;
    int reviewAsks = 0;
    std::vector<std::function<void(bool)>> pendingCopies, pendingShares;

  private:
    static void finish(std::vector<std::function<void(bool)>> &pending, bool ok) {
        if (pending.empty())
            return;
        auto done = std::move(pending.front());
        pending.erase(pending.begin());
        done(ok);
    }
};

} // namespace zorpa::fakes
