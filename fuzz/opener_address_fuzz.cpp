#include "fuzz_check.hpp"
#include "shell/desktop/url_scope.hpp"

#include <algorithm>
#include <cctype>
#include <string>

using namespace zorpa;
using fuzz::require;

// An address a page asks the system to open: one that passes has no space or control character,
// one of the four schemes, and no mail field beyond a subject and a body.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view url = fuzz::textOf(data, size);
    if (!desktop::isOpenableUrl(url)) {
        return 0;
    }
    require(std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    }));
    std::string lower(url);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool web = lower.starts_with("http://") || lower.starts_with("https://");
    const bool mail = lower.starts_with("mailto:");
    const bool tel = lower.starts_with("tel:");
    require(web || mail || tel);
    if (mail) {
        const std::size_t question = lower.find('?');
        std::string_view query =
            question == std::string::npos ? "" : std::string_view(lower).substr(question);
        for (std::size_t at = 0; at < query.size(); ++at) {
            if (query[at] == '?' || query[at] == '&')
                require(query.substr(at + 1).starts_with("subject=") ||
                        query.substr(at + 1).starts_with("body="));
        }
        require(lower.find('%') == std::string::npos || question < lower.find('%'));
    }
    if (tel) {
        require(lower.find_first_not_of("+0123456789", 4) == std::string::npos);
    }
    return 0;
}
