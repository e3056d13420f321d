#include "state/app_store.hpp"

#include "core/apply_key.hpp"
#include "core/currency_catalogue.hpp"
#include "core/default_currencies.hpp"
#include "core/expression.hpp"
#include "core/format.hpp"
#include "core/text_trim.hpp"
#include "core/utf8.hpp"
#include "state/persistence.hpp"

#include <algorithm>

namespace zorpa::state {

AppStore::Subscription &AppStore::Subscription::operator=(Subscription &&other) noexcept {
    if (this != &other) {
        reset();
        listeners_ = std::move(other.listeners_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

AppStore::Subscription::~Subscription() {
    reset();
}

void AppStore::Subscription::reset() {
    if (auto listeners = listeners_.lock()) {
        auto it = std::find_if(listeners->begin(), listeners->end(),
                               [this](const auto &entry) { return entry.first == id_; });
        if (it != listeners->end()) {
            it->second = nullptr; // removed after the current notification round
        }
    }
    listeners_.reset();
}

AppState AppStore::initialState(std::optional<std::string_view> localeTag) {
    const auto &snapshot = core::shippedSnapshot();
    auto codes = core::defaultCurrencies(snapshot->rates().codes(), localeTag);
    AppState state;
    state.active = codes.front();
    state.currencies = std::make_shared<const CodeList>(std::move(codes));
    state.rates = snapshot;
    state.adjustments = std::make_shared<const core::Adjustments>();
    state.history = std::make_shared<const History>();
    return state;
}

static core::RatesRefresher makeRefresher(const std::shared_ptr<AppStore *> &self,
                                          const StoreServices &services) {
    std::weak_ptr<AppStore *> weak = self;
    auto read = [weak]() -> core::RatesFields {
        auto store = weak.lock();
        if (!store) {
            return {nullptr, 0, RatesStatus::loading}; // a gone store asks for nothing more
        }
        const AppState &s = (*store)->getState();
        return {s.rates, s.lastChecked, s.status};
    };
    auto change = [weak](const core::RatesChange &change) {
        if (auto store = weak.lock()) {
            (*store)->setState([&](AppState &s) {
                if (change.rates) {
                    s.rates = *change.rates;
                }
                if (change.lastChecked) {
                    s.lastChecked = *change.lastChecked;
                }
                if (change.status) {
                    s.status = *change.status;
                }
                if (change.failure) {
                    s.ratesFailure = *change.failure;
                }
            });
        }
    };
    return core::RatesRefresher(read, change, services.http, services.clock, services.ratesSources,
                                services.storage, services.xml);
}

static StoreServices withSources(StoreServices services) {
    if (services.ratesSources.empty()) {
        services.ratesSources = core::ratesSources();
    }
    return services;
}

AppStore::AppStore(StoreServices services, AppState initial)
    : services_(withSources(std::move(services))), state_(std::move(initial)),
      listeners_(std::make_shared<std::vector<std::pair<std::uint64_t, Listener>>>()),
      self_(std::make_shared<AppStore *>(this)), refresher_(makeRefresher(self_, services_)) {}

AppStore::~AppStore() = default;

void AppStore::refreshRates(bool force) {
    refresher_.refreshRates(force);
}

void AppStore::setState(const std::function<void(AppState &)> &update, bool persist) {
    AppState previous = state_;
    update(state_);
    // Listeners added during the round wait for the next change; removed ones are skipped.
    const std::size_t count = listeners_->size();
    for (std::size_t i = 0; i < count; ++i) {
        Listener listener = (*listeners_)[i].second;
        if (listener) {
            listener(state_, previous);
        }
    }
    std::erase_if(*listeners_, [](const auto &entry) { return !entry.second; });
    if (persist) {
        write();
    }
}

AppStore::Subscription AppStore::subscribe(Listener listener) {
    listeners_->emplace_back(++lastListenerId_, std::move(listener));
    return Subscription(listeners_, lastListenerId_);
}

void AppStore::write() {
    // The record as it is now, written when the storage chooses; the copy shares every field.
    if (services_.storage) {
        services_.storage->setSoon(storageKey, [record = state_] { return storedText(record); });
    }
}

// Text that is not valid UTF-8 never enters the record: its stored form could not be read back.
static bool allText(std::initializer_list<std::string_view> texts) {
    return std::all_of(texts.begin(), texts.end(), core::isValidUtf8);
}

static bool startsNewNumber(std::string_view key) {
    return key == "." || (key.size() == 1 && key[0] >= '0' && key[0] <= '9');
}

void AppStore::press(std::string_view key) {
    if (!allText({key})) {
        return;
    }
    if (key == "=") {
        if (state_.expr.empty()) {
            return;
        }
        auto value = core::evaluateLenient(state_.expr);
        if (!value) {
            return;
        }
        std::string text = core::formatCanonical(*value, state_.active);
        setState([&](AppState &s) {
            s.expr = std::move(text);
            s.fresh = true;
        });
        return;
    }
    const bool fromEmpty = state_.fresh && startsNewNumber(key);
    std::string next = core::applyKey(fromEmpty ? std::string_view{} : state_.expr, key);
    setState([&](AppState &s) {
        s.expr = std::move(next);
        s.fresh = false;
    });
}

std::optional<core::Decimal> AppStore::currentValue() const {
    return core::evaluateLenient(state_.expr);
}

std::shared_ptr<const core::RateTable> AppStore::currentRates() const {
    return core::currentRates(state_);
}

std::optional<core::Decimal> AppStore::amountIn(std::string_view code) const {
    auto value = currentValue();
    if (!value) {
        return std::nullopt;
    }
    return core::amountIn(*value, state_.active, code, currentRates().get());
}

void AppStore::setActive(const std::string &code) {
    if (code == state_.active || !allText({code})) {
        return;
    }
    std::string expr;
    if (auto value = currentValue()) {
        auto converted = core::amountIn(*value, state_.active, code, currentRates().get());
        if (converted && !converted->isZero()) {
            expr = core::formatCanonical(*converted, code);
        }
    }
    setState([&](AppState &s) {
        s.active = code;
        s.expr = std::move(expr);
        s.fresh = true;
    });
}

void AppStore::showSum(const std::string &code, std::string expression) {
    if (!core::isCurrencyCode(code) || !allText({expression})) {
        return;
    }
    const CodeList &list = *state_.currencies;
    const bool listed = std::find(list.begin(), list.end(), code) != list.end();
    std::shared_ptr<const CodeList> codes = state_.currencies;
    if (!listed) {
        auto next = std::make_shared<CodeList>(list);
        next->push_back(code);
        codes = std::move(next);
    }
    setState([&](AppState &s) {
        s.currencies = std::move(codes);
        s.active = code;
        s.expr = std::move(expression);
        s.fresh = false;
    });
}

void AppStore::addCurrency(const std::string &code) {
    const CodeList &list = *state_.currencies;
    if (!core::isCurrencyCode(code) || std::find(list.begin(), list.end(), code) != list.end()) {
        return;
    }
    auto next = std::make_shared<CodeList>(list);
    next->push_back(code);
    setState([&](AppState &s) { s.currencies = std::move(next); });
}

std::optional<Removal> AppStore::removeCurrency(const std::string &code) {
    const CodeList &list = *state_.currencies;
    auto at = std::find(list.begin(), list.end(), code);
    if (list.size() <= 1 || at == list.end()) {
        return std::nullopt;
    }
    Removal removal;
    removal.code = code;
    removal.index = static_cast<std::size_t>(at - list.begin());
    removal.adjustment = core::adjustmentOf(state_.adjustments, code);
    auto remaining = std::make_shared<CodeList>(list);
    std::erase(*remaining, code);
    if (code == state_.active) {
        removal.wasActive = true;
        removal.expr = state_.expr;
        removal.fresh = state_.fresh;
        setActive(remaining->front());
        removal.activeAfter = state_.active;
        removal.exprAfter = state_.expr;
    }
    setState([&](AppState &s) { s.currencies = std::move(remaining); });
    return removal;
}

void AppStore::putBack(const Removal &removal) {
    const CodeList &list = *state_.currencies;
    if (!core::isCurrencyCode(removal.code) ||
        std::find(list.begin(), list.end(), removal.code) != list.end()) {
        return;
    }
    auto codes = std::make_shared<CodeList>(list);
    codes->insert(codes->begin() +
                      static_cast<std::ptrdiff_t>(std::min(removal.index, list.size())),
                  removal.code);
    auto adjustments = state_.adjustments;
    if (removal.adjustment && core::adjustmentOf(adjustments, removal.code) != removal.adjustment) {
        adjustments = core::withAdjustment(adjustments, removal.code, removal.adjustment);
    }
    const bool untouched = removal.wasActive && state_.active == removal.activeAfter &&
                           state_.expr == removal.exprAfter;
    if (removal.wasActive && !untouched) {
        setActive(removal.code);
    }
    setState([&](AppState &s) {
        s.currencies = std::move(codes);
        s.adjustments = std::move(adjustments);
        if (untouched) {
            s.active = removal.code;
            s.expr = removal.expr;
            s.fresh = removal.fresh;
        }
    });
}

void AppStore::setCurrencies(CodeList codes) {
    if (!std::all_of(codes.begin(), codes.end(), core::isCurrencyCode)) {
        return;
    }
    auto next = std::make_shared<const CodeList>(std::move(codes));
    setState([&](AppState &s) { s.currencies = std::move(next); });
}

void AppStore::setKeypadOpen(bool open) {
    setState([&](AppState &s) { s.keypadOpen = open; });
}

void AppStore::setAdjustment(const std::string &code, std::optional<core::Adjustment> adjustment) {
    if (!allText({code, adjustment ? adjustment->per : ""})) {
        return;
    }
    auto next = core::withAdjustment(state_.adjustments, code, adjustment);
    setState([&](AppState &s) { s.adjustments = std::move(next); });
}

void AppStore::recordHistory() {
    if (!state_.keepHistory || state_.fresh) {
        return;
    }
    const std::string expr(core::trimTrailingOperators(state_.expr));
    auto value = core::evaluateLenient(expr);
    if (!value || value->isZero()) {
        return;
    }

    HistoryEntry entry;
    const auto rates = currentRates();
    auto addValue = [&](const std::string &code) {
        auto amount = core::amountIn(*value, state_.active, code, rates.get());
        if (amount) {
            entry.values.emplace_back(code, core::formatCanonical(*amount, code));
        }
    };
    const CodeList &list = *state_.currencies;
    if (std::find(list.begin(), list.end(), state_.active) == list.end()) {
        addValue(state_.active); // the entry always holds the currency it was typed in
    }
    for (const auto &code : list) {
        addValue(code);
    }

    entry.at = services_.clock.now();
    entry.id = base36(entry.at);
    entry.active = state_.active;
    entry.expr = expr;
    auto next = std::make_shared<const History>(mergeHistory(*state_.history, entry));
    setState([&](AppState &s) { s.history = std::move(next); });
}

void AppStore::restoreHistory(const HistoryEntry &entry) {
    if (!core::isCurrencyCode(entry.active) || !allText({entry.expr})) {
        return;
    }
    std::shared_ptr<const CodeList> currencies = state_.currencies;
    if (std::find(currencies->begin(), currencies->end(), entry.active) == currencies->end()) {
        auto appended = std::make_shared<CodeList>(*currencies);
        appended->push_back(entry.active);
        currencies = std::move(appended);
    }
    setState([&](AppState &s) {
        s.currencies = std::move(currencies);
        s.active = entry.active;
        s.expr = entry.expr;
        s.fresh = true;
    });
}

void AppStore::removeHistory(const std::string &id) {
    auto next = std::make_shared<History>(*state_.history);
    std::erase_if(*next, [&](const HistoryEntry &e) { return e.id == id; });
    setState([&](AppState &s) { s.history = std::move(next); });
}

void AppStore::clearHistory() {
    setState([](AppState &s) { s.history = std::make_shared<const History>(); });
}

void AppStore::setKeepHistory(bool keep) {
    setState([&](AppState &s) {
        s.keepHistory = keep;
        if (!keep) {
            s.history = std::make_shared<const History>();
        }
    });
}

void AppStore::setHaptics(bool on) {
    setState([&](AppState &s) { s.haptics = on; });
}

void AppStore::setTheme(Theme theme) {
    setState([&](AppState &s) { s.theme = theme; });
}

void AppStore::restoreState() {
    std::optional<std::string> stored;
    if (services_.storage) {
        stored = services_.storage->get(storageKey);
    }
    RestoreResult result = mergeStored(state_, stored);
    // An empty file (a write the system never finished, or /dev/null given as the file) holds
    // nothing that a copy aside would keep.
    if (stored && !result.whole && !core::trimmedText(*stored).empty()) {
        keepAside(*services_.storage, *stored, services_.clock.now());
    }
    if (result.outcome == RestoreOutcome::unreadable) {
        return;
    }
    setState([&](AppState &s) { s = std::move(result.state); }, false);
}

} // namespace zorpa::state
