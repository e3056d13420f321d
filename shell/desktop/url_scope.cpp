#include "shell/desktop/url_scope.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "shell/desktop/content_policy.hpp"

namespace zorpa::desktop {

bool isOpenableUrl(std::string_view url) {
    // Another program parses the address; anything it might read differently is refused.
    if (url.empty() || std::any_of(url.begin(), url.end(), [](char c) {
            auto u = static_cast<unsigned char>(c);
            return u <= 0x20 || u == 0x7f;
        })) {
        return false;
    }
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme == "mailto" || scheme == "tel") {
        return colon + 1 < url.size();
    }
    if (scheme == "http" || scheme == "https") {
        return webOrigin(url).has_value();
    }
    return false;
}

} // namespace zorpa::desktop
