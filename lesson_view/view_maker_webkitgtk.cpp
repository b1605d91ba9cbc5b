#include "view_maker_webkitgtk.h"

#include "containment_webkitgtk.h"
#include "context_menu_webkitgtk.h"
#include "injected_scripts.h"
#include "lesson_scheme_webkitgtk.h"

namespace lesson_view {

ViewMaker::ViewMaker(const std::string& folder) {
    m_context = webkit_web_context_new_ephemeral();
    // A memory cache for what the lessons share (stylesheet, script,
    // pictures, media), so that each lesson loaded after the first finds
    // them decoded. Ephemeral, so still nothing reaches the disk.
    webkit_web_context_set_cache_model(m_context, WEBKIT_CACHE_MODEL_WEB_BROWSER);
    registerLessonScheme(m_context, folder);
    refuseDownloads(m_context);

    for (const injected::EmbeddedFile& script :
         {injected::embedded("media_as_data_urls.js"), injected::embedded("captions_by_default.js"),
          injected::embedded("fragments_in_examples.js"),
          injected::embedded("quiet_when_hidden.js")}) {
        m_scripts.push_back(webkit_user_script_new_for_world(
            script.text(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, "tagwise", nullptr, nullptr));
    }
    m_scripts.push_back(webkit_user_script_new_for_world(
        injected::embedded("keep_work.js").text(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, "tagwise", nullptr, nullptr));
}

ViewMaker::~ViewMaker() {
    for (WebKitUserScript* script : m_scripts) webkit_user_script_unref(script);
    if (m_errorScript) webkit_user_script_unref(m_errorScript);
    g_object_unref(m_context);
}

WebKitUserContentManager* ViewMaker::newContent() {
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    for (WebKitUserScript* script : m_scripts)
        webkit_user_content_manager_add_script(content, script);
    // In the injected scripts' world only: neither the page's scripts nor
    // its examples reach it but through keep_work.js.
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "tagwiseWork",
                                                                           "tagwise");
    return content;
}

void ViewMaker::watchErrors(WebKitUserContentManager* content) {
    if (!m_errorScript)
        m_errorScript = webkit_user_script_new(
            injected::embedded("script_errors.js").text(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_register_script_message_handler(content, "tagwiseError");
    webkit_user_content_manager_add_script(content, m_errorScript);
}

WebKitWebView* ViewMaker::newView(WebKitUserContentManager* content, WebKitWebView* related) {
    WebKitWebView* view =
        !related ? WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", m_context,
                                                "user-content-manager", content, nullptr))
                 : WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related,
                                                "user-content-manager", content, nullptr));
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    // A page left behind stays in its own view; no back-forward snapshots.
    webkit_settings_set_enable_page_cache(settings, FALSE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    switchOffUnused(settings);
    refusePermissions(view);
    trimContextMenu(view);
    // print() opens nothing: no dialog the learner did not ask for.
    g_signal_connect(view, "print",
                     G_CALLBACK(+[](WebKitWebView*, WebKitPrintOperation*) { return TRUE; }),
                     nullptr);
    return view;
}

}  // namespace lesson_view
