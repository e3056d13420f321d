#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zorpa::desktop {

// The origin ("scheme://host[:port]", lower case) of an http or https address, or none for any
// other text, including addresses with user information or without a host.
std::optional<std::string> webOrigin(std::string_view url);

// The Content-Security-Policy header sent with the interface's pages: the script digests join
// the script sources, and the network is limited to the given origins besides the page's own.
std::string contentPolicy(std::span<const std::string> scriptDigests,
                          std::span<const std::string> connectOrigins);

} // namespace zorpa::desktop
