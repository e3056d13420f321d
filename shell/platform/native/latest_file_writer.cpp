#include "shell/platform/native/latest_file_writer.hpp"

#include "shell/platform/native/atomic_file.hpp"

namespace zorpa::platform {

LatestFileWriter::LatestFileWriter(std::filesystem::path file)
    : file_(std::move(file)), thread_([this] { loop(); }) {}

LatestFileWriter::~LatestFileWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void LatestFileWriter::write(std::string text) {
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(text);
        ++queued_;
    }
    changed_.notify_all();
}

void LatestFileWriter::flush() {
    std::unique_lock lock(mutex_);
    std::uint64_t target = queued_;
    changed_.wait(lock, [&] { return written_ >= target; });
}

std::optional<std::string> LatestFileWriter::lastError() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void LatestFileWriter::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return pending_.has_value() || stopping_; });
        if (!pending_) {
            return;
        }
        std::string text = std::move(*pending_);
        pending_.reset();
        std::uint64_t generation = queued_;
        lock.unlock();
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        std::optional<std::string> error = writeFileAtomically(file_, text);
        lock.lock();
        error_ = std::move(error);
        written_ = generation;
        changed_.notify_all();
    }
}

} // namespace zorpa::platform
