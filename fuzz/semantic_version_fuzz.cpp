#include "fuzz_check.hpp"
#include "shell/updater/semantic_version.hpp"

using namespace zorpa;
using fuzz::require;
using updater::SemanticVersion;

// Two versions, one a line: the order between them is a total order and agrees with the helpers.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text = fuzz::textOf(data, size);
    const std::size_t newline = text.find('\n');
    const std::string_view a = text.substr(0, newline);
    const std::string_view b = newline == std::string_view::npos ? a : text.substr(newline + 1);
    const auto first = SemanticVersion::parse(a);
    const auto second = SemanticVersion::parse(b);
    require(updater::sameVersion(a, b) == updater::sameVersion(b, a));
    if (!first || !second) {
        require(!updater::isNewerVersion(a, b));
        return 0;
    }
    require((*first <=> *first) == 0);
    const auto forward = *first <=> *second;
    const auto backward = *second <=> *first;
    require((forward < 0) == (backward > 0) && (forward == 0) == (backward == 0));
    require(updater::isNewerVersion(a, b) == (forward > 0));
    return 0;
}
