// Must not build: a file of core/ that names an adapter.
#include "core/format.hpp"
#include "shell/platform/native/curl_http.hpp"
