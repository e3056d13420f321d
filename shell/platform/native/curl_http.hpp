#pragma once

#include "ports/http.hpp"

#include <cstddef>
#include <memory>
#include <string>

namespace zorpa::platform {

struct CurlHttpOptions {
    long timeoutMs = 15000; // whole request, connection included
    std::size_t maxBodyBytes = maxHttpBodyBytes;
    std::string caFile; // certificates to trust instead of the system's store
};

// The Http port over httpsGet, the system's CA store unless `caFile` is given. Blocking: `done`
// runs before get returns.
std::unique_ptr<Http> makeCurlHttp(CurlHttpOptions options = {});

} // namespace zorpa::platform
