#include "shell/desktop/gtk_appearance.hpp"

#include "shell/platform/native/gobject_ptr.hpp"

#include <cstring>
#include <gio/gio.h>
#include <gtk/gtk.h>

namespace zorpa::desktop {
namespace {

constexpr const char *appearanceNamespace = "org.freedesktop.appearance";
constexpr const char *colorSchemeKey = "color-scheme";

using VariantPtr = Owned<GVariant, g_variant_unref>;

// 1 means "prefer dark", 2 "prefer light", 0 no preference; the value may come wrapped.
void apply(GVariant *value) {
    VariantPtr inner(g_variant_ref(value));
    while (g_variant_is_of_type(inner.get(), G_VARIANT_TYPE_VARIANT)) {
        inner.reset(g_variant_get_variant(inner.get()));
    }
    if (g_variant_is_of_type(inner.get(), G_VARIANT_TYPE_UINT32)) {
        g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme",
                     g_variant_get_uint32(inner.get()) == 1, nullptr);
    }
}

void onChanged(GDBusProxy *, const char *, const char *signal, GVariant *parameters, gpointer) {
    if (std::strcmp(signal, "SettingChanged") != 0) {
        return;
    }
    const char *ns = nullptr;
    const char *key = nullptr;
    GVariant *value = nullptr;
    g_variant_get(parameters, "(&s&sv)", &ns, &key, &value);
    VariantPtr owned(value);
    if (std::strcmp(ns, appearanceNamespace) == 0 && std::strcmp(key, colorSchemeKey) == 0) {
        apply(value);
    }
}

void onRead(GObject *proxy, GAsyncResult *result, gpointer) {
    VariantPtr reply(g_dbus_proxy_call_finish(G_DBUS_PROXY(proxy), result, nullptr));
    if (reply) {
        VariantPtr value(g_variant_get_child_value(reply.get(), 0));
        apply(value.get());
    }
}

void onProxy(GObject *, GAsyncResult *result, gpointer) {
    GDBusProxy *proxy = g_dbus_proxy_new_for_bus_finish(result, nullptr);
    if (!proxy) {
        return;
    }
    g_signal_connect(proxy, "g-signal", G_CALLBACK(onChanged), nullptr);
    g_dbus_proxy_call(proxy, "Read", g_variant_new("(ss)", appearanceNamespace, colorSchemeKey),
                      G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, onRead, nullptr);
    // The proxy lives as long as the program, so that changes keep arriving.
}

bool sessionBusAvailable() {
    if (g_getenv("DBUS_SESSION_BUS_ADDRESS")) {
        return true;
    }
    const char *runtime = g_get_user_runtime_dir();
    GCharPtr socket(g_build_filename(runtime, "bus", nullptr));
    return g_file_test(socket.get(), G_FILE_TEST_EXISTS);
}

} // namespace

Shade systemShade() {
    gboolean preferDark = FALSE;
    gchar *name = nullptr;
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &preferDark,
                 "gtk-theme-name", &name, nullptr);
    const GCharPtr themeName(name);
    const char *forced = g_getenv("GTK_THEME");
    const bool dark = preferDark || (forced != nullptr && darkThemeName(forced)) ||
                      (themeName && darkThemeName(themeName.get()));
    return dark ? Shade::dark : Shade::light;
}

void followSystemAppearance() {
    // Without a session bus GLib would try to launch one; there is no portal to ask then anyway.
    if (!sessionBusAvailable()) {
        return;
    }
    g_dbus_proxy_new_for_bus(G_BUS_TYPE_SESSION, G_DBUS_PROXY_FLAGS_DO_NOT_LOAD_PROPERTIES, nullptr,
                             "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                             "org.freedesktop.portal.Settings", nullptr, onProxy, nullptr);
}

} // namespace zorpa::desktop
