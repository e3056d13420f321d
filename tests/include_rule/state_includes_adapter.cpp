// Must not build: a file of state/ that names an adapter.
#include "shell/platform/native/file_storage.hpp"
#include "state/app_store.hpp"
