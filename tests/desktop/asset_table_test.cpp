#include "shell/desktop/asset_table.hpp"
#include "shell/desktop/embedded_assets.hpp"
#include "shell/desktop/mime_type.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zorpa::desktop {
namespace {

Asset named(std::string_view path) {
    return Asset{path, mimeTypeFor(path), {}, 0, {}};
}

// Sorted by path, as the packer writes them.
const std::vector<Asset> site{named("a b.txt"),       named("about.html"),
                              named("assets/app.js"), named("docs/index.html"),
                              named("flags/de.svg"),  named("index.html")};

struct LookupCase {
    std::string request;
    std::string served; // empty: refused
};

TEST(AssetLookup, FollowsTheOrderPathThenHtmlThenIndexThenStartPage) {
    const std::vector<LookupCase> cases{
        {"", "index.html"},
        {"/", "index.html"},
        {"/index.html", "index.html"},
        {"/assets/app.js", "assets/app.js"},
        {"/assets/app.js/", "assets/app.js"},
        {"/about", "about.html"},
        {"/about/", "about.html"},
        {"/docs", "docs/index.html"},
        {"/docs/", "docs/index.html"},
        {"/docs/index", "docs/index.html"},
        {"/a%20b.txt", "a b.txt"},
        {"/assets%2Fapp.js", "assets/app.js"},
        {"/%61bout", "about.html"},
        {"/flags/DE.svg", "index.html"},
        {"/settings/history", "index.html"},
        {"/missing.js", "index.html"},
        {"/%zz", "index.html"},
        {"//", "index.html"},
        {"/...", "index.html"},
        {"/a..b", "index.html"},
    };
    AssetTable table(site);
    for (const LookupCase &c : cases) {
        SCOPED_TRACE(c.request);
        const Asset *asset = table.resolve(c.request);
        ASSERT_NE(asset, nullptr);
        EXPECT_EQ(asset->path, c.served);
    }
}

TEST(AssetLookup, RefusesPathsThatClimbOutOrHoldNul) {
    const std::vector<std::string> attempts{
        "/..",
        "/../etc/passwd",
        "/assets/../index.html",
        "/assets/../../../../etc/passwd",
        "/%2e%2e/secret",
        "/%2E%2E/%2E%2E/etc/passwd",
        "/..%2f..%2fetc%2fpasswd",
        "/assets/%2e%2e",
        "/..\\index.html",
        "/assets\\..\\..\\x",
        "/index.html%00.js",
        std::string("/index.html\0", 12),
        "/%00",
    };
    AssetTable table(site);
    for (const std::string &path : attempts) {
        SCOPED_TRACE(path);
        EXPECT_EQ(table.resolve(path), nullptr);
    }
}

TEST(AssetLookup, WithoutAStartPageAPathThatNamesNoAssetFails) {
    const std::vector<Asset> noStart{named("assets/app.js")};
    AssetTable table(noStart);
    EXPECT_EQ(table.resolve("/missing"), nullptr);
    EXPECT_EQ(table.resolve("/"), nullptr);
    ASSERT_NE(table.resolve("/assets/app.js"), nullptr);
}

TEST(PercentDecoding, DecodesPairsOfHexDigitsAndKeepsAnythingElse) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"%41", "A"},           {"%4a%4A", "JJ"}, {"%2f", "/"},   {"%", "%"},
        {"%4", "%4"},           {"%g1", "%g1"},   {"%%41", "%A"}, {"a+b", "a+b"},
        {"%C3%A9", "\xC3\xA9"}, {"100%", "100%"},
    };
    for (const auto &[text, decoded] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(decodePercent(text), decoded);
    }
}

TEST(MimeTypes, NameTheTypesWebKitNeeds) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"index.html", "text/html; charset=utf-8"},
        {"assets/index-1a2b.js", "text/javascript; charset=utf-8"},
        {"sw.mjs", "text/javascript; charset=utf-8"},
        {"assets/index.css", "text/css; charset=utf-8"},
        {"assets/engine.wasm", "application/wasm"},
        {"flags/de.svg", "image/svg+xml"},
        {"pwa-192.png", "image/png"},
        {"assets/inter-latin-wght-normal.woff2", "font/woff2"},
        {"manifest.json", "application/json"},
        {"licenses.txt", "text/plain; charset=utf-8"},
        {"README", "application/octet-stream"},
    };
    for (const auto &[path, type] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(mimeTypeFor(path), type);
    }
}

TEST(EmbeddedAssets, AreSortedAndEachDecompressesToItsSize) {
    AssetTable table(embeddedAssets());
    ASSERT_FALSE(table.entries().empty());
    for (std::size_t i = 0; i < table.entries().size(); ++i) {
        const Asset &asset = table.entries()[i];
        SCOPED_TRACE(std::string(asset.path));
        if (i > 0) {
            EXPECT_LT(table.entries()[i - 1].path, asset.path);
        }
        EXPECT_EQ(table.find(asset.path), &asset);
        std::optional<std::string> bytes = decompress(asset);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(bytes->size(), asset.size);
        EXPECT_EQ(asset.mimeType, mimeTypeFor(asset.path));
    }
    const Asset *start = table.resolve("/");
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(isPage(*start));
    EXPECT_NE(decompress(*start)->find("<html"), std::string::npos);
}

TEST(EmbeddedAssets, ADamagedStreamYieldsNothing) {
    Asset broken{"x.txt", "text/plain", "not brotli at all", 10, {}};
    EXPECT_FALSE(decompress(broken).has_value());
    const Asset &real = embeddedAssets().front();
    Asset wrongSize = real;
    wrongSize.size = real.size + 1;
    EXPECT_FALSE(decompress(wrongSize).has_value());
}

} // namespace
} // namespace zorpa::desktop
