#include "context_menu_webkitgtk.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace lesson_view {

namespace {

// The menu keeps what edits, copies and plays; nothing in it leaves the
// page (Back, Forward, opening or downloading links, pictures and media,
// the inspector).
gboolean keepEditingItems(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                          gpointer) {
    static constexpr WebKitContextMenuAction kKept[] = {
        WEBKIT_CONTEXT_MENU_ACTION_COPY,
        WEBKIT_CONTEXT_MENU_ACTION_CUT,
        WEBKIT_CONTEXT_MENU_ACTION_PASTE,
        WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT,
        WEBKIT_CONTEXT_MENU_ACTION_DELETE,
        WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL,
        WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS,
        WEBKIT_CONTEXT_MENU_ACTION_UNICODE,
        WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI,
        WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS,
        WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND,
        WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING,
        WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING,
        WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD,
        WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PLAY,
        WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PAUSE,
        WEBKIT_CONTEXT_MENU_ACTION_MEDIA_MUTE,
        WEBKIT_CONTEXT_MENU_ACTION_TOGGLE_MEDIA_CONTROLS,
        WEBKIT_CONTEXT_MENU_ACTION_TOGGLE_MEDIA_LOOP,
    };
    std::vector<WebKitContextMenuItem*> dropped;
    bool separatorDue = false;  // a separator kept only between kept items
    for (GList* i = webkit_context_menu_get_items(menu); i; i = i->next) {
        auto* item = static_cast<WebKitContextMenuItem*>(i->data);
        const WebKitContextMenuAction action = webkit_context_menu_item_get_stock_action(item);
        const bool separator = webkit_context_menu_item_is_separator(item);
        const bool kept =
            !separator && std::find(std::begin(kKept), std::end(kKept), action) != std::end(kKept);
        if (separator && !separatorDue) dropped.push_back(item);
        if (!separator && !kept) dropped.push_back(item);
        if (kept || separator) separatorDue = kept;
    }
    for (WebKitContextMenuItem* item : dropped) webkit_context_menu_remove(menu, item);
    GList* last = g_list_last(webkit_context_menu_get_items(menu));
    if (last &&
        webkit_context_menu_item_is_separator(static_cast<WebKitContextMenuItem*>(last->data)))
        webkit_context_menu_remove(menu, static_cast<WebKitContextMenuItem*>(last->data));
    return webkit_context_menu_get_n_items(menu) == 0;  // TRUE: no menu at all
}

}  // namespace

void trimContextMenu(WebKitWebView* view) {
    g_signal_connect(view, "context-menu", G_CALLBACK(&keepEditingItems), nullptr);
}

}  // namespace lesson_view
