// The search provider's D-Bus side: GNOME Shell's SearchProvider2 and KRunner's krunner1 on one
// bus name, both answered from the same results.
#include "shell/search/search_service.hpp"

#include "core/translate.hpp"
#include "shell/platform/native/gobject_ptr.hpp"
#include "shell/search/clipboard.hpp"
#include "shell/search/stored_state.hpp"
#include "ui/search_results.hpp"

#include <algorithm>
#include <cstdio>
#include <gio/gio.h>
#include <malloc.h>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zorpa::search {

namespace {

constexpr const char *gnomeInterface = R"xml(<node>
  <interface name="org.gnome.Shell.SearchProvider2">
    <method name="GetInitialResultSet">
      <arg type="as" name="terms" direction="in"/>
      <arg type="as" name="results" direction="out"/>
    </method>
    <method name="GetSubsearchResultSet">
      <arg type="as" name="previous_results" direction="in"/>
      <arg type="as" name="terms" direction="in"/>
      <arg type="as" name="results" direction="out"/>
    </method>
    <method name="GetResultMetas">
      <arg type="as" name="identifiers" direction="in"/>
      <arg type="aa{sv}" name="metas" direction="out"/>
    </method>
    <method name="ActivateResult">
      <arg type="s" name="identifier" direction="in"/>
      <arg type="as" name="terms" direction="in"/>
      <arg type="u" name="timestamp" direction="in"/>
    </method>
    <method name="LaunchSearch">
      <arg type="as" name="terms" direction="in"/>
      <arg type="u" name="timestamp" direction="in"/>
    </method>
  </interface>
</node>)xml";

constexpr const char *krunnerInterface = R"xml(<node>
  <interface name="org.kde.krunner1">
    <method name="Actions">
      <arg type="a(sss)" name="matches" direction="out"/>
    </method>
    <method name="Match">
      <arg type="s" name="query" direction="in"/>
      <arg type="a(sssida{sv})" name="matches" direction="out"/>
    </method>
    <method name="Run">
      <arg type="s" name="matchId" direction="in"/>
      <arg type="s" name="actionId" direction="in"/>
    </method>
    <method name="Teardown"/>
  </interface>
</node>)xml";

constexpr const char *iconName = "com.brenlow.zorpa";
constexpr const char *openAction = "open";
// KRunner's type of a match that answers the query exactly.
constexpr int exactMatch = 100;
// A call that named more ids than this hands its memory back to the system once answered.
constexpr std::size_t trimAfterIds = 256;

platform::Millis nowMillis() {
    return g_get_real_time() / 1000;
}

// The results of the latest query, which the shell's next calls name by id one at a time.
struct Answer {
    std::string query;
    state::AppState state;
    std::vector<ui::SearchResult> results;
    std::unordered_map<std::string, std::size_t> byId; // positions in `results`
};

struct Service {
    ServiceOptions options;
    StoredState stored;
    Clipboard clipboard;
    Owned<GMainLoop, g_main_loop_unref> loop;
    gint64 lastCall = 0;
    Answer last;
    bool handingOver = false; // the copied amount is being offered to a clipboard manager

    const std::vector<ui::SearchResult> &answer(std::string_view query) {
        const state::AppState &now = stored.current();
        if (query != last.query || now.currencies != last.state.currencies ||
            now.rates != last.state.rates || now.adjustments != last.state.adjustments) {
            last = {std::string(query), now, ui::searchResults(now, query, nowMillis()), {}};
            for (std::size_t i = 0; i < last.results.size(); ++i) {
                last.byId.emplace(last.results[i].id, i);
            }
        }
        return last.results;
    }

    // The result an id names; none for an id that names no result of its query.
    const ui::SearchResult *result(std::string_view id) {
        const std::size_t space = id.find(' ');
        if (space == std::string_view::npos) {
            return nullptr;
        }
        answer(id.substr(space + 1));
        auto found = last.byId.find(std::string(id));
        return found == last.byId.end() ? nullptr : &last.results[found->second];
    }

    // One result per listed currency at most, or as many as the latest search gave where the list
    // has since shrunk: no call of the shell names more.
    std::size_t mostResults() {
        return std::max(stored.current().currencies->size(), last.results.size());
    }
};

using Variant = Owned<GVariant, g_variant_unref>;

std::string joined(GVariant *terms) {
    std::string text;
    GVariantIter iter;
    const char *term = nullptr;
    g_variant_iter_init(&iter, terms);
    while (g_variant_iter_next(&iter, "&s", &term)) {
        text.append(text.empty() ? "" : " ").append(term);
    }
    return text;
}

GVariant *idList(const std::vector<ui::SearchResult> &results) {
    GVariantBuilder ids;
    g_variant_builder_init(&ids, G_VARIANT_TYPE("as"));
    for (const auto &result : results) {
        g_variant_builder_add(&ids, "s", result.id.c_str());
    }
    return g_variant_new("(as)", &ids);
}

GVariant *metas(Service &service, GVariant *identifiers) {
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("aa{sv}"));
    GVariantIter iter;
    const char *id = nullptr;
    g_variant_iter_init(&iter, identifiers);
    // The shell names results of its latest search: ids of any other query than the first one
    // named are left out as ids of no result are, so that one call costs at most one search.
    std::optional<std::string> query;
    while (g_variant_iter_next(&iter, "&s", &id)) {
        const std::string_view text = id;
        const std::size_t space = text.find(' ');
        if (space == std::string_view::npos) {
            continue;
        }
        if (!query) {
            query = std::string(text.substr(space + 1));
        }
        const ui::SearchResult *result =
            *query == text.substr(space + 1) ? service.result(id) : nullptr;
        if (!result) {
            continue;
        }
        GVariantBuilder meta;
        g_variant_builder_init(&meta, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&meta, "{sv}", "id", g_variant_new_string(id));
        g_variant_builder_add(&meta, "{sv}", "name", g_variant_new_string(result->name.c_str()));
        g_variant_builder_add(&meta, "{sv}", "description",
                              g_variant_new_string(result->description.c_str()));
        g_variant_builder_add(&meta, "{sv}", "clipboardText",
                              g_variant_new_string(result->canonical.c_str()));
        g_variant_builder_add(&meta, "{sv}", "gicon", g_variant_new_string(iconName));
        g_variant_builder_add(&list, "a{sv}", &meta);
    }
    return g_variant_new("(aa{sv})", &list);
}

GVariant *matches(Service &service, const char *query) {
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("a(sssida{sv})"));
    const auto &results = service.answer(query);
    for (std::size_t i = 0; i < results.size(); ++i) {
        const ui::SearchResult &result = results[i];
        // In the list's order, all of them above KRunner's half-way mark.
        const double relevance = 1.0 - 0.5 * double(i) / double(results.size());
        GVariantBuilder properties;
        g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&properties, "{sv}", "subtext",
                              g_variant_new_string(result.description.c_str()));
        g_variant_builder_add(&list, "(sssida{sv})", result.id.c_str(), result.name.c_str(),
                              iconName, exactMatch, relevance, &properties);
    }
    return g_variant_new("(a(sssida{sv}))", &list);
}

void copyResult(Service &service, const char *id) {
    auto result = service.result(id);
    service.handingOver = false;
    if (result && !service.clipboard.copy(result->canonical)) {
        std::fprintf(stderr, "zorpa-search-provider: no display to copy %s to\n",
                     result->canonical.c_str());
    }
}

// The desktop program with the query typed into its window.
void launch(const Service &service, const std::string &query) {
    std::string program = service.options.desktopProgram;
    const gchar *argv[] = {program.c_str(), "--sum", query.c_str(), nullptr};
    GError *failure = nullptr;
    const auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL);
    const bool started = g_spawn_async(nullptr, const_cast<gchar **>(argv), nullptr, flags, nullptr,
                                       nullptr, nullptr, &failure);
    const Owned<GError, g_error_free> error(failure);
    if (!started) {
        std::fprintf(stderr, "zorpa-search-provider: cannot start %s: %s\n", program.c_str(),
                     error->message);
    }
}

void onGnomeCall(GDBusConnection *, const gchar *, const gchar *, const gchar *,
                 const gchar *method, GVariant *parameters, GDBusMethodInvocation *invocation,
                 gpointer data) {
    Service &service = *static_cast<Service *>(data);
    service.lastCall = g_get_monotonic_time();
    const std::string name = method;
    if (name == "GetInitialResultSet" || name == "GetSubsearchResultSet") {
        const Variant terms(
            g_variant_get_child_value(parameters, name == "GetInitialResultSet" ? 0 : 1));
        g_dbus_method_invocation_return_value(invocation,
                                              idList(service.answer(joined(terms.get()))));
    } else if (name == "GetResultMetas") {
        const Variant ids(g_variant_get_child_value(parameters, 0));
        const std::size_t count = g_variant_n_children(ids.get());
        const std::size_t most = service.mostResults();
        if (count > most) {
            g_dbus_method_invocation_return_error(
                invocation, G_DBUS_ERROR, G_DBUS_ERROR_LIMITS_EXCEEDED,
                "GetResultMetas names %zu results where a search gives at most %zu", count, most);
        } else {
            g_dbus_method_invocation_return_value(invocation, metas(service, ids.get()));
        }
        if (count > trimAfterIds) { // once the call and its answer are freed
            g_timeout_add(
                200,
                +[](gpointer) -> gboolean {
                    malloc_trim(0);
                    return G_SOURCE_REMOVE;
                },
                nullptr);
        }
    } else if (name == "ActivateResult") {
        const char *id = nullptr;
        g_variant_get_child(parameters, 0, "&s", &id);
        copyResult(service, id);
        g_dbus_method_invocation_return_value(invocation, nullptr);
    } else if (name == "LaunchSearch") {
        const Variant terms(g_variant_get_child_value(parameters, 0));
        launch(service, joined(terms.get()));
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

void onKRunnerCall(GDBusConnection *, const gchar *, const gchar *, const gchar *,
                   const gchar *method, GVariant *parameters, GDBusMethodInvocation *invocation,
                   gpointer data) {
    Service &service = *static_cast<Service *>(data);
    service.lastCall = g_get_monotonic_time();
    const std::string name = method;
    if (name == "Actions") {
        GVariantBuilder actions;
        g_variant_builder_init(&actions, G_VARIANT_TYPE("a(sss)"));
        const std::string open = core::tr("Open in Zorpa");
        g_variant_builder_add(&actions, "(sss)", openAction, open.c_str(), iconName);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(a(sss))", &actions));
    } else if (name == "Match") {
        const char *query = nullptr;
        g_variant_get_child(parameters, 0, "&s", &query);
        g_dbus_method_invocation_return_value(invocation, matches(service, query));
    } else if (name == "Run") {
        const char *id = nullptr;
        const char *action = nullptr;
        g_variant_get(parameters, "(&s&s)", &id, &action);
        if (std::string(action) == openAction) {
            const std::string text = id;
            const std::size_t space = text.find(' ');
            if (space != std::string::npos) {
                launch(service, text.substr(space + 1));
            }
        } else {
            copyResult(service, id);
        }
        g_dbus_method_invocation_return_value(invocation, nullptr);
    } else {
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

bool registerInterface(GDBusConnection *connection, const char *xml, const char *path,
                       GDBusInterfaceMethodCallFunc call, Service &service) {
    GError *failure = nullptr;
    const Owned<GDBusNodeInfo, g_dbus_node_info_unref> node(
        g_dbus_node_info_new_for_xml(xml, &failure));
    const GDBusInterfaceVTable vtable{call, nullptr, nullptr, {}};
    guint id = node ? g_dbus_connection_register_object(connection, path, node->interfaces[0],
                                                        &vtable, &service, nullptr, &failure)
                    : 0;
    const Owned<GError, g_error_free> error(failure);
    if (id == 0) {
        std::fprintf(stderr, "zorpa-search-provider: cannot serve %s: %s\n", path, error->message);
    }
    return id != 0;
}

} // namespace

int runSearchService(const ServiceOptions &options) {
    Service service{options,
                    StoredState(options.storageFile),
                    {},
                    Owned<GMainLoop, g_main_loop_unref>(g_main_loop_new(nullptr, FALSE)),
                    g_get_monotonic_time(),
                    {}};
    int status = 0;
    struct Start {
        Service *service;
        int *status;
    } start{&service, &status};
    guint owner = g_bus_own_name(
        G_BUS_TYPE_SESSION, busName, G_BUS_NAME_OWNER_FLAGS_NONE,
        +[](GDBusConnection *connection, const gchar *, gpointer data) {
            auto &s = *static_cast<Start *>(data);
            if (!registerInterface(connection, gnomeInterface, gnomePath, onGnomeCall,
                                   *s.service) ||
                !registerInterface(connection, krunnerInterface, krunnerPath, onKRunnerCall,
                                   *s.service)) {
                *s.status = 1;
                g_main_loop_quit(s.service->loop.get());
            }
        },
        nullptr,
        +[](GDBusConnection *, const gchar *, gpointer data) {
            auto &s = *static_cast<Start *>(data);
            std::fprintf(stderr, "zorpa-search-provider: cannot own %s on the session bus\n",
                         busName);
            *s.status = 1;
            g_main_loop_quit(s.service->loop.get());
        },
        &start, nullptr);
    // Ends once idle. A copied amount is served from here until the clipboard changes or a
    // clipboard manager takes it, and for a while at most where neither happens.
    g_timeout_add_seconds(
        1,
        +[](gpointer data) -> gboolean {
            auto &s = *static_cast<Service *>(data);
            const gint64 idle = (g_get_monotonic_time() - s.lastCall) / G_USEC_PER_SEC;
            if (idle < s.options.idleSeconds) {
                return G_SOURCE_CONTINUE;
            }
            if (!s.clipboard.holding() || idle >= s.options.holdSeconds) {
                g_main_loop_quit(s.loop.get());
            } else if (!s.handingOver) {
                s.handingOver = true;
                s.clipboard.handOver([&s](bool stored) {
                    if (stored) {
                        g_main_loop_quit(s.loop.get());
                    }
                });
            }
            return G_SOURCE_CONTINUE;
        },
        &service);
    g_main_loop_run(service.loop.get());
    g_bus_unown_name(owner);
    return status;
}

} // namespace zorpa::search
