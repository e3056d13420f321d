#include "shell/desktop/gtk_appearance.hpp"

#include <cstring>

#include <gio/gio.h>
#include <gtk/gtk.h>

namespace zorpa::desktop {
namespace {

constexpr const char *kNamespace = "org.freedesktop.appearance";
constexpr const char *kKey = "color-scheme";

// 1 means "prefer dark", 2 "prefer light", 0 no preference; the value may come wrapped.
void apply(GVariant *value) {
    GVariant *inner = g_variant_ref(value);
    while (g_variant_is_of_type(inner, G_VARIANT_TYPE_VARIANT)) {
        GVariant *next = g_variant_get_variant(inner);
        g_variant_unref(inner);
        inner = next;
    }
    if (g_variant_is_of_type(inner, G_VARIANT_TYPE_UINT32)) {
        g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme",
                     g_variant_get_uint32(inner) == 1, nullptr);
    }
    g_variant_unref(inner);
}

void onChanged(GDBusProxy *, const char *, const char *signal, GVariant *parameters, gpointer) {
    if (std::strcmp(signal, "SettingChanged") != 0) {
        return;
    }
    const char *ns = nullptr;
    const char *key = nullptr;
    GVariant *value = nullptr;
    g_variant_get(parameters, "(&s&sv)", &ns, &key, &value);
    if (std::strcmp(ns, kNamespace) == 0 && std::strcmp(key, kKey) == 0) {
        apply(value);
    }
    g_variant_unref(value);
}

void onRead(GObject *proxy, GAsyncResult *result, gpointer) {
    GVariant *reply = g_dbus_proxy_call_finish(G_DBUS_PROXY(proxy), result, nullptr);
    if (reply) {
        GVariant *value = g_variant_get_child_value(reply, 0);
        apply(value);
        g_variant_unref(value);
        g_variant_unref(reply);
    }
}

void onProxy(GObject *, GAsyncResult *result, gpointer) {
    GDBusProxy *proxy = g_dbus_proxy_new_for_bus_finish(result, nullptr);
    if (!proxy) {
        return;
    }
    g_signal_connect(proxy, "g-signal", G_CALLBACK(onChanged), nullptr);
    g_dbus_proxy_call(proxy, "Read", g_variant_new("(ss)", kNamespace, kKey),
                      G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, onRead, nullptr);
    // The proxy lives as long as the program, so that changes keep arriving.
}

bool sessionBusAvailable() {
    if (g_getenv("DBUS_SESSION_BUS_ADDRESS")) {
        return true;
    }
    const char *runtime = g_get_user_runtime_dir();
    gchar *socket = g_build_filename(runtime, "bus", nullptr);
    bool exists = g_file_test(socket, G_FILE_TEST_EXISTS);
    g_free(socket);
    return exists;
}

} // namespace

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
