#pragma once

#include "ports/result.hpp"
#include "shell/updater/update_error.hpp"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zorpa::updater {

// How the updater talks to its server. Certificates and host names are always verified and
// only HTTPS is spoken, on the first request and after every redirect.
struct TransportOptions {
    std::chrono::milliseconds timeout{std::chrono::minutes(10)}; // a whole request
    std::chrono::seconds stallTimeout{30}; // no byte arriving for this long ends a request
    std::string caFile; // trust only these certificates; empty: the system's store
};

// Reports bytes received so far and the announced total, when there is one.
using FetchProgress = std::function<void(std::size_t received, std::optional<std::size_t> total)>;

// GETs an HTTPS address and yields its body when the status is 2xx and the body holds at most
// `maxBytes`.
Result<std::shared_ptr<const std::string>, UpdateError>
fetchHttps(std::string_view url, std::size_t maxBytes, const TransportOptions &options,
           const FetchProgress &progress = {});

// True when the address has the https scheme (any letter case).
bool isHttpsUrl(std::string_view url);

} // namespace zorpa::updater
