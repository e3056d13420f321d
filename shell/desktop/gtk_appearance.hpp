#pragma once

#include "shell/desktop/first_frame_colour.hpp"

namespace zorpa::desktop {

// The desktop's light or dark as GTK has it: the dark-theme preference, or a theme whose name
// asks for its dark variant (in the settings or GTK_THEME, as "Adwaita:dark").
Shade systemShade();

// Keeps GTK's dark-theme preference, which WebKit's prefers-color-scheme follows, in step with
// the desktop's light or dark setting as the XDG desktop portal reports it. Without a portal the
// GTK theme's own setting stays.
void followSystemAppearance();

} // namespace zorpa::desktop
