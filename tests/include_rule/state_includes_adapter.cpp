// Must not build: a file of state/ that names an adapter.
#include "state/app_store.hpp"
#include "shell/platform/native/file_storage.hpp"
