/*
 * Loads are judged in two stages: a navigation by the address it asks for, then its answer by type
 * and, in the main frame, by whether it is the view's own page. Returning FALSE leaves WebKit to
 * go ahead; a refusal ignores the decision and returns TRUE.
 */
#include "navigation_policy_webkitgtk.h"

#include "lesson_scheme.h"

namespace lesson_view {

bool addressesPage(const char* uri, const std::string& path) {
    const std::string address = uri ? uri : "";
    // Without a '#', find gives npos and substr keeps the whole address.
    return !path.empty() && address.substr(0, address.find('#')) == lesson_scheme::urlForPath(path);
}

// What has no answer (about:blank) is left to the view at its commit.
gboolean decideNavigation(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          const std::string& path, bool& leaving) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        // What a frame cannot show, the engine would offer to save.
        if (!webkit_response_policy_decision_is_mime_type_supported(response)) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) return FALSE;
        const char* uri =
            webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
        // With an empty path this never matches, so any main-frame answer is refused.
        if (addressesPage(uri, path)) return FALSE;
        // Set only here: PageBook then marks the load as leaving, so its failure shows no error
        // page.
        leaving = true;
    } else {
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        // A new-window request fails the type test and is refused whatever its address.
        if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
            lesson_scheme::mayLoadInView(uri ? uri : ""))
            return FALSE;
    }
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

}  // namespace lesson_view
