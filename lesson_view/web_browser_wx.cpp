// WebBrowser1 where the system browser control is used through wxWebView.
// Lesson files are served by a wxWebView handler for our scheme, so .dat
// pages arrive typed as HTML; to an engine that cannot run the lessons'
// scripts, without them and with a note (classic_engine_page.h). How the
// view is made is the engine's (wx_web_engine.h).
// The page zoom is the control's own: it zooms with Ctrl and the wheel or
// the zoom keys, and its one view keeps the level from section to section.
#include <filesystem>
#include <fstream>
#include <iterator>

#include <wx/filesys.h>
#include <wx/mstream.h>
#include <wx/webview.h>
#include <wx/wfstream.h>

#include "classic_engine_page.h"
#include "lesson_scheme.h"
#include "web_browser.h"
#include "web_browser_test_hooks.h"
#include "wx_web_engine.h"

namespace lesson_view {

namespace {

class LessonHandler final : public wxWebViewHandler {
public:
    explicit LessonHandler(std::string folder)
        : wxWebViewHandler(wxString(lesson_scheme::kScheme.data())), m_folder(std::move(folder)) {}

    wxFSFile* GetFile(const wxString& uri) override {
        const std::string url = uri.utf8_string();
        const std::string prefix = std::string(lesson_scheme::kScheme) + ":///";
        if (url.rfind(prefix, 0) != 0) return nullptr;
        const std::optional<std::string> path = lesson_scheme::resolve(url, m_folder);
        if (!path) return nullptr;
        const std::filesystem::path file(std::u8string(path->begin(), path->end()));
        const bool page = lesson_scheme::isLessonPage(*path);
        const wxString type = page ? wxString("text/html") : wxFileSystemHandler::GetMimeTypeFromExt(uri);
        if (page && !wx_engine::runsLessonScripts()) {
            std::ifstream in(file, std::ios::binary);
            if (!in) return nullptr;
            const std::string served =
                pageForClassicEngine(std::string(std::istreambuf_iterator<char>(in), {}));
            wxMemoryOutputStream copy;
            copy.Write(served.data(), served.size());
            return new wxFSFile(new wxMemoryInputStream(copy), uri, type, wxEmptyString, wxDateTime::Now());
        }
        auto* stream = new wxFFileInputStream(wxString(file.wstring()));
        if (!stream->IsOk()) {
            delete stream;
            return nullptr;
        }
        return new wxFSFile(stream, uri, type, wxEmptyString, wxDateTime::Now());
    }

private:
    std::string m_folder;
};

class WxBrowser final : public WebBrowser, public WebBrowserTestHooks {
public:
    // A view that could not be made is left null: create() then returns nothing.
    WxBrowser(wxWindow* parent, const wxPoint& position, const wxSize& size, const std::string& folder) {
        m_view = wx_engine::make(parent, position, size,
                                 wxSharedPtr<wxWebViewHandler>(new LessonHandler(folder)));
        if (!m_view) return;
        m_view->Bind(wxEVT_WEBVIEW_LOADED, [this](wxWebViewEvent&) {
            if (m_onLoad) m_onLoad(true);
        });
        m_view->Bind(wxEVT_WEBVIEW_ERROR, [this](wxWebViewEvent&) {
            if (m_onLoad) m_onLoad(false);
        });
        m_view->Bind(wxEVT_WEBVIEW_NAVIGATING, [](wxWebViewEvent& event) {
            if (!lesson_scheme::mayLoadInView(event.GetURL().utf8_string())) event.Veto();
        });
    }

    void Navigate(const std::string& path) override {
        m_view->LoadURL(wxString::FromUTF8(lesson_scheme::urlForPath(path)));
    }
    // The system control's helpers end with the program.
    void endEngine() override {}
    wxWindow* window() override { return m_view; }
    void focus() override { m_view->SetFocus(); }
    bool hasFocus() const override { return m_view->HasFocus(); }
    std::string url() const override { return m_view->GetCurrentURL().utf8_string(); }
    void onLoadFinished(std::function<void(bool)> handler) override { m_onLoad = std::move(handler); }
    void runScript(const std::string& script, std::function<void(std::optional<std::string>)> done) override {
        wxString result;
        if (m_view->RunScript(wxString::FromUTF8(script), &result)) {
            done(result.utf8_string());
        } else {
            done(std::nullopt);
        }
    }
    void onScriptError(std::function<void(const std::string&)>) override {}
    bool viewReadyForNextPage() const override { return false; }
    // No watchdog here: the engine is the system's.
    void setHangLimits(std::chrono::milliseconds, std::chrono::milliseconds) override {}
    void onEngineStopped(std::function<void()>) override {}

private:
    wxWebView* m_view = nullptr;
    std::function<void(bool)> m_onLoad;
};

}  // namespace

void WebBrowser::prepareEngine() {}

void WebBrowser::loadEngine() {}

std::unique_ptr<WebBrowser> WebBrowser::create(wxWindow* parent, const wxPoint& position, const wxSize& size,
                                               const std::string& applicationFolder) {
    auto browser = std::make_unique<WxBrowser>(parent, position, size, applicationFolder);
    if (!browser->window()) return nullptr;
    return browser;
}

}  // namespace lesson_view
