#include "fuzz_check.hpp"
#include "shell/desktop/asset_table.hpp"

#include <array>

using namespace zorpa;
using fuzz::require;

namespace {

constexpr std::array<desktop::Asset, 4> fuzzAssets{{
    {"assets/index-1a2b.js", "text/javascript", "", 0, "'sha256-x'"},
    {"assets/index-3c4d.css", "text/css", "", 0, ""},
    {"index.html", "text/html", "", 0, ""},
    {"sw.js", "text/javascript", "", 0, "'sha256-y'"},
}};

bool hasParentSegment(std::string_view key) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = key.find_first_of("/\\", start);
        if (key.substr(start, end - start) == "..")
            return true;
        if (end == std::string_view::npos)
            return false;
        start = end + 1;
    }
}

} // namespace

// A page's request path: the key never climbs out, and the answer is one of the table's files.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view path = fuzz::textOf(data, size);
    require(desktop::decodePercent(path).size() <= path.size());
    if (const auto key = desktop::assetKeyFor(path)) {
        require(key->find('\0') == std::string::npos && !hasParentSegment(*key));
    }
    const desktop::AssetTable table(fuzzAssets);
    if (const desktop::Asset *asset = table.resolve(path)) {
        require(asset >= fuzzAssets.data() && asset < fuzzAssets.data() + fuzzAssets.size());
    }
    return 0;
}
