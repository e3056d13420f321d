#pragma once

#include "state/app_store.hpp"
#include "tests/fakes/manual_clock.hpp"
#include "tests/fakes/memory_storage.hpp"
#include "tests/support/locale_data.hpp"

#include <deque>

namespace zorpa::testing {

// An Http whose requests wait until the test answers them.
class PendingHttp : public platform::Http {
  public:
    void get(const std::string &url, Completion done) override {
        urls.push_back(url);
        pending.push_back(std::move(done));
    }
    void answer(const platform::HttpResult &result) {
        auto done = std::move(pending.front());
        pending.pop_front();
        done(result);
    }
    std::vector<std::string> urls;
    std::deque<Completion> pending;
};

// A store over fakes, listing USD, EUR, GBP and JPY with USD active, on the shipped rates.
struct StoreFixture {
    StoreFixture() { installHostLocale(); }

    static state::AppState usdFirst() {
        state::AppState initial = state::AppStore::initialState();
        initial.currencies =
            std::make_shared<const state::CodeList>(state::CodeList{"USD", "EUR", "GBP", "JPY"});
        initial.active = "USD";
        return initial;
    }

    void type(std::string_view keys) {
        for (char key : keys)
            store.press(std::string_view(&key, 1));
    }

    fakes::ManualScheduler clock{1'735'689'600'000};
    fakes::MemoryStorage storage;
    PendingHttp http;
    // The feed as its one rate source, so that each refresh is one request; the order of
    // fallbacks has tests of its own.
    state::AppStore store{{http, clock, &storage, {std::string(core::ratesFeedUrl())}}, usdFirst()};
};

} // namespace zorpa::testing
