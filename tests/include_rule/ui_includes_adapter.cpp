// Must not build: a file of ui/ that names an adapter.
#include "shell/platform/shared/host_locale.hpp"
#include "ui/main_screen.hpp"
