// Runs fetchRates through the browser's fetch adapter for each URL given and prints one line per
// outcome: "URL ok UPDATED-AT CODE-COUNT" or "URL fail MESSAGE". Driven under Node by
// tests/node/fetch-http-wasm.test.mjs.
#include "core/rates_fetch.hpp"
#include "ports/http.hpp"
#include "shell/platform/wasm/browser_adapters.hpp"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {
std::unique_ptr<zorpa::platform::Http> http;
}

int main(int argc, char **argv) {
    http = zorpa::platform::makeFetchHttp();
    for (int i = 1; i < argc; ++i) {
        const std::string url = argv[i];
        zorpa::core::fetchRates(*http, url, [url](const zorpa::core::RatesResult &result) {
            if (result)
                std::printf("%s ok %s %zu\n", url.c_str(), result.value().updatedAt().c_str(),
                            result.value().rates().size());
            else
                std::printf("%s fail %s\n", url.c_str(), result.error().message.c_str());
            std::fflush(stdout);
        });
    }
    emscripten_exit_with_live_runtime();
}
