#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zorpa::desktop {

// One interface file as the executable carries it.
struct Asset {
    std::string_view path;         // from the interface's root, without a leading "/"
    std::string_view mimeType;     // Content-Type it is served with
    std::string_view compressed;   // Brotli stream of the file's bytes
    std::size_t size;              // length of the file once decompressed
    std::string_view scriptDigest; // "'sha256-…'" for script files, empty for the others
};

// The interface's files, sorted by path, with the lookup a request for a page path goes through.
class AssetTable {
  public:
    AssetTable() = default;
    explicit AssetTable(std::span<const Asset> sortedByPath) : assets_(sortedByPath) {}

    // The asset stored under exactly this key, or none.
    const Asset *find(std::string_view key) const;

    // The asset a request path is answered with, the start page for a path that names no asset;
    // none when the path tries to climb out of the table or the start page is missing.
    const Asset *resolve(std::string_view requestPath) const;

    std::span<const Asset> entries() const { return assets_; }

  private:
    std::span<const Asset> assets_;
};

// The file name of the start page, answered for every path that names no asset.
inline constexpr std::string_view startPageName = "index.html";

// The text with its %XX escapes decoded; a "%" without two hex digits stays as it is.
std::string decodePercent(std::string_view text);

// The key a request path is looked up under, or none for a path with a NUL byte or a ".." segment.
std::optional<std::string> assetKeyFor(std::string_view requestPath);

// The asset's bytes, or none when its stream is damaged.
std::optional<std::string> decompress(const Asset &asset);

// Pages are the files sent with the content policy.
bool isPage(const Asset &asset);

} // namespace zorpa::desktop
