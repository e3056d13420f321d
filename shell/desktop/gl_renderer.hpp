#pragma once

#include <optional>
#include <string>

#include <gdk/gdk.h>

namespace zorpa::desktop {

// The OpenGL renderer's name on `display` (GL_RENDERER), or nothing where GL cannot start.
std::optional<std::string> glRendererOf(GdkDisplay *display);

} // namespace zorpa::desktop
