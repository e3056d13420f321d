// The floor for the desktop shell's start: the least a GTK 4 and WebKitGTK 6.0 program does to
// show one static page. It reports its first paint the way the shell does in trace mode, and quits
// a second later; with --stay it stays until it is closed, for the memory bench.
#include <cstdio>
#include <gtk/gtk.h>
#include <string_view>
#include <webkit/webkit.h>

namespace {

gint64 startedAt = 0;
bool stay = false;

constexpr const char *floorPage = R"html(<!doctype html>
<html><head><meta charset="utf-8"><title>Floor</title></head>
<body style="font-family: sans-serif"><h1>One static page</h1>
<script>
new PerformanceObserver((entries, observer) => {
  const paint = entries.getEntriesByName('first-contentful-paint')[0];
  if (!paint) return;
  observer.disconnect();
  webkit.messageHandlers.painted.postMessage(performance.timeOrigin + paint.startTime);
}).observe({ type: 'paint', buffered: true });
</script></body></html>)html";

void onPainted(WebKitUserContentManager *, JSCValue *value, gpointer window) {
    gint64 now = jsc_value_is_number(value)
                     ? static_cast<gint64>(jsc_value_to_double(value) * 1000.0)
                     : g_get_real_time();
    std::fprintf(stderr, "floor: first paint at %.3f ms since the epoch, %.1f ms after start\n",
                 static_cast<double>(now) / 1000.0, static_cast<double>(now - startedAt) / 1000.0);
    std::fflush(stderr);
    if (stay) {
        return;
    }
    g_timeout_add(
        1000,
        +[](gpointer w) -> gboolean {
            gtk_window_destroy(GTK_WINDOW(w));
            return G_SOURCE_REMOVE;
        },
        window);
}

} // namespace

int main(int argc, char **argv) {
    startedAt = g_get_real_time();
    stay = argc > 1 && std::string_view(argv[1]) == "--stay";
    gtk_init();
    GtkWidget *window = gtk_window_new();
    gtk_window_set_default_size(GTK_WINDOW(window), 420, 780);
    WebKitUserContentManager *content = webkit_user_content_manager_new();
    g_signal_connect(content, "script-message-received::painted", G_CALLBACK(onPainted), window);
    webkit_user_content_manager_register_script_message_handler(content, "painted", nullptr);
    GtkWidget *view =
        GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, nullptr));
    gtk_window_set_child(GTK_WINDOW(window), view);
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), floorPage, "about:blank");
    GMainLoop *loop = g_main_loop_new(nullptr, FALSE);
    g_signal_connect_swapped(window, "destroy", G_CALLBACK(g_main_loop_quit), loop);
    gtk_window_present(GTK_WINDOW(window));
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
    return 0;
}
