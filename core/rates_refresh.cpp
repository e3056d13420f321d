#include "core/rates_refresh.hpp"

#include "core/iso_instant.hpp"

#include <utility>

namespace zorpa::core {

bool adoptsRates(const RatesSnapshot &incoming, const RatesSnapshot *inUse, platform::Millis now) {
    if (!inUse)
        return false;
    auto incomingAt = instantMillis(incoming.updatedAt());
    auto inUseAt = instantMillis(inUse->updatedAt());
    if (!incomingAt || !inUseAt)
        return false;
    const auto ahead = [now](std::int64_t at) {
        return isInstant(now) && at - now > futureSlack; // both within a date's range
    };
    if (ahead(*inUseAt))
        return true;
    return (ahead(*incomingAt) ? now : *incomingAt) >= *inUseAt;
}

bool refreshDue(platform::Millis now, platform::Millis lastChecked) {
    if (!isInstant(now) || !isInstant(lastChecked) || lastChecked > now)
        return true;
    return now - lastChecked >= refreshInterval; // both within a date's range: no overflow
}

RatesRefresher::RatesRefresher(std::function<RatesFields()> getState,
                               std::function<void(const RatesChange &)> setState,
                               platform::Http &http, const platform::Clock &clock, std::string url)
    : context_(std::make_shared<const Context>(
          Context{std::move(getState), std::move(setState), &http, &clock, std::move(url)})) {}

void RatesRefresher::refreshRates(bool force) const {
    const RatesFields current = context_->getState();
    if (current.status == RatesStatus::loading)
        return;
    if (!force && !refreshDue(context_->clock->now(), current.lastChecked))
        return;
    context_->setState({.status = RatesStatus::loading});
    fetchRates(*context_->http, context_->url, [context = context_](const RatesResult &outcome) {
        const platform::Millis now = context->clock->now();
        if (!outcome) {
            context->setState({.lastChecked = now, .status = RatesStatus::error});
            return;
        }
        // Compared with the document in use now, not when the request started.
        const RatesFields latest = context->getState();
        RatesChange change{.lastChecked = now, .status = RatesStatus::idle};
        if (adoptsRates(outcome.value(), latest.rates.get(), now))
            change.rates = std::make_shared<const RatesSnapshot>(outcome.value());
        context->setState(change);
    });
}

} // namespace zorpa::core
