#include "shell/platform/browser_adapters.hpp"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>

namespace zorpa::platform {

namespace {

// clang-format off
// Every access can throw (storage disabled, quota exceeded); a throw becomes "nothing" or false.
EM_JS(char *, zorpa_storage_get, (const char *key), {
    try {
        const host = globalThis.zorpaHost;
        const store = host && host.storage ? host.storage : globalThis.localStorage;
        const text = store.getItem(UTF8ToString(key));
        if (text === null || text === undefined)
            return 0;
        const size = lengthBytesUTF8(text) + 1;
        const out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, zorpa_storage_set, (const char *key, const char *value, int length), {
    try {
        const host = globalThis.zorpaHost;
        const store = host && host.storage ? host.storage : globalThis.localStorage;
        store.setItem(UTF8ToString(key), UTF8ToString(value, length));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

class BrowserStorage : public Storage {
  public:
    std::optional<std::string> get(std::string_view key) override {
        char *text = zorpa_storage_get(std::string(key).c_str());
        if (text == nullptr)
            return std::nullopt;
        std::string result(text);
        std::free(text);
        return result;
    }
    bool set(std::string_view key, std::string_view value) override {
        const std::string text(value);
        return zorpa_storage_set(std::string(key).c_str(), text.c_str(),
                                 static_cast<int>(text.size())) != 0;
    }
};

} // namespace

std::unique_ptr<Storage> makeBrowserStorage() {
    return std::make_unique<BrowserStorage>();
}

} // namespace zorpa::platform
