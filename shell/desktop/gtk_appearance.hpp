#pragma once

namespace zorpa::desktop {

// Keeps GTK's dark-theme preference, which WebKit's prefers-color-scheme follows, in step with
// the desktop's light or dark setting as the XDG desktop portal reports it. Without a portal the
// GTK theme's own setting stays.
void followSystemAppearance();

} // namespace zorpa::desktop
