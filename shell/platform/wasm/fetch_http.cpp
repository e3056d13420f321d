#include "shell/platform/wasm/browser_adapters.hpp"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace zorpa::platform {

namespace {

std::map<int, Http::Completion> &pending() {
    static std::map<int, Http::Completion> requests;
    return requests;
}

} // namespace

} // namespace zorpa::platform

extern "C" {

// Buffers the page's code fills with a response's texts; zorpa_http_done frees them.
EMSCRIPTEN_KEEPALIVE char *zorpa_http_alloc(int bytes) {
    return static_cast<char *>(std::malloc(static_cast<std::size_t>(bytes) + 1));
}

// The end of request `id`: a status with its body, or status 0 with a failure message.
EMSCRIPTEN_KEEPALIVE void zorpa_http_done(int id, int status, char *text, int length) {
    using namespace zorpa::platform;
    std::string content(text, static_cast<std::size_t>(length));
    std::free(text);
    auto it = pending().find(id);
    if (it == pending().end())
        return;
    Http::Completion done = std::move(it->second);
    pending().erase(it);
    if (status == 0)
        done(HttpFailure{content.empty() ? "Network request failed" : content});
    else
        done(HttpResponse{status, std::move(content)});
}

} // extern "C"

// The body is read as text (UTF-8), as the JSON reader expects; a body longer than `limit` bytes
// is a failure.
EM_JS(void, zorpa_fetch_start, (int id, const char *url, int limit), {
    function deliver(status, text) {
        var bytes = lengthBytesUTF8(text);
        var buffer = _zorpa_http_alloc(bytes);
        stringToUTF8(text, buffer, bytes + 1);
        _zorpa_http_done(id, status, buffer, bytes);
    }
    fetch(UTF8ToString(url), {cache : "no-cache"})
        .then(function(response) {
            var declared = Number(response.headers.get("content-length"));
            if (declared > limit)
                throw new Error("Response body exceeds " + limit + " bytes");
            return response.text().then(function(text) {
                if (lengthBytesUTF8(text) > limit)
                    throw new Error("Response body exceeds " + limit + " bytes");
                return [ response.status || 1, text ];
            });
        })
        .then(
            function(result) { deliver(result[0], result[1]); },
            function(error) { deliver(0, String((error && error.message) || error)); });
});

namespace zorpa::platform {

namespace {

class FetchHttp : public Http {
  public:
    void get(const std::string &url, Completion done) override {
        static int lastId = 0;
        const int id = ++lastId;
        pending().emplace(id, std::move(done));
        zorpa_fetch_start(id, url.c_str(), static_cast<int>(maxHttpBodyBytes));
    }
};

} // namespace

std::unique_ptr<Http> makeFetchHttp() {
    return std::make_unique<FetchHttp>();
}

} // namespace zorpa::platform
