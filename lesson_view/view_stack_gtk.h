// The lesson view's place in the window: a GtkStack of views, one shown in
// front, the others waiting behind it, laid out; and, while the web engine
// cannot run, our notice in front of them all.
#pragma once

#include <gtk/gtk.h>
#include <wx/nativewin.h>

namespace lesson_view {

class ViewStack {
public:
    ViewStack(wxWindow* parent, const wxPoint& position, const wxSize& size);
    ~ViewStack();
    ViewStack(const ViewStack&) = delete;
    ViewStack& operator=(const ViewStack&) = delete;

    wxWindow* window() const { return m_window; }

    // A view behind the one shown, laid out at the stack's size.
    void add(GtkWidget* view);
    // Lets go of a view (the stack held it).
    void remove(GtkWidget* view);
    // `view` in front, and the notice gone if it showed.
    void show(GtkWidget* view);
    // The notice that the engine cannot run in front of every view, once.
    void showEngineGone();
    bool showsEngineGone() const { return m_notice != nullptr; }

private:
    void sizeLikeStack(GtkWidget* view);
    static void sizeHidden(GtkWidget* stack, GdkRectangle*, gpointer self);

    GtkWidget* m_stack = nullptr;
    GtkWidget* m_notice = nullptr;  // in the stack, in front, while the engine cannot run
    wxNativeWindow* m_window = nullptr;
};

}  // namespace lesson_view
