#include "shell/desktop/gl_renderer.hpp"

#include <epoxy/gl.h>

#include "shell/desktop/gobject_ptr.hpp"

namespace zorpa::desktop {

std::optional<std::string> glRendererOf(GdkDisplay *display) {
    g_autoptr(GError) error = nullptr;
    GObjectPtr<GdkGLContext> context(gdk_display_create_gl_context(display, &error));
    if (!context || !gdk_gl_context_realize(context.get(), &error)) {
        return std::nullopt;
    }
    gdk_gl_context_make_current(context.get());
    const auto *name = reinterpret_cast<const char *>(glGetString(GL_RENDERER));
    std::optional<std::string> renderer;
    if (name != nullptr) {
        renderer = name;
    }
    gdk_gl_context_clear_current();
    return renderer;
}

} // namespace zorpa::desktop
