#include "ui/rate_history_loader.hpp"

#include "core/json_read.hpp"
#include "core/source_schedule.hpp"
#include "core/translate.hpp"

#include <nlohmann/json.hpp>
#include <utility>

namespace zorpa::ui {

namespace {

std::string storageKey(const std::string &base, const std::string &quote, ChartRange range) {
    return "zorpa-history-" + base + "-" + quote + (range == ChartRange::year ? "-year" : "-month");
}

// A kept answer: {"at": ms, "body": text}.
struct Kept {
    platform::Millis at = 0;
    std::string body;
};

std::optional<Kept> readKept(const std::string &text) {
    auto json = core::readJson(text);
    if (!json || !json.value().is_object()) {
        return std::nullopt;
    }
    auto at = json.value().find("at");
    auto body = json.value().find("body");
    if (at == json.value().end() || !at->is_number_integer() || body == json.value().end() ||
        !body->is_string()) {
        return std::nullopt;
    }
    return Kept{at->get<platform::Millis>(), body->get<std::string>()};
}

} // namespace

std::string timeSeriesUrl(const std::vector<std::string> &sources) {
    for (const std::string &source : sources) {
        std::string address = source.substr(0, source.find_first_of("?#"));
        const auto path = address.find('/', address.find("://") + 3);
        if (path != std::string::npos && address.substr(path) == "/v2/rates") {
            return address;
        }
    }
    return std::string(core::frankfurterSeries);
}

std::string historyUrl(const std::string &series, const std::string &base, const std::string &quote,
                       ChartRange range, platform::Millis now) {
    const bool year = range == ChartRange::year;
    return core::seriesUrl(series, base, quote,
                           core::isoDay(now - (year ? 365 : 30) * core::dayMillis),
                           core::isoDay(now), year);
}

RateHistoryLoader::RateHistoryLoader(platform::Http &http, platform::Storage *storage,
                                     const platform::Clock &clock, std::string series,
                                     std::function<void()> onChange)
    : http_(http), storage_(storage), clock_(clock), series_(std::move(series)),
      onChange_(std::move(onChange)) {}

RateHistoryLoader::~RateHistoryLoader() {
    *alive_ = false;
}

void RateHistoryLoader::load(const std::string &base, const std::string &quote, ChartRange range) {
    const std::string key = storageKey(base, quote, range);
    if (key == key_ && view_.loading) {
        return;
    }
    key_ = key;
    view_ = {};
    const platform::Millis now = clock_.now();
    const std::string url = historyUrl(series_, base, quote, range, now);
    if (auto text = storage_ ? storage_->get(key) : std::nullopt) {
        if (auto kept = readKept(*text)) {
            if (auto points = core::pairHistory(kept->body, base, quote)) {
                view_.points = std::move(points.value());
                view_.fetchedAt = kept->at;
                if (kept->at <= now && now - kept->at < core::sourceCadence(url)) {
                    return;
                }
            }
        }
    }
    view_.loading = true;
    http_.get(url, [this, alive = alive_, key, base, quote](const platform::HttpResult &result) {
        if (*alive) {
            answered(key, base, quote, result);
        }
    });
}

void RateHistoryLoader::answered(const std::string &key, const std::string &base,
                                 const std::string &quote, const platform::HttpResult &result) {
    if (key != key_) {
        return; // the sheet has moved on to another pair
    }
    view_.loading = false;
    if (!result) {
        view_.failure = "offline";
    } else if (result.value().status < 200 || result.value().status > 299) {
        view_.failure = core::fill(core::tr("History request failed ({status})"),
                                   {{"status", std::to_string(result.value().status)}});
    } else if (auto points = core::pairHistory(result.value().body, base, quote); !points) {
        view_.failure = points.error().message;
    } else {
        view_.points = std::move(points.value());
        view_.fetchedAt = clock_.now();
        keep(key, result.value().body);
    }
    onChange_();
}

void RateHistoryLoader::keep(const std::string &key, const std::string &body) {
    if (!storage_) {
        return;
    }
    // A kept text that does not read is set aside, not lost.
    if (auto before = storage_->get(key); before && !readKept(*before)) {
        storage_->set(key + "-unreadable", *before);
    }
    nlohmann::json kept = {{"at", clock_.now()}, {"body", body}};
    storage_->set(key, kept.dump());
}

} // namespace zorpa::ui
