#include "shell/platform/http.hpp"

#include <curl/curl.h>

#include <memory>
#include <string>

namespace zorpa::platform {

namespace {

struct Body {
    std::string text;
    std::size_t limit = 0;
    bool tooLarge = false;
};

std::size_t collect(char *data, std::size_t size, std::size_t count, void *userData) {
    auto *body = static_cast<Body *>(userData);
    const std::size_t bytes = size * count;
    if (body->text.size() + bytes > body->limit) {
        body->tooLarge = true;
        return 0; // makes libcurl stop with a write error
    }
    body->text.append(data, bytes);
    return bytes;
}

class CurlHttp : public Http {
  public:
    explicit CurlHttp(CurlHttpOptions options) : options_(std::move(options)) {
        static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        (void)initialised;
    }

    void get(const std::string &url, Completion done) override { done(fetch(url)); }

  private:
    HttpResult fetch(const std::string &url) const {
        std::unique_ptr<CURL, void (*)(CURL *)> curl(curl_easy_init(), curl_easy_cleanup);
        if (!curl)
            return HttpFailure{"HTTP client could not start"};
        Body body;
        body.limit = options_.maxBodyBytes;
        char error[CURL_ERROR_SIZE] = {};
        CURL *c = curl.get();
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options_.caFile.empty())
            curl_easy_setopt(c, CURLOPT_CAINFO, options_.caFile.c_str());
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, options_.timeoutMs);
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(options_.maxBodyBytes));
        curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, ""); // every encoding libcurl can decode
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
        curl_slist *headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
        std::unique_ptr<curl_slist, void (*)(curl_slist *)> headerList(headers,
                                                                       curl_slist_free_all);
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);

        const CURLcode code = curl_easy_perform(c);
        if (body.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            return HttpFailure{"Response body exceeds " + std::to_string(options_.maxBodyBytes) +
                               " bytes"};
        if (code != CURLE_OK)
            return HttpFailure{error[0] ? std::string(error) : curl_easy_strerror(code)};
        long status = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        return HttpResponse{static_cast<int>(status), std::move(body.text)};
    }

    CurlHttpOptions options_;
};

} // namespace

std::unique_ptr<Http> makeCurlHttp(CurlHttpOptions options) {
    return std::make_unique<CurlHttp>(std::move(options));
}

} // namespace zorpa::platform
