// Builds: a file of core/ sees the ports.
#include "core/format.hpp"
#include "ports/http.hpp"
