#include "shell/desktop/host_storage.hpp"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "shell/platform/atomic_file.hpp"

namespace zorpa::desktop {

HostStorage::HostStorage(std::filesystem::path file) : file_(std::move(file)) {
    platform::removeAbandonedTemporaries(file_);
    std::ifstream in(file_, std::ios::binary);
    if (in) {
        std::ostringstream text;
        text << in.rdbuf();
        nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
        bool valid = parsed.is_object();
        for (auto it = parsed.begin(); valid && it != parsed.end(); ++it) {
            valid = it.value().is_string();
        }
        if (valid) {
            for (auto it = parsed.begin(); it != parsed.end(); ++it) {
                std::string value = it.value().get<std::string>();
                bytes_ += it.key().size() + value.size();
                items_.emplace(it.key(), std::move(value));
            }
        } else {
            std::filesystem::path aside = file_;
            aside += ".unreadable";
            std::error_code ec;
            std::filesystem::rename(file_, aside, ec);
            loadError_ = file_.string() + " is not a stored item list; moved to " + aside.string();
        }
    }
    writer_ = std::thread([this] { writerLoop(); });
}

HostStorage::~HostStorage() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

std::optional<std::string> HostStorage::get(std::string_view key) const {
    auto it = items_.find(std::string(key));
    return it == items_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<std::string> HostStorage::set(const std::string &key, const std::string &value) {
    auto it = items_.find(key);
    std::size_t without = bytes_ - (it == items_.end() ? 0 : key.size() + it->second.size());
    if (without + key.size() + value.size() > kMaxBytes) {
        return "the stored items would exceed " + std::to_string(kMaxBytes) + " bytes";
    }
    items_[key] = value;
    bytes_ = without + key.size() + value.size();
    queueWrite();
    return std::nullopt;
}

void HostStorage::remove(const std::string &key) {
    auto it = items_.find(key);
    if (it == items_.end()) {
        return;
    }
    bytes_ -= key.size() + it->second.size();
    items_.erase(it);
    queueWrite();
}

std::string HostStorage::itemsJson() const {
    nlohmann::json object = nlohmann::json::object();
    for (const auto &[key, value] : items_) {
        object[key] = value;
    }
    // ASCII escapes keep the text safe to place inside a script whatever the items hold.
    return object.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

void HostStorage::queueWrite() {
    std::string text = itemsJson();
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(text);
        ++queued_;
    }
    changed_.notify_all();
}

void HostStorage::flush() {
    std::unique_lock lock(mutex_);
    std::uint64_t target = queued_;
    changed_.wait(lock, [&] { return written_ >= target; });
}

std::optional<std::string> HostStorage::lastWriteError() const {
    std::lock_guard lock(mutex_);
    return writeError_;
}

void HostStorage::writerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return pending_.has_value() || stopping_; });
        if (!pending_) {
            return;
        }
        // Only the newest text is written: it holds every earlier change.
        std::string text = std::move(*pending_);
        pending_.reset();
        std::uint64_t generation = queued_;
        lock.unlock();
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        std::optional<std::string> error = platform::writeFileAtomically(file_, text);
        lock.lock();
        writeError_ = std::move(error);
        written_ = generation;
        changed_.notify_all();
    }
}

} // namespace zorpa::desktop
