// The running window's side of the rendezvous: it accepts second starts on the main loop and
// reads each one's request, bounded in size and time, so that a peer that sends too much,
// nothing or garbage costs it a closed connection and no more.
#include "shell/desktop/instance_rendezvous.hpp"
#include "shell/platform/native/unique_fd.hpp"

#include <cstdio>
#include <glib-unix.h>
#include <list>
#include <sys/socket.h>

namespace zorpa::desktop {

using platform::UniqueFd;

class InstanceServer {
  public:
    InstanceServer(int listenFd, std::function<void(const InstanceRequest &)> take);
    ~InstanceServer();
    InstanceServer(const InstanceServer &) = delete;
    InstanceServer &operator=(const InstanceServer &) = delete;

    // At most this many peers are read at once; more are turned away.
    static constexpr std::size_t maxPeers = 8;
    // A peer that has not sent its request by then is dropped.
    static constexpr guint peerTimeoutMs = 2000;

  private:
    struct Peer {
        InstanceServer *server;
        UniqueFd fd;
        std::string received{};
        guint watch = 0;
        guint timer = 0;
    };

    void acceptAll();
    void read(Peer &peer);
    void drop(Peer &peer);

    static gboolean onIncoming(gint, GIOCondition, gpointer self);
    static gboolean onReadable(gint, GIOCondition, gpointer peer);
    static gboolean onTimeout(gpointer peer);

    int listenFd_;
    std::function<void(const InstanceRequest &)> take_;
    guint watch_ = 0;
    std::list<Peer> peers_;
};

InstanceServer::InstanceServer(int listenFd, std::function<void(const InstanceRequest &)> take)
    : listenFd_(listenFd), take_(std::move(take)),
      watch_(g_unix_fd_add(listenFd, G_IO_IN, onIncoming, this)) {}

InstanceServer::~InstanceServer() {
    g_source_remove(watch_);
    while (!peers_.empty()) {
        drop(peers_.front());
    }
}

gboolean InstanceServer::onIncoming(gint, GIOCondition, gpointer self) {
    static_cast<InstanceServer *>(self)->acceptAll();
    return G_SOURCE_CONTINUE;
}

void InstanceServer::acceptAll() {
    for (;;) {
        UniqueFd fd(::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd) {
            return;
        }
        ucred peer{};
        socklen_t size = sizeof(peer);
        if (::getsockopt(fd.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
            peer.uid != ::geteuid() || peers_.size() >= maxPeers) {
            continue;
        }
        Peer &added = peers_.emplace_back(Peer{this, std::move(fd)});
        added.watch = g_unix_fd_add(added.fd.get(), G_IO_IN, onReadable, &added);
        added.timer = g_timeout_add(peerTimeoutMs, onTimeout, &added);
    }
}

gboolean InstanceServer::onReadable(gint, GIOCondition, gpointer data) {
    auto &peer = *static_cast<Peer *>(data);
    peer.server->read(peer);
    return G_SOURCE_CONTINUE;
}

gboolean InstanceServer::onTimeout(gpointer data) {
    auto &peer = *static_cast<Peer *>(data);
    peer.timer = 0;
    peer.server->drop(peer);
    return G_SOURCE_REMOVE;
}

void InstanceServer::read(Peer &peer) {
    char bytes[4096];
    const ssize_t got = ::recv(peer.fd.get(), bytes, sizeof(bytes), 0);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
        return;
    }
    if (got > 0) {
        peer.received.append(bytes, static_cast<std::size_t>(got));
    }
    const std::size_t newline = peer.received.find('\n');
    const bool whole = newline != std::string::npos || got == 0;
    if (!whole && got > 0 && peer.received.size() < maxRequestBytes) {
        return;
    }
    std::optional<InstanceRequest> request;
    std::string why = peer.received.size() >= maxRequestBytes ? "the request is too long"
                                                              : "the peer went without a request";
    if (whole && !peer.received.empty()) {
        request = readRequestLine(std::string_view(peer.received).substr(0, newline), &why);
    }
    if (request) {
        ::send(peer.fd.get(), requestTaken.data(), requestTaken.size(),
               MSG_NOSIGNAL | MSG_DONTWAIT);
    } else {
        std::fprintf(stderr, "zorpa: a request of another start is refused: %s\n", why.c_str());
    }
    drop(peer);
    if (request) {
        take_(*request);
    }
}

void InstanceServer::drop(Peer &peer) {
    if (peer.watch != 0) {
        g_source_remove(peer.watch);
    }
    if (peer.timer != 0) {
        g_source_remove(peer.timer);
    }
    peers_.remove_if([&peer](const Peer &p) { return &p == &peer; });
}

InstanceOwner::InstanceOwner(Rendezvous place, int lockFd, int listenFd)
    : place_(std::move(place)), lockFd_(lockFd), listenFd_(listenFd) {}

InstanceOwner::~InstanceOwner() {
    stopServing();
    ::close(lockFd_);
}

void InstanceOwner::serve(std::function<void(const InstanceRequest &)> take) {
    if (listenFd_ >= 0) {
        server_ = std::make_unique<InstanceServer>(listenFd_, std::move(take));
    }
}

void InstanceOwner::stopServing() {
    server_.reset();
    if (listenFd_ >= 0) {
        // Still the lock's holder: no one else can have bound the name meanwhile.
        ::unlink(place_.socket.c_str());
        ::close(listenFd_);
        listenFd_ = -1;
    }
}

} // namespace zorpa::desktop
