#include "shell/desktop/instance_rendezvous.hpp"

#include "shell/desktop/shell_config.hpp"
#include "shell/platform/native/unique_fd.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <glib.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>

namespace zorpa::desktop {

using platform::UniqueFd;

namespace {

using Clock = std::chrono::steady_clock;

std::string failed(const std::string &what) {
    return what + ": " + std::strerror(errno);
}

// A folder of the user's that no one else may enter.
bool isPrivateFolder(const std::filesystem::path &folder) {
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

std::variant<std::filesystem::path, std::string>
privateFolder(const std::filesystem::path &cacheDir) {
    const char *runtime = g_getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && isPrivateFolder(runtime)) {
        return std::filesystem::path(runtime);
    }
    // Folders of the cache are the user's alone, as GLib makes them.
    const std::filesystem::path folder = cacheDir / "instance";
    if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
        return failed("cannot make " + folder.string());
    }
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid() ||
        ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)) {
        return folder.string() + " is not a folder of this user's alone";
    }
    return folder;
}

bool addressOf(const std::filesystem::path &socket, sockaddr_un &address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (socket.native().size() >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, socket.c_str(), socket.native().size());
    return true;
}

bool sameUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// Binds the socket, in place of one a program that has gone may have left.
InstanceClaim own(const Rendezvous &place, UniqueFd lock) {
    sockaddr_un address;
    addressOf(place.socket, address);
    ::unlink(place.socket.c_str());
    UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!listener ||
        ::bind(listener.get(), reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        return failed("cannot bind " + place.socket.string());
    }
    if (::chmod(place.socket.c_str(), 0600) != 0 || ::listen(listener.get(), 16) != 0) {
        return failed("cannot listen at " + place.socket.string());
    }
    return std::make_unique<InstanceOwner>(place, lock.release(), listener.release());
}

int millisecondsUntil(Clock::time_point end) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    return static_cast<int>(std::max<std::int64_t>(0, left.count()));
}

// Waits until `fd` is ready for `events` or the time is up.
bool ready(int fd, short events, Clock::time_point end) {
    pollfd watched{fd, events, 0};
    int n = 0;
    do {
        n = ::poll(&watched, 1, millisecondsUntil(end));
    } while (n < 0 && errno == EINTR);
    return n > 0;
}

// Sends the request to the owner; true once it has answered that it took it. False when no one
// listens yet (the owner is starting) or any more (it is going), which is worth another try.
bool handOver(const Rendezvous &place, std::string_view line, Clock::time_point end) {
    sockaddr_un address;
    addressOf(place.socket, address);
    UniqueFd peer(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!peer ||
        ::connect(peer.get(), reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 ||
        !sameUser(peer.get())) {
        return false;
    }
    while (!line.empty()) {
        if (!ready(peer.get(), POLLOUT, end)) {
            return false;
        }
        ssize_t sent = ::send(peer.get(), line.data(), line.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        }
        line.remove_prefix(sent > 0 ? static_cast<std::size_t>(sent) : 0);
    }
    std::string answer;
    while (answer.size() < requestTaken.size() && ready(peer.get(), POLLIN, end)) {
        char bytes[8];
        ssize_t got = ::recv(peer.get(), bytes, requestTaken.size() - answer.size(), 0);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
            return false;
        }
        answer.append(bytes, got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    return answer == requestTaken;
}

} // namespace

std::variant<Rendezvous, std::string> rendezvousOf(const std::filesystem::path &dataDir,
                                                   const std::filesystem::path &cacheDir) {
    auto folder = privateFolder(cacheDir);
    if (auto *why = std::get_if<std::string>(&folder)) {
        return *why;
    }
    std::unique_ptr<gchar, decltype(&g_free)> digest(
        g_compute_checksum_for_string(G_CHECKSUM_SHA256, dataDir.c_str(), -1), g_free);
    const std::string name = std::string(appIdentifier) + "-" + std::string(digest.get(), 16);
    const std::filesystem::path &in = std::get<std::filesystem::path>(folder);
    Rendezvous place{in / (name + ".socket"), in / (name + ".lock")};
    sockaddr_un address;
    if (!addressOf(place.socket, address)) {
        return "the path " + place.socket.string() + " is too long for a socket";
    }
    return place;
}

InstanceClaim claimInstance(const Rendezvous &place, const InstanceRequest &request,
                            std::chrono::milliseconds patience) {
    std::optional<std::string> line = requestLine(request);
    if (!line) {
        return std::string("the sum is too long to hand to the running window");
    }
    UniqueFd lock(::open(place.lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock) {
        return failed("cannot open " + place.lock.string());
    }
    const Clock::time_point end = Clock::now() + patience;
    for (;;) {
        if (::flock(lock.get(), LOCK_EX | LOCK_NB) == 0) {
            return own(place, std::move(lock));
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return failed("cannot lock " + place.lock.string());
        }
        if (handOver(place, *line, end)) {
            return HandedOver{};
        }
        if (Clock::now() >= end) {
            return std::string("the running window did not answer");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace zorpa::desktop
