#include "engine_gone_notice_gtk.h"

namespace lesson_view {

namespace {

constexpr const char* kHeading = "The lesson could not be shown";
constexpr const char* kText =
    "The part of Tagwise that shows the lessons could not start on this computer. "
    "Choose a section to try again. If the lesson still does not appear, close Tagwise "
    "and start it again.";

}  // namespace

GtkWidget* newEngineGoneNotice() {
    // As the view's own "stopped" page looks: sans-serif on white, a heading
    // and a paragraph, read from the top left.
    char* markup = g_markup_printf_escaped("<span size='larger' weight='bold'>%s</span>\n\n%s", kHeading, kText);
    GtkWidget* label = gtk_label_new(nullptr);
    gtk_label_set_markup(GTK_LABEL(label), markup);
    g_free(markup);
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_label_set_yalign(GTK_LABEL(label), 0);
    // Wrapped to the view's width, not stretched to one long line.
    gtk_label_set_max_width_chars(GTK_LABEL(label), 1);
    GtkCssProvider* style = gtk_css_provider_new();
    gtk_css_provider_load_from_data(
        style, "label { background-color: #fff; color: #000; font: 16px sans-serif; padding: 32px; }", -1,
        nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(label), GTK_STYLE_PROVIDER(style),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(style);
    gtk_widget_show(label);
    return label;
}

}  // namespace lesson_view
