/*
 * Carries the learner's work between a view's scripts and a WorkStore, and runs single scripts in
 * a page. One signal handler serves both directions: a string is stored, anything else is answered
 * from the store. Script results come back later through a callback.
 */
#include "script_channels_webkitgtk.h"

#include <memory>
#include <string_view>
#include <utility>

namespace lesson_view {

namespace {

gboolean workMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                     gpointer data) {
    auto* store = static_cast<WorkStore*>(data);
    if (jsc_value_is_string(value)) {
        GBytes* bytes = jsc_value_to_string_as_bytes(value);
        gsize size = 0;
        // The data may be null when there are no bytes, hence the empty view; otherwise the view
        // points into `bytes`, released only after told() returns.
        const auto* text = static_cast<const char*>(g_bytes_get_data(bytes, &size));
        store->told(text ? std::string_view(text, size) : std::string_view());
        g_bytes_unref(bytes);
        return TRUE;
    }
    const WorkStore::Answer kept = store->asked();
    JSCContext* context = jsc_value_get_context(value);
    GBytes* bytes = g_bytes_new(kept.work.data(), kept.work.size());
    JSCValue* work = jsc_value_new_string_from_bytes(context, bytes);
    g_bytes_unref(bytes);
    JSCValue* onScreen = jsc_value_new_boolean(context, kept.stoppedOnScreen);
    JSCValue* answer = jsc_value_new_object(context, nullptr, nullptr);
    jsc_value_object_set_property(answer, "work", work);
    jsc_value_object_set_property(answer, "stoppedOnScreen", onScreen);
    webkit_script_message_reply_return_value(reply, answer);
    g_object_unref(answer);
    g_object_unref(onScreen);
    g_object_unref(work);
    return TRUE;
}

}  // namespace

void keepWorkIn(WebKitUserContentManager* content, WorkStore* store) {
    // The signal's detail has to match the name newContent() registers, or no message arrives. The
    // store is passed as a bare pointer and must outlive the connection.
    g_signal_connect(content, "script-message-with-reply-received::tagwiseWork",
                     G_CALLBACK(&workMessage), store);
}

void runInPage(WebKitWebView* view, const std::string& script,
               std::function<void(std::optional<std::string>)> done) {
    using Done = std::function<void(std::optional<std::string>)>;
    webkit_web_view_evaluate_javascript(
        view, script.c_str(), -1, nullptr, nullptr, nullptr,
        [](GObject* view, GAsyncResult* result, gpointer data) {
            // Takes over the copy allocated below, so it is freed on the failing path too.
            const std::unique_ptr<Done> callback(static_cast<Done*>(data));
            GError* error = nullptr;
            JSCValue* value =
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
            if (!value) {
                g_error_free(error);
                (*callback)(std::nullopt);
                return;
            }
            char* json = jsc_value_to_json(value, 0);
            std::optional<std::string> text;
            // An undefined value has no JSON and gives null, which becomes "undefined" below;
            // nullopt is thus left to mean failure.
            if (json) text = json;
            g_free(json);
            g_object_unref(value);
            (*callback)(text.value_or("undefined"));
        },
        new Done(std::move(done)));
}

}  // namespace lesson_view
