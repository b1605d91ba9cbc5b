// The lesson view's engine on Windows: the system's classic browser control
// (wxWebViewIE), Internet Explorer 11's engine. wx 3.2's Edge backend cannot
// serve a scheme of the program's own (its RegisterHandler does nothing),
// so the lessons are shown here (README, Windows).
// What registry.h uses without including it.
#include <wx/buffer.h>
#include <wx/string.h>

#include <wx/msw/registry.h>
#include <wx/msw/webview_ie.h>

#include <exdisp.h>

#include "wx_web_engine.h"

namespace lesson_view::wx_engine {

wxWebView* make(wxWindow* parent, const wxPoint& position, const wxSize& size,
                wxSharedPtr<wxWebViewHandler> lessons) {
    // A program's control renders as Internet Explorer 7 unless the
    // program's name is listed under this key, which wx sets but does not
    // make: on a machine where nothing made it, MSWSetEmulationLevel fails.
    wxRegKey key(
        wxRegKey::HKCU,
        "SOFTWARE\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION");
    if (key.Create(false)) wxWebViewIE::MSWSetEmulationLevel(wxWEBVIEWIE_EMU_IE11);

    wxWebView* view = wxWebView::New(wxWebViewBackendIE);
    if (!view) return nullptr;
    if (!view->Create(parent, wxID_ANY, wxWebViewDefaultURLStr, position, size)) {
        view->Destroy();
        return nullptr;
    }
    // Registered with the session the control's Create makes: before it,
    // wx's IE backend has nowhere to keep the handler and crashes.
    view->RegisterHandler(lessons);
    // The control reports a page's script errors in a dialog of its own
    // unless it is silent; the pages it is served have no scripts, but a
    // learner's example in a frame may.
    if (auto* browser = static_cast<IWebBrowser2*>(view->GetNativeBackend()))
        browser->put_Silent(VARIANT_TRUE);
    return view;
}

bool runsLessonScripts() {
    return false;
}

}  // namespace lesson_view::wx_engine
