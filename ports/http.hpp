#pragma once

#include "ports/result.hpp"

#include <cstddef>
#include <functional>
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

} // namespace zorpa::platform
