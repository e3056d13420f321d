#include "shell/desktop/host_storage.hpp"

#include "core/iso_instant.hpp"
#include "core/json_read.hpp"
#include "core/utf8.hpp"
#include "shell/platform/native/atomic_file.hpp"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/file.h>

namespace zorpa::desktop {

namespace {

// A name beside `file` with the time in it that no earlier copy holds.
std::filesystem::path asidePath(const std::filesystem::path &file) {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    std::filesystem::path first = file;
    first += ".unreadable-" + core::compactUtc(now);
    std::filesystem::path aside = first;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
        aside = first;
        aside += '-';
        aside += std::to_string(n);
    }
    return aside;
}

// Takes the lock that makes this process the one writer of the store in `folder`. Answers the
// lock, or none when another process holds it. Where no lock can be had at all (a folder that
// cannot be made, a file system without locks) the store writes as it did without one: the
// program's rendezvous is the first guard against a second writer.
std::optional<platform::UniqueFd> lockWriter(const std::filesystem::path &folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path lock = folder / HostStorage::lockName;
    platform::UniqueFd fd(::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd && ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            return std::nullopt;
        }
        fd = platform::UniqueFd();
    }
    return fd;
}

} // namespace

HostStorage::HostStorage(std::filesystem::path file) : file_(std::move(file)), writer_(file_) {
    if (std::optional<platform::UniqueFd> lock = lockWriter(file_.parent_path())) {
        lock_ = std::move(*lock);
        platform::removeAbandonedTemporaries(file_);
    } else {
        // The writer's temporaries may be on their way into place.
        heldElsewhere_ = "another Zorpa holds the stored state (" + file_.parent_path().string() +
                         "); changes in this window are not saved";
    }
    load();
}

// Item by item: an item that is not text is left out alone, and the file is copied aside first,
// since the next write leaves that item out. A file that does not read at all, or is larger than
// any this store writes, is moved aside whole.
void HostStorage::load() {
    StoredItems stored = readStoredItems(file_);
    std::error_code ec;
    if (stored.unreadable && heldElsewhere_) {
        // The writer keeps it aside; this store starts empty and leaves it be.
        loadError_ = file_.string() + " " + *stored.unreadable;
        return;
    }
    if (stored.unreadable) {
        const std::filesystem::path aside = asidePath(file_);
        std::filesystem::rename(file_, aside, ec);
        loadError_ = file_.string() + " " + *stored.unreadable + "; moved to " + aside.string();
        return;
    }
    items_ = std::move(stored.items);
    bytes_ = stored.bytes;
    if (stored.leftOut > 0 && !heldElsewhere_) {
        const std::filesystem::path aside = asidePath(file_);
        std::filesystem::copy_file(file_, aside, ec);
        loadError_ = file_.string() + ": " + std::to_string(stored.leftOut) +
                     (stored.leftOut == 1 ? " item is" : " items are") +
                     " not text and left out; copied to " + aside.string();
    }
}

std::optional<std::string> HostStorage::get(std::string_view key) const {
    auto it = items_.find(std::string(key));
    return it == items_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<std::string> HostStorage::set(const std::string &key, const std::string &value) {
    if (!core::isValidUtf8(key) || !core::isValidUtf8(value)) {
        return "the item " +
               nlohmann::json(key).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace) +
               " is not valid UTF-8 text";
    }
    auto it = items_.find(key);
    std::size_t without = bytes_ - (it == items_.end() ? 0 : key.size() + it->second.size());
    if (without + key.size() + value.size() > maxBytes) {
        return "the stored items would exceed " + std::to_string(maxBytes) + " bytes";
    }
    std::optional<std::string> previous;
    if (it != items_.end()) {
        previous = std::move(it->second);
    }
    items_[key] = value;
    std::string text = itemsJson();
    if (text.size() > maxFileBytes) {
        if (previous) {
            items_[key] = std::move(*previous);
        } else {
            items_.erase(key);
        }
        return "the stored items would exceed " + std::to_string(maxFileBytes) +
               " bytes once written";
    }
    bytes_ = without + key.size() + value.size();
    write(std::move(text));
    return std::nullopt;
}

void HostStorage::remove(const std::string &key) {
    auto it = items_.find(key);
    if (it == items_.end()) {
        return;
    }
    bytes_ -= key.size() + it->second.size();
    items_.erase(it);
    write(itemsJson());
}

// The page goes on with its changes where another program writes the file; they are not kept.
void HostStorage::write(std::string text) {
    if (!heldElsewhere_) {
        writer_.write(std::move(text));
    }
}

std::string HostStorage::itemsJson() const {
    nlohmann::json object = nlohmann::json::object();
    for (const auto &[key, value] : items_) {
        object[key] = value;
    }
    // ASCII escapes keep the text safe to place inside a script whatever the items hold.
    return object.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

void HostStorage::flush() {
    writer_.flush();
}

std::optional<std::string> HostStorage::lastWriteError() const {
    return writer_.lastError();
}

} // namespace zorpa::desktop
