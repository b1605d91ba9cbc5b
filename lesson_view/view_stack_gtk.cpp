#include "view_stack_gtk.h"

#include <utility>

#include "engine_gone_notice_gtk.h"

namespace lesson_view {

ViewStack::ViewStack(wxWindow* parent, const wxPoint& position, const wxSize& size) {
    m_stack = gtk_stack_new();
    gtk_stack_set_transition_type(GTK_STACK(m_stack), GTK_STACK_TRANSITION_TYPE_NONE);
    g_signal_connect_after(m_stack, "size-allocate", G_CALLBACK(&ViewStack::sizeHidden), this);
    g_object_ref(m_stack);  // held until we have let go of its signals
    m_window = new wxNativeWindow(parent, wxID_ANY, m_stack);
    m_window->SetSize(wxRect(position, size));
    gtk_widget_show(m_stack);
}

ViewStack::~ViewStack() {
    g_signal_handlers_disconnect_by_data(m_stack, this);
    g_object_unref(m_stack);
}

void ViewStack::add(GtkWidget* view) {
    gtk_container_add(GTK_CONTAINER(m_stack), view);
    sizeLikeStack(view);
}

void ViewStack::remove(GtkWidget* view) {
    gtk_container_remove(GTK_CONTAINER(m_stack), view);
}

void ViewStack::show(GtkWidget* view) {
    if (m_notice) gtk_container_remove(GTK_CONTAINER(m_stack), std::exchange(m_notice, nullptr));
    gtk_stack_set_visible_child(GTK_STACK(m_stack), view);
}

void ViewStack::showEngineGone() {
    if (m_notice) return;
    m_notice = newEngineGoneNotice();
    gtk_container_add(GTK_CONTAINER(m_stack), m_notice);
    gtk_stack_set_visible_child(GTK_STACK(m_stack), m_notice);
}

// The stack sizes only the view it shows; a page laid out in a view of no
// size would be one word wide and many times taller, and laid out again
// when shown. Views waiting behind get the stack's size too.
void ViewStack::sizeLikeStack(GtkWidget* view) {
    GtkAllocation allocation;
    gtk_widget_get_allocation(m_stack, &allocation);
    if (allocation.width <= 1 || allocation.height <= 1) return;
    allocation.x = 0;  // the stack's children live in its own window
    allocation.y = 0;
    GtkRequisition minimum;
    gtk_widget_get_preferred_size(view, &minimum, nullptr);
    gtk_widget_size_allocate(view, &allocation);
}

void ViewStack::sizeHidden(GtkWidget* stack, GdkRectangle*, gpointer self) {
    auto* views = static_cast<ViewStack*>(self);
    GtkWidget* shown = gtk_stack_get_visible_child(GTK_STACK(stack));
    GList* children = gtk_container_get_children(GTK_CONTAINER(stack));
    for (GList* child = children; child; child = child->next)
        if (child->data != shown) views->sizeLikeStack(GTK_WIDGET(child->data));
    g_list_free(children);
}

}  // namespace lesson_view
