#pragma once

#include "core/result.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace zorpa::platform {

struct HttpResponse {
    int status = 0;
    std::string body;
};

// Why no response arrived: no connection, name not found, refused, interrupted, time limit, body
// too large. The message is for diagnosis only.
struct HttpFailure {
    std::string message;
};

using HttpResult = Result<HttpResponse, HttpFailure>;

// HTTPS GET. Requests are never answered from a local cache without asking the server.
class Http {
  public:
    using Completion = std::function<void(const HttpResult &)>;

    virtual ~Http() = default;
    // Sends a GET of `url`; `done` runs once, with the response whatever its status, or a failure.
    virtual void get(const std::string &url, Completion done) = 0;
};

// Largest body an adapter accepts; a feed that sends more is a failure, not a memory exhaustion.
constexpr std::size_t maxHttpBodyBytes = 4 * 1024 * 1024;

struct CurlHttpOptions {
    long timeoutMs = 15000; // whole request, connection included
    std::size_t maxBodyBytes = maxHttpBodyBytes;
    std::string caFile; // certificates to trust instead of the system's store
};

// libcurl over HTTPS only, the system's CA store unless `caFile` is given. Blocking: `done` runs
// before get returns. Native builds only.
std::unique_ptr<Http> makeCurlHttp(CurlHttpOptions options = {});

// The page's fetch with cache mode "no-cache": a cached copy serves only after the server has
// confirmed it. `done` runs later from the event loop. Browser build only.
std::unique_ptr<Http> makeFetchHttp();

} // namespace zorpa::platform
