#pragma once

// GTK and the WebKitGTK built for it: WebKitGTK 6.0 with GTK 4, WebKitGTK 4.1 with GTK 3. The
// parts shared by both window backends use only what the two have in common; what differs
// lives in the backends' own files.
#include <gtk/gtk.h>

#if GTK_MAJOR_VERSION >= 4
#include <webkit/webkit.h>
#else
#include <webkit2/webkit2.h>
#endif

namespace zorpa::desktop {

// The Alt key's modifier, named for the meta key's old X11 slot in GTK 3.
#if GTK_MAJOR_VERSION >= 4
constexpr GdkModifierType altMask = GDK_ALT_MASK;
#else
constexpr GdkModifierType altMask = GDK_MOD1_MASK;
#endif

} // namespace zorpa::desktop
