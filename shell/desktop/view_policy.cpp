#include "shell/desktop/view_policy.hpp"

#include "core/translate.hpp"
#include "shell/desktop/url_scope.hpp"
#include "shell/desktop/web_origin.hpp"

#include <cstdio>

namespace zorpa::desktop {
namespace {

// Paste from the menu does what Control+V does: WebKit's paste command, whose paste event the
// page reads outside a text field too.
void onPasteActivated(GSimpleAction *, GVariant *, gpointer view) {
    webkit_web_view_execute_editing_command(WEBKIT_WEB_VIEW(view), WEBKIT_EDITING_COMMAND_PASTE);
}

constexpr const char *pasteActionKey = "zorpa-paste";

// No back, forward, reload or inspector entries: the window is an application, not a browser.
// Where WebKit offers nothing (outside a text field, nothing selected) the menu offers Paste, so
// that a sum can be pasted by the pointer alone. Only the first two arguments are read: GTK 3's
// WebKit passes the event before the hit test, GTK 4's does not.
gboolean onContextMenu(WebKitWebView *view, WebKitContextMenu *menu) {
    for (guint i = webkit_context_menu_get_n_items(menu); i-- > 0;) {
        WebKitContextMenuItem *item = webkit_context_menu_get_item_at_position(menu, i);
        switch (webkit_context_menu_item_get_stock_action(item)) {
        case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
        case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
        case WEBKIT_CONTEXT_MENU_ACTION_STOP:
        case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
        case WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT:
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK:
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK:
        case WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_URL_TO_CLIPBOARD:
        case WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD:
            webkit_context_menu_remove(menu, item);
            break;
        default:
            break;
        }
    }
    // Separators left alone make no menu.
    bool onlySeparators = true;
    for (guint i = 0; i < webkit_context_menu_get_n_items(menu); ++i) {
        onlySeparators = onlySeparators && webkit_context_menu_item_is_separator(
                                               webkit_context_menu_get_item_at_position(menu, i));
    }
    auto *paste = static_cast<GAction *>(g_object_get_data(G_OBJECT(view), pasteActionKey));
    if (onlySeparators && paste) {
        webkit_context_menu_remove_all(menu);
        webkit_context_menu_append(menu, webkit_context_menu_item_new_from_gaction(
                                             paste, core::tr("Paste").c_str(), nullptr));
        return FALSE;
    }
    return onlySeparators ? TRUE : FALSE;
}

// The interface asks for no device, location or notification access; none is granted.
gboolean onPermissionRequest(WebKitWebView *, WebKitPermissionRequest *request, gpointer) {
    webkit_permission_request_deny(request);
    return TRUE;
}

void onProcessTerminated(WebKitWebView *view, WebKitWebProcessTerminationReason reason, gpointer) {
    if (reason != WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
        // Said on stderr, so that a reload the user saw has a cause in the session's log.
        std::fprintf(stderr, "zorpa: the page's process %s; loading the page again\n",
                     reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "ran out of memory"
                                                                        : "crashed");
        webkit_web_view_reload(view);
    }
}

GtkWidget *onCreate(WebKitWebView *, WebKitNavigationAction *, gpointer) {
    return nullptr;
}

} // namespace

void openExternally(const std::string &url) {
    if (!isOpenableUrl(url)) {
        return;
    }
    g_app_info_launch_default_for_uri_async(url.c_str(), nullptr, nullptr, nullptr, nullptr);
}

GObjectPtr<WebKitSettings> viewSettings(bool consoleToStdout, RenderPath renderPath) {
    GObjectPtr<WebKitSettings> settings(webkit_settings_new());
    webkit_settings_set_enable_developer_extras(settings.get(), FALSE);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings.get(), FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings.get(), FALSE);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings.get(), consoleToStdout);
    // The interface plays no media, draws no WebGL or sound and never goes back a page: WebKit
    // need not set up their players and caches.
    webkit_settings_set_enable_media(settings.get(), FALSE);
    webkit_settings_set_enable_mediasource(settings.get(), FALSE);
    webkit_settings_set_enable_media_stream(settings.get(), FALSE);
    webkit_settings_set_enable_encrypted_media(settings.get(), FALSE);
    webkit_settings_set_enable_webaudio(settings.get(), FALSE);
    webkit_settings_set_enable_webgl(settings.get(), FALSE);
    webkit_settings_set_enable_page_cache(settings.get(), FALSE);
    if (renderPath == RenderPath::cpu) {
        webkit_settings_set_hardware_acceleration_policy(settings.get(),
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
    return settings;
}

void ViewPolicy::applyTo(WebKitWebView *view) {
    connections_.connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), this);
    // The other handlers keep nothing of this object.
    // The menu's Paste action lives as long as its view.
    GSimpleAction *paste = g_simple_action_new("paste", nullptr);
    g_signal_connect(paste, "activate", G_CALLBACK(onPasteActivated), view);
    g_object_set_data_full(G_OBJECT(view), pasteActionKey, paste, g_object_unref);
    g_signal_connect(view, "context-menu", G_CALLBACK(onContextMenu), nullptr);
    g_signal_connect(view, "permission-request", G_CALLBACK(onPermissionRequest), nullptr);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(onProcessTerminated), nullptr);
    g_signal_connect(view, "create", G_CALLBACK(onCreate), nullptr);
}

// The page stays on the interface's own origin; links meant for a new window, or clicked with
// Ctrl or Shift, go to the system's browser when their scheme is one the opener takes.
gboolean ViewPolicy::onDecidePolicy(WebKitWebView *, WebKitPolicyDecision *decision,
                                    WebKitPolicyDecisionType type, gpointer data) {
    auto *self = static_cast<ViewPolicy *>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        return FALSE;
    }
    WebKitNavigationAction *action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char *uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string target = uri ? uri : "";
    const guint modifiers = webkit_navigation_action_get_modifiers(action);
    const bool primaryClick =
        webkit_navigation_action_get_navigation_type(action) ==
            WEBKIT_NAVIGATION_TYPE_LINK_CLICKED &&
        webkit_navigation_action_get_mouse_button(action) == GDK_BUTTON_PRIMARY &&
        (modifiers & (GDK_META_MASK | altMask)) == 0;
    const bool newWindow = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION ||
                           (modifiers & (GDK_CONTROL_MASK | GDK_SHIFT_MASK)) != 0;
    if (primaryClick && newWindow && isOpenableUrl(target)) {
        openExternally(target);
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION ||
        (originOf(uri) != self->origin_ && target != "about:blank")) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    return FALSE;
}

} // namespace zorpa::desktop
