#include "shell/desktop/content_policy.hpp"

#include <algorithm>
#include <cctype>

namespace zorpa::desktop {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool isHostChar(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == ':' || c == '[' || c == ']';
}

} // namespace

std::optional<std::string> webOrigin(std::string_view url) {
    std::size_t colon = url.find("://");
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    std::string scheme = lower(url.substr(0, colon));
    if (scheme != "http" && scheme != "https") {
        return std::nullopt;
    }
    std::string_view rest = url.substr(colon + 3);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty() || authority.front() == ':' ||
        !std::all_of(authority.begin(), authority.end(),
                     [](char c) { return isHostChar(static_cast<unsigned char>(c)); })) {
        return std::nullopt;
    }
    return scheme + "://" + lower(authority);
}

std::string contentPolicy(std::span<const std::string> scriptDigests,
                          std::span<const std::string> connectOrigins) {
    // WebKit compiles WebAssembly only with 'wasm-unsafe-eval' among the script sources.
    std::string policy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'";
    for (const std::string &digest : scriptDigests) {
        policy += ' ';
        policy += digest;
    }
    policy += "; style-src 'self' 'unsafe-inline'; img-src 'self' data:; font-src 'self'; "
              "connect-src 'self'";
    for (const std::string &origin : connectOrigins) {
        policy += ' ';
        policy += origin;
    }
    // The interface uses none of these. The first three do not fall back to default-src, which
    // would let the others load from the page's own origin.
    policy += "; base-uri 'none'; form-action 'none'; frame-ancestors 'none'; frame-src 'none'; "
              "object-src 'none'; worker-src 'none'";
    return policy;
}

} // namespace zorpa::desktop
