#include "containment_webkitgtk.h"

namespace lesson_view {

namespace {

// The engine's own handler would choose the downloads folder, or the home
// folder where there is none, and write there at once.
gboolean decideNoDestination(WebKitDownload*, gchar*, gpointer) {
    return TRUE;
}

// A page's script can click a link with a download attribute itself, and
// the engine starts a download without asking anyone: cancelled before it
// has a destination, it has nowhere to write.
void cancelDownload(WebKitWebContext*, WebKitDownload* download, gpointer) {
    g_signal_connect(download, "decide-destination", G_CALLBACK(&decideNoDestination), nullptr);
    webkit_download_cancel(download);
}

// The engine grants some requests nobody answers (pointer lock: the view
// then keeps the pointer, and the window's own buttons get no clicks until
// Esc); the lessons need none.
gboolean denyPermission(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
    webkit_permission_request_deny(request);
    return TRUE;
}

void switchOffFeature(WebKitSettings* settings, const char* identifier) {
    WebKitFeatureList* features = webkit_settings_get_all_features();
    for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
        WebKitFeature* feature = webkit_feature_list_get(features, i);
        if (g_strcmp0(webkit_feature_get_identifier(feature), identifier) == 0)
            webkit_settings_set_feature_enabled(settings, feature, FALSE);
    }
    webkit_feature_list_unref(features);
}

}  // namespace

void switchOffUnused(WebKitSettings* settings) {
    webkit_settings_set_enable_webrtc(settings, FALSE);
    webkit_settings_set_enable_media_stream(settings, FALSE);
    // The lessons' players play files. (WebKitGTK 2.50 keeps MediaSource
    // working all the same; what a page streams comes from its own memory.)
    webkit_settings_set_enable_mediasource(settings, FALSE);
    webkit_settings_set_javascript_can_access_clipboard(settings, FALSE);
    // navigator.clipboard writes on any click, whatever the setting above
    // says; a copy the learner makes (the menu's, the keys', a page's copy
    // command run from a click) goes on working.
    switchOffFeature(settings, "AsyncClipboardAPI");
}

void refusePermissions(WebKitWebView* view) {
    g_signal_connect(view, "permission-request", G_CALLBACK(&denyPermission), nullptr);
}

bool tooLongToShow(WebKitScriptDialog* dialog) {
    // WebKit's dialog measures its wrapped message as it is made: ten
    // million characters took GTK half a minute, the window frozen, one
    // million two seconds.
    constexpr glong kMostCharacters = 10000;
    // Counted no further than the bound: a page may ask again and again.
    const auto tooLong = [](const char* text) {
        return text && g_utf8_strlen(text, (kMostCharacters + 1) * 4) > kMostCharacters;
    };
    return tooLong(webkit_script_dialog_get_message(dialog)) ||
           (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_PROMPT &&
            tooLong(webkit_script_dialog_prompt_get_default_text(dialog)));
}

void refuseDownloads(WebKitWebContext* context) {
    g_signal_connect(context, "download-started", G_CALLBACK(&cancelDownload), nullptr);
}

}  // namespace lesson_view
