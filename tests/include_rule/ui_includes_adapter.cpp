// Must not build: a file of ui/ that names an adapter.
#include "ui/main_screen.hpp"
#include "shell/platform/shared/host_locale.hpp"
