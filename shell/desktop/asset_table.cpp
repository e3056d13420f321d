#include "shell/desktop/asset_table.hpp"

#include <algorithm>
#include <array>
#include <brotli/decode.h>

namespace zorpa::desktop {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool hasParentSegment(std::string_view path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        if (path.substr(start, end - start) == "..") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

} // namespace

std::string decodePercent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = hexValue(text[i + 1]);
            int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::optional<std::string> assetKeyFor(std::string_view requestPath) {
    if (!requestPath.empty() && requestPath.back() == '/') {
        requestPath.remove_suffix(1);
    }
    std::string path = decodePercent(requestPath);
    // Backslashes count as separators too, so that "..\" cannot pass for a plain name.
    std::string slashed = path;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    if (path.find('\0') != std::string::npos || hasParentSegment(slashed)) {
        return std::nullopt;
    }
    if (path.empty()) {
        return std::string(startPageName);
    }
    if (path.front() == '/') {
        path.erase(0, 1);
    }
    return path;
}

const Asset *AssetTable::find(std::string_view key) const {
    auto it =
        std::lower_bound(assets_.begin(), assets_.end(), key,
                         [](const Asset &asset, std::string_view k) { return asset.path < k; });
    return it != assets_.end() && it->path == key ? &*it : nullptr;
}

const Asset *AssetTable::resolve(std::string_view requestPath) const {
    std::optional<std::string> key = assetKeyFor(requestPath);
    if (!key) {
        return nullptr;
    }
    const std::array<std::string, 3> candidates{*key, *key + ".html", *key + "/index.html"};
    for (const std::string &candidate : candidates) {
        if (const Asset *asset = find(candidate)) {
            return asset;
        }
    }
    return find(startPageName);
}

std::optional<std::string> decompress(const Asset &asset) {
    std::string out(asset.size, '\0');
    std::size_t decodedSize = out.size();
    BrotliDecoderResult result = BrotliDecoderDecompress(
        asset.compressed.size(), reinterpret_cast<const uint8_t *>(asset.compressed.data()),
        &decodedSize, reinterpret_cast<uint8_t *>(out.data()));
    if (result != BROTLI_DECODER_RESULT_SUCCESS || decodedSize != asset.size) {
        return std::nullopt;
    }
    return out;
}

bool isPage(const Asset &asset) {
    return asset.path.size() >= 5 && asset.path.substr(asset.path.size() - 5) == ".html";
}

} // namespace zorpa::desktop
