#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zorpa::desktop {

// What a second start of the program asks of the window that runs: to be shown, with the sum it
// was started with, if any.
struct InstanceRequest {
    std::string sum;             // "--sum TEXT"; empty: the window shows what it shows
    std::string activationToken; // the desktop's startup notification id or activation token
};

// A request is one line of JSON; the running window reads no more than this of a peer.
inline constexpr std::size_t maxRequestBytes = 16 * 1024;
// What the running window answers a request it took.
inline constexpr std::string_view requestTaken = "ok\n";

// The request as the line a second start sends, newline included; none when it would be longer
// than maxRequestBytes. Bytes of the sum that are not UTF-8 become U+FFFD.
std::optional<std::string> requestLine(const InstanceRequest &request);

// The request in `line` (without its newline): a JSON object whose members "sum" and
// "activation", each optional, are text. Anything else, or a token that is not printable ASCII,
// is refused with the reason.
std::optional<InstanceRequest> readRequestLine(std::string_view line, std::string *why = nullptr);

} // namespace zorpa::desktop
