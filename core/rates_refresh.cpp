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
                               platform::Http &http, const platform::Clock &clock,
                               std::vector<std::string> sources)
    : context_(std::make_shared<const Context>(
          Context{std::move(getState), std::move(setState), &http, &clock, std::move(sources)})) {}

RatesRefresher::RatesRefresher(std::function<RatesFields()> getState,
                               std::function<void(const RatesChange &)> setState,
                               platform::Http &http, const platform::Clock &clock, std::string url)
    : RatesRefresher(std::move(getState), std::move(setState), http, clock,
                     std::vector<std::string>{std::move(url)}) {}

void RatesRefresher::refreshRates(bool force) const {
    const RatesFields current = context_->getState();
    if (current.status == RatesStatus::loading)
        return;
    if (!force && !refreshDue(context_->clock->now(), current.lastChecked))
        return;
    context_->setState({.status = RatesStatus::loading});
    ask(context_, 0);
}

void RatesRefresher::ask(const std::shared_ptr<const Context> &context, std::size_t source) {
    auto finish = [context](const RatesResult *outcome) {
        const platform::Millis now = context->clock->now();
        if (!outcome) {
            context->setState({.lastChecked = now, .status = RatesStatus::error});
            return;
        }
        // Compared with the document in use now, not when the request started.
        const RatesFields latest = context->getState();
        RatesChange change{.lastChecked = now, .status = RatesStatus::idle};
        if (adoptsRates(outcome->value(), latest.rates.get(), now))
            change.rates = std::make_shared<const RatesSnapshot>(outcome->value());
        context->setState(change);
    };
    if (source >= context->sources.size()) {
        finish(nullptr);
        return;
    }
    // Only a source's first answer counts: the refresh has moved on or ended after it.
    auto answered = std::make_shared<bool>(false);
    fetchRates(*context->http, context->sources[source],
               [context, source, answered, finish](const RatesResult &outcome) {
                   if (*answered)
                       return;
                   *answered = true;
                   if (outcome)
                       finish(&outcome);
                   else
                       ask(context, source + 1);
               });
}

} // namespace zorpa::core
