// The lesson view's views as every one of them is made: one ephemeral
// context serving the lesson scheme, the scripts and style sheet injected
// into every page, our settings, and nothing a page could reach the
// machine through.
#pragma once

#include <string>
#include <vector>

#include <webkit2/webkit2.h>

namespace lesson_view {

class ViewMaker {
public:
    // Serving the lessons of `folder`.
    explicit ViewMaker(const std::string& folder);
    ~ViewMaker();
    ViewMaker(const ViewMaker&) = delete;
    ViewMaker& operator=(const ViewMaker&) = delete;

    // Content of a view's own, with the same scripts as every other: the
    // lesson kit's messages ("tagwiseWork", in our script world) then
    // arrive with the view they come from. (Its own account of which page it
    // is would be the page's word.)
    WebKitUserContentManager* newContent();
    // The scripts' errors told through "tagwiseError" in `content`, as in
    // every content made from now on.
    void watchErrors(WebKitUserContentManager* content);
    bool watchesErrors() const { return m_errorScript != nullptr; }

    // A view of `content`, in the web process of `related` (or, the first,
    // in a process of its own), with our settings.
    WebKitWebView* newView(WebKitUserContentManager* content, WebKitWebView* related);

private:
    WebKitWebContext* m_context = nullptr;
    std::vector<WebKitUserScript*> m_scripts;    // injected into every view
    WebKitUserScript* m_errorScript = nullptr;   // too, once errors are watched
};

}  // namespace lesson_view
