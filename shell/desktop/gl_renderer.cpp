#include "shell/desktop/gl_renderer.hpp"

#include <epoxy/gl.h>

namespace zorpa::desktop {

std::optional<std::string> glRendererOf(GdkDisplay *display) {
    GError *error = nullptr;
    GdkGLContext *context = gdk_display_create_gl_context(display, &error);
    if (context == nullptr || !gdk_gl_context_realize(context, &error)) {
        g_clear_error(&error);
        g_clear_object(&context);
        return std::nullopt;
    }
    gdk_gl_context_make_current(context);
    const auto *name = reinterpret_cast<const char *>(glGetString(GL_RENDERER));
    std::optional<std::string> renderer;
    if (name != nullptr) {
        renderer = name;
    }
    gdk_gl_context_clear_current();
    g_object_unref(context);
    return renderer;
}

} // namespace zorpa::desktop
