#include "shell/platform/native/atomic_file.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace zorpa::platform {
namespace {

constexpr std::string_view temporarySuffix = "XXXXXX";

std::string failure(const char *step, const std::filesystem::path &path) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// ".NAME." before the six characters mkostemp chooses.
std::string temporaryPrefix(const std::filesystem::path &file) {
    return "." + file.filename().string() + ".";
}

// A new temporary file beside `file`, locked; -1 on failure. A cleaner may have taken the name
// between its creation and the lock; then it is gone from the folder and another one is made.
// Where the file system has no locks, neither has the cleaner, which then removes nothing.
int createLockedTemporary(std::string &pattern) {
    const std::string model = pattern;
    for (;;) {
        pattern = model;
        int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) {
            return -1;
        }
        struct stat info {};
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &info) != 0 || info.st_nlink > 0) {
            return fd;
        }
        ::close(fd);
    }
}

bool isTemporaryName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + temporarySuffix.size() || !name.starts_with(prefix)) {
        return false;
    }
    for (char c : name.substr(prefix.size())) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::string> writeFileAtomically(const std::filesystem::path &file,
                                               std::string_view text, unsigned mode) {
    std::filesystem::path dir = file.parent_path();
    std::string pattern = (dir / (temporaryPrefix(file) + std::string(temporarySuffix))).string();
    int fd = createLockedTemporary(pattern);
    if (fd < 0) {
        return failure("cannot create a file in", dir);
    }
    std::filesystem::path temp = pattern;
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0 || !writeAll(fd, text) || ::fsync(fd) != 0) {
        std::string error = failure("cannot write", temp);
        ::unlink(temp.c_str());
        ::close(fd);
        return error;
    }
    // The lock is held until the rename, so that no cleaner takes the finished file.
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        std::string error = failure("cannot replace", file);
        ::unlink(temp.c_str());
        ::close(fd);
        return error;
    }
    if (::close(fd) != 0) {
        return failure("cannot write", file);
    }
    // The rename itself is durable only once the folder is synced.
    int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return std::nullopt;
}

void removeAbandonedTemporaries(const std::filesystem::path &file) {
    const std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
    const std::string prefix = temporaryPrefix(file);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path candidate = it->path();
        if (!isTemporaryName(candidate.filename().string(), prefix)) {
            continue;
        }
        int fd = ::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        // Only a file nobody writes any more, and still the one under that name.
        struct stat opened {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
            S_ISREG(opened.st_mode) && ::lstat(candidate.c_str(), &named) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
            ::unlink(candidate.c_str());
        }
        ::close(fd);
    }
}

} // namespace zorpa::platform
