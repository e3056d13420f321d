#include "shell/desktop/page_messages.hpp"

#include "core/json_read.hpp"
#include "shell/desktop/bridge_glue.hpp"
#include "shell/desktop/web_origin.hpp"
#include "ui/key_handler.hpp"

#include <cstdio>
#include <memory>

namespace zorpa::desktop {
namespace {

// The answer to a message the page posts without waiting for one.
void answerNothing(JSCValue *value, WebKitScriptMessageReply *reply) {
    GObjectPtr<JSCValue> none(jsc_value_new_null(jsc_value_get_context(value)));
    webkit_script_message_reply_return_value(reply, none.get());
}

// Run in the page before it loads again with a sum: the interface writes its changes on the
// page's going, which it is told of here while the host can still take them in before the load,
// and the sheets it reopens from the view's session are not there when a start shows a sum.
constexpr const char *leaveForSum = "dispatchEvent(new PageTransitionEvent('pagehide'));"
                                    "try { sessionStorage.removeItem('zorpa-view'); } catch (e) {}";

struct PendingSum {
    PageMessages *messages;
    std::string sum;
};

} // namespace

PageMessages::PageMessages(const ShellConfig &config, const ShellOptions &options,
                           const Bridge &bridge, HostStorage &storage, FirstScreen &firstScreen,
                           FirstPicture &firstPicture, EarlyKeys &earlyKeys,
                           std::function<WebKitWebView *()> currentView, GMainLoop *loop)
    : config_(config), bridge_(bridge), storage_(storage), firstScreen_(firstScreen),
      firstPicture_(firstPicture), earlyKeys_(earlyKeys), currentView_(std::move(currentView)),
      loop_(loop), trace_(options.traceStartup), exitAfterPaint_(options.exitAfterPaint),
      startedAtUs_(options.startedAtUs), startSum_(options.startSum),
      allowPattern_(config.origin + "/*"), content_(webkit_user_content_manager_new()) {
    // Every channel answers, even those whose answer the page ignores: the signal of messages
    // without one passes a different type in WebKitGTK 4.1 and 6.0, this one the same.
    listen("zorpaBridge", G_CALLBACK(onBridgeMessage));
    listen("zorpaStorage", G_CALLBACK(onStorageMessage));
    listen("zorpaEarlyKeys", G_CALLBACK(onEarlyKeysMessage));
    listen("zorpaFirstScreen", G_CALLBACK(onFirstScreenMessage));
    listen("zorpaPainted", G_CALLBACK(onPaintedMessage));
    if (trace_) {
        listen("zorpaTrace", G_CALLBACK(onTraceMessage));
    }
    installPageScript();
}

void PageMessages::listen(const char *channel, GCallback handler) {
    const std::string signal = std::string("script-message-with-reply-received::") + channel;
    connections_.connect(content_.get(), signal.c_str(), handler, this);
    webkit_user_content_manager_register_script_message_handler_with_reply(content_.get(), channel,
                                                                           nullptr);
}

// Built again after every change of the stored items, so that a reload starts from them too.
void PageMessages::installPageScript() {
    if (pageScript_) {
        webkit_user_content_manager_remove_script(content_.get(), pageScript_.get());
    }
    std::string source =
        bridgeScript(config_.origin, config_.identity.version, storage_.itemsJson(), trace_,
                     config_.ratesSources, startSum_, ui::heldKeys());
    const char *allow[] = {allowPattern_.c_str(), nullptr};
    pageScript_.reset(webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow,
                                             nullptr));
    webkit_user_content_manager_add_script(content_.get(), pageScript_.get());
}

void PageMessages::showSum(std::string sum) {
    WebKitWebView *view = currentView_();
    if (view == nullptr) {
        return;
    }
    webkit_web_view_evaluate_javascript(view, leaveForSum, -1, nullptr, nullptr, nullptr,
                                        onPageLeft, new PendingSum{this, std::move(sum)});
}

void PageMessages::onPageLeft(GObject *object, GAsyncResult *result, gpointer data) {
    std::unique_ptr<PendingSum> pending(static_cast<PendingSum *>(data));
    // A page that did not answer (its process gone) has nothing to hand over: it loads anyway.
    GObjectPtr<JSCValue> answer(
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(object), result, nullptr));
    PageMessages &self = *pending->messages;
    WebKitWebView *view = self.currentView_();
    if (view != WEBKIT_WEB_VIEW(object)) {
        return;
    }
    // The storage messages the page posted came before this answer, so the script has them.
    self.startSum_ = std::move(pending->sum);
    self.installPageScript();
    webkit_web_view_load_uri(view, self.config_.startUrl.c_str());
}

CallSource PageMessages::source() const {
    WebKitWebView *view = currentView_();
    std::string label = view != nullptr ? config_.window.label : std::string();
    return CallSource{label, originOf(view ? webkit_web_view_get_uri(view) : nullptr)};
}

gboolean PageMessages::onBridgeMessage(WebKitUserContentManager *, JSCValue *value,
                                       WebKitScriptMessageReply *reply, gpointer data) {
    auto *self = static_cast<PageMessages *>(data);
    GCharPtr text(jsc_value_to_json(value, 0));
    auto read = core::readJsonUnordered(text ? text.get() : "");
    if (!read) {
        const std::string why = "a host call is a JSON object: " + read.error().message;
        webkit_script_message_reply_return_error_message(reply, why.c_str());
        return TRUE;
    }
    // The answer may come later: the reply and the page's context are held until then.
    using HeldReply = Owned<WebKitScriptMessageReply, webkit_script_message_reply_unref>;
    auto held = std::make_shared<HeldReply>(webkit_script_message_reply_ref(reply));
    auto js = std::make_shared<GObjectPtr<JSCContext>>(retained(jsc_value_get_context(value)));
    self->bridge_.handle(self->source(), read.value(), [held, js](CallResult result) {
        if (result.ok()) {
            std::string json = result.value().dump();
            GObjectPtr<JSCValue> answer(jsc_value_new_from_json(js->get(), json.c_str()));
            webkit_script_message_reply_return_value(held->get(), answer.get());
        } else {
            webkit_script_message_reply_return_error_message(held->get(), result.error().c_str());
        }
    });
    return TRUE;
}

bool PageMessages::fromInterface() const {
    CallSource from = source();
    return from.windowLabel == config_.permissions.windowLabel() &&
           from.origin == config_.permissions.origin();
}

gboolean PageMessages::onStorageMessage(WebKitUserContentManager *, JSCValue *value,
                                        WebKitScriptMessageReply *reply, gpointer data) {
    auto *self = static_cast<PageMessages *>(data);
    answerNothing(value, reply);
    if (self->fromInterface()) {
        self->store(value);
    }
    return TRUE;
}

void PageMessages::store(JSCValue *value) {
    GCharPtr text(jsc_value_to_json(value, 0));
    // {"op", "key", "value"}: the value is at most what the item file holds.
    auto read = core::readJsonUnordered(text ? text.get() : "", {HostStorage::maxFileBytes, 4, 8});
    if (!read) {
        std::fprintf(stderr, "zorpa: a storage message is refused: %s\n",
                     read.error().message.c_str());
        return;
    }
    nlohmann::json &message = read.value();
    if (!message.is_object() || !message.contains("op") || !message.contains("key") ||
        !message["key"].is_string()) {
        return;
    }
    const std::string key = message["key"].get<std::string>();
    if (message["op"] == "set" && message.contains("value") && message["value"].is_string()) {
        if (auto error = storage_.set(key, message["value"].get<std::string>())) {
            std::fprintf(stderr, "zorpa: %s\n", error->c_str());
            return;
        }
    } else if (message["op"] == "remove") {
        storage_.remove(key);
    } else {
        return;
    }
    // The search the program started with is the page's once: a reload shows what was stored.
    startSum_.clear();
    installPageScript();
}

gboolean PageMessages::onEarlyKeysMessage(WebKitUserContentManager *, JSCValue *value,
                                          WebKitScriptMessageReply *reply, gpointer data) {
    auto *self = static_cast<PageMessages *>(data);
    const std::string keys = self->fromInterface() ? self->earlyKeys_.take() : "[]";
    GObjectPtr<JSCValue> answer(
        jsc_value_new_from_json(jsc_value_get_context(value), keys.c_str()));
    webkit_script_message_reply_return_value(reply, answer.get());
    return TRUE;
}

gboolean PageMessages::onFirstScreenMessage(WebKitUserContentManager *, JSCValue *value,
                                            WebKitScriptMessageReply *reply, gpointer data) {
    auto *self = static_cast<PageMessages *>(data);
    if (self->fromInterface() && jsc_value_is_string(value)) {
        GCharPtr html(jsc_value_to_string(value));
        if (auto error = self->firstScreen_.keep(html ? html.get() : "")) {
            std::fprintf(stderr, "zorpa: %s\n", error->c_str());
        } else if (WebKitWebView *view = self->currentView_()) {
            self->firstPicture_.keepFrom(view, self->firstScreen_.keptKey(false));
        }
    }
    answerNothing(value, reply);
    return TRUE;
}

// The page's first paint of text: the window's picture of the kept screen has done its part.
gboolean PageMessages::onPaintedMessage(WebKitUserContentManager *, JSCValue *value,
                                        WebKitScriptMessageReply *reply, gpointer data) {
    auto *self = static_cast<PageMessages *>(data);
    answerNothing(value, reply);
    if (self->fromInterface()) {
        self->firstPicture_.pagePainted();
        if (self->trace_) {
            self->traced(value);
        }
    }
    return TRUE;
}

gboolean PageMessages::onTraceMessage(WebKitUserContentManager *, JSCValue *value,
                                      WebKitScriptMessageReply *reply, gpointer data) {
    auto *self = static_cast<PageMessages *>(data);
    answerNothing(value, reply);
    self->traced(value);
    return TRUE;
}

void PageMessages::traced(JSCValue *value) {
    const std::int64_t startedAt = startedAtUs_;
    // A time in ms since the epoch; the time the message came where it sends none.
    auto timeOf = [](JSCValue *time) {
        return jsc_value_is_number(time)
                   ? static_cast<std::int64_t>(jsc_value_to_double(time) * 1000.0)
                   : g_get_real_time();
    };
    auto say = [startedAt](const char *what, std::int64_t at) {
        std::fprintf(stderr, "zorpa: %s at %.3f ms since the epoch, %.1f ms after start\n", what,
                     static_cast<double>(at) / 1000.0,
                     static_cast<double>(at - startedAt) / 1000.0);
        std::fflush(stderr);
    };
    // {ready}: the interface took over from the start page.
    if (jsc_value_is_object(value) && jsc_value_object_has_property(value, "ready")) {
        GObjectPtr<JSCValue> ready(jsc_value_object_get_property(value, "ready"));
        say("interface ready", timeOf(ready.get()));
        return;
    }
    if (painted_) {
        return;
    }
    painted_ = true;
    say("first paint", timeOf(value));
    if (exitAfterPaint_) {
        g_timeout_add_full(
            G_PRIORITY_DEFAULT, 1000,
            +[](gpointer loop) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop *>(loop));
                return G_SOURCE_REMOVE;
            },
            g_main_loop_ref(loop_), reinterpret_cast<GDestroyNotify>(g_main_loop_unref));
    }
}

} // namespace zorpa::desktop
