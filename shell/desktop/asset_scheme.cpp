#include "shell/desktop/asset_scheme.hpp"

#include "shell/desktop/first_screen.hpp"
#include "shell/desktop/web_origin.hpp"
#include "shell/platform/native/gobject_ptr.hpp"

#include <libsoup/soup.h>
#include <optional>
#include <string>
#include <string_view>

namespace zorpa::desktop {
namespace {

// What the scheme's requests are answered from; the context keeps it as long as the scheme.
struct AssetSource {
    std::string origin;
    AssetTable assets;
    std::string contentPolicy;
    const FirstScreen *firstScreen;
};

std::string mimeWithoutParameters(std::string_view type) {
    return std::string(type.substr(0, type.find(';')));
}

void answer(WebKitURISchemeRequest *request, const Asset &asset, std::string bytes,
            const std::string &contentPolicy) {
    auto *owned = new std::string(std::move(bytes));
    Owned<GBytes, g_bytes_unref> body(g_bytes_new_with_free_func(
        owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::string *>(p); },
        owned));
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(body.get()));
    GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(
        stream.get(), static_cast<gint64>(g_bytes_get_size(body.get()))));
    webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
    webkit_uri_scheme_response_set_content_type(response.get(),
                                                mimeWithoutParameters(asset.mimeType).c_str());
    // The response takes the headers over.
    SoupMessageHeaders *headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", std::string(asset.mimeType).c_str());
    soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
    if (isPage(asset)) {
        soup_message_headers_append(headers, "Content-Security-Policy", contentPolicy.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void onRequest(WebKitURISchemeRequest *request, gpointer data) {
    const auto &source = *static_cast<const AssetSource *>(data);
    const Asset *asset = nullptr;
    if (originOf(webkit_uri_scheme_request_get_uri(request)) == source.origin) {
        asset = source.assets.resolve(webkit_uri_scheme_request_get_path(request));
    }
    std::optional<std::string> bytes = asset ? decompress(*asset) : std::nullopt;
    if (bytes && source.firstScreen && asset->path == startPageName) {
        bytes = source.firstScreen->into(std::move(*bytes));
    }
    if (!bytes) {
        Owned<GError, g_error_free> error(
            g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not a file of the interface"));
        webkit_uri_scheme_request_finish_error(request, error.get());
        return;
    }
    answer(request, *asset, std::move(*bytes), source.contentPolicy);
}

} // namespace

void serveAssets(WebKitWebContext *context, const ShellConfig &config,
                 const FirstScreen *firstScreen) {
    auto *source = new AssetSource{config.origin, config.assets, config.contentPolicy, firstScreen};
    webkit_web_context_register_uri_scheme(
        context, config.scheme.c_str(), onRequest, source,
        [](gpointer p) { delete static_cast<AssetSource *>(p); });
    WebKitSecurityManager *security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, config.scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, config.scheme.c_str());
}

} // namespace zorpa::desktop
