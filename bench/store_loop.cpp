// One key press through the store, end to end: press, the listeners, and the write of the whole
// stored record (a full history and the shipped rates) to an in-memory storage. Built in both
// targets; prints nanoseconds per press and per write alone.
#include "core/locale_services.hpp"
#include "ports/locale.hpp"
#include "ports/storage.hpp"
#include "shell/platform/shared/host_locale.hpp"
#include "shell/platform/shared/memory_storage.hpp"
#include "state/app_store.hpp"
#include "state/persistence.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

class FixedClock : public zorpa::platform::Clock {
  public:
    zorpa::platform::Millis now() const override { return 1'735'689'600'000; }
};

class NoHttp : public zorpa::platform::Http {
  public:
    void get(const std::string &, Completion) override {}
};

template <class F> double nanosPer(long count, F &&work) {
    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < count; ++i)
        work(i);
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
               .count() /
           count;
}

} // namespace

int main(int argc, char **argv) {
    using namespace zorpa;
    const long count = argc > 1 ? std::atol(argv[1]) : 2000;
    core::installLocale(platform::makeHostLocale());
    FixedClock clock;
    NoHttp http;
    auto storage = platform::makeMemoryStorage();
    state::AppStore store({http, clock, storage.get()});

    // A full history of distinct calculations in the four default currencies.
    auto history = std::make_shared<state::History>();
    for (int i = 0; i < 100; ++i)
        history->push_back(
            {state::base36(1'735'689'600'000 - i * 120'000),
             1'735'689'600'000 - i * 120'000,
             "USD",
             std::to_string(1000 + i) + "*1.07",
             {{"USD", "1070"}, {"EUR", "958.28"}, {"GBP", "799.38"}, {"JPY", "167025"}}});
    store.setState([&](state::AppState &s) { s.history = history; });
    int listened = 0;
    auto listener =
        store.subscribe([&](const state::AppState &, const state::AppState &) { ++listened; });

    static const char *keys[] = {"1", "2", "+", "3", "*", "4", "back", "clear"};
    const double press = nanosPer(count, [&](long i) { store.press(keys[i % 8]); });
    std::size_t bytes = 0;
    const double write =
        nanosPer(count, [&](long) { bytes = state::storedText(store.getState()).size(); });
    std::printf("press\t%.0f ns\nwrite\t%.0f ns\t%zu bytes\n", press, write, bytes);
    return listened > 0 ? 0 : 1;
}
