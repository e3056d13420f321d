#include "shell/updater/https_fetch.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace zorpa::updater {
namespace {

struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    const FetchProgress *progress = nullptr;
    std::optional<std::size_t> total;
};

std::size_t onData(char *data, std::size_t size, std::size_t count, void *user) {
    auto *transfer = static_cast<Transfer *>(user);
    std::size_t length = size * count;
    if (length > transfer->maxBytes - transfer->body.size()) {
        transfer->tooLarge = true;
        return 0; // makes libcurl end the transfer with a write error
    }
    transfer->body.append(data, length);
    if (transfer->progress && *transfer->progress)
        (*transfer->progress)(transfer->body.size(), transfer->total);
    return length;
}

int onProgress(void *user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
    auto *transfer = static_cast<Transfer *>(user);
    if (total > 0)
        transfer->total = static_cast<std::size_t>(total);
    return 0;
}

bool initialiseCurl() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

} // namespace

bool isHttpsUrl(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    return url.size() > scheme.size() &&
           std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

Result<std::shared_ptr<const std::string>, UpdateError> fetchHttps(std::string_view url,
                                                                   std::size_t maxBytes,
                                                                   const TransportOptions &options,
                                                                   const FetchProgress &progress) {
    if (!isHttpsUrl(url))
        return UpdateError{"refused a non-HTTPS address: " + std::string(url)};
    if (!initialiseCurl())
        return UpdateError{"libcurl could not start"};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        return UpdateError{"libcurl could not start"};

    Transfer transfer;
    transfer.maxBytes = maxBytes;
    transfer.progress = &progress;
    std::string address(url);
    char errorText[CURL_ERROR_SIZE] = {};
    CURL *handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (!options.caFile.empty()) {
        curl_easy_setopt(handle, CURLOPT_CAINFO, options.caFile.c_str());
        curl_easy_setopt(handle, CURLOPT_CAPATH, static_cast<char *>(nullptr));
    }
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::min<std::chrono::milliseconds::rep>(
                         options.timeout.count(), 30'000)));
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(
        handle, CURLOPT_LOW_SPEED_TIME,
        static_cast<long>(std::max<std::chrono::seconds::rep>(options.stallTimeout.count(), 1)));
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, static_cast<char *>(nullptr));
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "zorpa-updater");

    CURLcode code = curl_easy_perform(handle);
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return UpdateError{"response larger than " + std::to_string(maxBytes) +
                           " bytes: " + address};
    if (code != CURLE_OK) {
        std::string detail = errorText[0] ? errorText : curl_easy_strerror(code);
        return UpdateError{"download of " + address + " failed: " + detail};
    }
    return std::make_shared<const std::string>(std::move(transfer.body));
}

} // namespace zorpa::updater
