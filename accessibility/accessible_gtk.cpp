// ATK objects for wx's windows. wxGTK makes every generic wxWindow a widget
// of one GtkFixed subclass of its own, whose accessible object is GTK's
// nameless "panel" without actions, and offers no hook to change it. So that
// class is given an accessible type of ours, once, before the first window
// is described. It is GTK's container accessible for every window without a
// description; a described window takes from its description its role, name,
// state, radio group and press action, and the controls it paints itself
// become its accessible children.
#include "accessible.h"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

#include <optional>

#include <wx/window.h>

namespace accessibility {

namespace {

struct Description {
    wxWindow* window = nullptr;
    std::optional<Role> role;
    std::string name;  // UTF-8
    Press press;
    bool checked = false;
    std::vector<Item> items;
    AtkObject* accessible = nullptr;  // ours, once assistive technology has asked for it
};

GQuark descriptionQuark() {
    static const GQuark quark = g_quark_from_static_string("tagwise-accessible-description");
    return quark;
}

// The widget that wx draws the window's client area in. wx's public API
// gives only GetHandle(), which for a top-level window (the About window,
// whose controls these are) is its GtkWindow, the client area a widget of
// wx's own deep inside it; wx's GTK code itself names that widget by
// m_wxwindow, and so must we. For a plain window the two are one widget.
GtkWidget* widgetOf(wxWindow& window) {
    return window.m_wxwindow ? window.m_wxwindow : static_cast<GtkWidget*>(window.GetHandle());
}

Description* descriptionOf(GtkWidget* widget) {
    return widget
               ? static_cast<Description*>(g_object_get_qdata(G_OBJECT(widget), descriptionQuark()))
               : nullptr;
}

Description* descriptionOf(AtkObject* accessible) {
    return GTK_IS_ACCESSIBLE(accessible)
               ? descriptionOf(gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible)))
               : nullptr;
}

AtkRole atkRole(Role role) {
    switch (role) {
        case Role::PushButton:
            return ATK_ROLE_PUSH_BUTTON;
        case Role::RadioButton:
            return ATK_ROLE_RADIO_BUTTON;
        case Role::Label:
            return ATK_ROLE_LABEL;
        case Role::Link:
            return ATK_ROLE_LINK;
    }
    return ATK_ROLE_UNKNOWN;
}

// As the mouse: a click reaches a shown, enabled control, and while a modal
// window holds GTK's grab only a control inside that window.
bool clickReaches(GtkWidget* widget) {
    if (!gtk_widget_is_sensitive(widget) || !gtk_widget_is_drawable(widget)) return false;
    GtkWidget* grab = gtk_grab_get_current();
    return !grab || widget == grab || gtk_widget_is_ancestor(widget, grab);
}

const Press* pressOf(Description& d, int item) {
    if (item < 0) return d.press ? &d.press : nullptr;
    if (item >= static_cast<int>(d.items.size())) return nullptr;
    return d.items[item].press ? &d.items[item].press : nullptr;
}

// The press of the window itself (item -1) or of one of its items. The click
// runs from the event loop: the request is answered first (a click may run a
// modal loop, inside which it would stay unanswered), and the click finds the
// window as it is then.
gboolean pressLater(GtkWidget* widget, int item) {
    Description* d = descriptionOf(widget);
    if (!d || !pressOf(*d, item) || !clickReaches(widget)) return FALSE;
    wxWindow* window = d->window;
    window->CallAfter([window, item] {
        GtkWidget* widget = widgetOf(*window);
        Description* d = descriptionOf(widget);
        if (!d || !clickReaches(widget)) return;
        if (const Press* press = pressOf(*d, item)) {
            const Press click = *press;  // the click may describe the window anew
            click();
        }
    });
    return TRUE;
}

// ---------------------------------------------------------------------------
// A hyperlink: what a link item's address is

struct TagwiseHyperlink {
    AtkHyperlink parent;
    AtkObject* link;  // weak: the link item owns this, but AT-SPI may keep it longer
    gchar* address;
};
struct TagwiseHyperlinkClass {
    AtkHyperlinkClass parent_class;
};

G_DEFINE_TYPE(TagwiseHyperlink, tagwise_hyperlink, ATK_TYPE_HYPERLINK)

void tagwise_hyperlink_init(TagwiseHyperlink*) {}

void tagwise_hyperlink_class_init(TagwiseHyperlinkClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = [](GObject* object) {
        TagwiseHyperlink* hyperlink = reinterpret_cast<TagwiseHyperlink*>(object);
        if (hyperlink->link)
            g_object_remove_weak_pointer(G_OBJECT(hyperlink->link),
                                         reinterpret_cast<gpointer*>(&hyperlink->link));
        g_free(hyperlink->address);
        G_OBJECT_CLASS(tagwise_hyperlink_parent_class)->finalize(object);
    };
    AtkHyperlinkClass* link = ATK_HYPERLINK_CLASS(klass);
    link->get_uri = [](AtkHyperlink* h, gint i) -> gchar* {
        return i == 0 ? g_strdup(reinterpret_cast<TagwiseHyperlink*>(h)->address) : nullptr;
    };
    link->get_object = [](AtkHyperlink* h, gint i) -> AtkObject* {
        return i == 0 ? reinterpret_cast<TagwiseHyperlink*>(h)->link : nullptr;
    };
    link->get_n_anchors = [](AtkHyperlink*) -> gint { return 1; };
    link->is_valid = [](AtkHyperlink* h) -> gboolean {
        return reinterpret_cast<TagwiseHyperlink*>(h)->link != nullptr;
    };
    link->get_start_index = [](AtkHyperlink*) -> gint { return 0; };
    link->get_end_index = [](AtkHyperlink*) -> gint { return 0; };
}

// ---------------------------------------------------------------------------
// A windowless control: a child of its window's accessible object

struct TagwiseAccessibleItem {
    AtkObject parent;
    AtkObject* window;  // weak: the window's accessible owns its items
    int index;          // into the window's description
};
struct TagwiseAccessibleItemClass {
    AtkObjectClass parent_class;
};

void itemComponentInit(AtkComponentIface* iface);
void itemActionInit(AtkActionIface* iface);

G_DEFINE_TYPE_WITH_CODE(TagwiseAccessibleItem, tagwise_accessible_item, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, itemComponentInit)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, itemActionInit))

TagwiseAccessibleItem* asItem(gpointer object) {
    return reinterpret_cast<TagwiseAccessibleItem*>(object);
}

// The item's entry in its window's description, while the window lives.
const Item* itemOf(gpointer object, Description** description = nullptr) {
    TagwiseAccessibleItem* item = asItem(object);
    Description* d = item->window ? descriptionOf(item->window) : nullptr;
    if (!d || item->index >= static_cast<int>(d->items.size())) return nullptr;
    if (description) *description = d;
    return &d->items[item->index];
}

void tagwise_accessible_item_init(TagwiseAccessibleItem* item) {
    item->window = nullptr;
    item->index = 0;
}

void tagwise_accessible_item_class_init(TagwiseAccessibleItemClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = [](GObject* object) {
        TagwiseAccessibleItem* item = asItem(object);
        if (item->window)
            g_object_remove_weak_pointer(G_OBJECT(item->window),
                                         reinterpret_cast<gpointer*>(&item->window));
        G_OBJECT_CLASS(tagwise_accessible_item_parent_class)->finalize(object);
    };
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_parent = [](AtkObject* object) { return asItem(object)->window; };
    atk->get_index_in_parent = [](AtkObject* object) -> gint {
        TagwiseAccessibleItem* item = asItem(object);
        Description* d = nullptr;
        if (!itemOf(object, &d)) return -1;
        const gint all = atk_object_get_n_accessible_children(item->window);
        return all - static_cast<gint>(d->items.size()) + item->index;
    };
    atk->ref_state_set = [](AtkObject* object) {
        AtkStateSet* states = atk_state_set_new();
        if (!itemOf(object)) {
            atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
            return states;
        }
        // As shown, as enabled as the window that paints it.
        AtkStateSet* window = atk_object_ref_state_set(asItem(object)->window);
        for (AtkStateType s :
             {ATK_STATE_VISIBLE, ATK_STATE_SHOWING, ATK_STATE_ENABLED, ATK_STATE_SENSITIVE})
            if (atk_state_set_contains_state(window, s)) atk_state_set_add_state(states, s);
        g_object_unref(window);
        return states;
    };
}

void itemComponentInit(AtkComponentIface* iface) {
    iface->get_extents = [](AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                            AtkCoordType coords) {
        *x = *y = *width = *height = 0;
        const Item* item = itemOf(component);
        if (!item) return;
        gint left = 0, top = 0, ignoredWidth = 0, ignoredHeight = 0;
        if (coords != ATK_XY_PARENT)
            atk_component_get_extents(ATK_COMPONENT(asItem(component)->window), &left, &top,
                                      &ignoredWidth, &ignoredHeight, coords);
        *x = left + item->rect.x;
        *y = top + item->rect.y;
        *width = item->rect.width;
        *height = item->rect.height;
    };
    iface->get_layer = [](AtkComponent*) { return ATK_LAYER_WIDGET; };
}

const char* actionName(Role role) {
    return role == Role::Link ? "jump" : "press";
}

void itemActionInit(AtkActionIface* iface) {
    iface->get_n_actions = [](AtkAction* action) -> gint {
        const Item* item = itemOf(action);
        return item && item->press ? 1 : 0;
    };
    iface->do_action = [](AtkAction* action, gint i) -> gboolean {
        if (i != 0 || !itemOf(action)) return FALSE;
        TagwiseAccessibleItem* item = asItem(action);
        return pressLater(gtk_accessible_get_widget(GTK_ACCESSIBLE(item->window)), item->index);
    };
    iface->get_name = [](AtkAction* action, gint i) -> const gchar* {
        const Item* item = itemOf(action);
        return i == 0 && item && item->press ? actionName(item->role) : nullptr;
    };
    iface->get_localized_name = iface->get_name;
}

// A link item: also offers its hyperlink, which holds its address.
struct TagwiseAccessibleLink {
    TagwiseAccessibleItem parent;
    AtkHyperlink* hyperlink;
};
struct TagwiseAccessibleLinkClass {
    TagwiseAccessibleItemClass parent_class;
};

void linkImplInit(AtkHyperlinkImplIface* iface);

G_DEFINE_TYPE_WITH_CODE(TagwiseAccessibleLink, tagwise_accessible_link,
                        tagwise_accessible_item_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_HYPERLINK_IMPL, linkImplInit))

void tagwise_accessible_link_init(TagwiseAccessibleLink* link) {
    link->hyperlink = nullptr;
}

void tagwise_accessible_link_class_init(TagwiseAccessibleLinkClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = [](GObject* object) {
        g_clear_object(&reinterpret_cast<TagwiseAccessibleLink*>(object)->hyperlink);
        G_OBJECT_CLASS(tagwise_accessible_link_parent_class)->finalize(object);
    };
}

void linkImplInit(AtkHyperlinkImplIface* iface) {
    iface->get_hyperlink = [](AtkHyperlinkImpl* impl) -> AtkHyperlink* {
        AtkHyperlink* hyperlink = reinterpret_cast<TagwiseAccessibleLink*>(impl)->hyperlink;
        return hyperlink ? ATK_HYPERLINK(g_object_ref(hyperlink)) : nullptr;
    };
}

AtkObject* newItem(AtkObject* window, int index, const Item& item) {
    const bool isLink = item.role == Role::Link;
    auto* object = static_cast<AtkObject*>(g_object_new(
        isLink ? tagwise_accessible_link_get_type() : tagwise_accessible_item_get_type(), nullptr));
    TagwiseAccessibleItem* it = asItem(object);
    it->window = window;
    g_object_add_weak_pointer(G_OBJECT(window), reinterpret_cast<gpointer*>(&it->window));
    it->index = index;
    atk_object_set_role(object, atkRole(item.role));
    atk_object_set_name(object, item.name.utf8_str());
    if (isLink) {
        auto* hyperlink =
            static_cast<TagwiseHyperlink*>(g_object_new(tagwise_hyperlink_get_type(), nullptr));
        hyperlink->link = object;
        g_object_add_weak_pointer(G_OBJECT(object), reinterpret_cast<gpointer*>(&hyperlink->link));
        hyperlink->address = g_strdup(item.address.c_str());
        reinterpret_cast<TagwiseAccessibleLink*>(object)->hyperlink = ATK_HYPERLINK(hyperlink);
    }
    return object;
}

// ---------------------------------------------------------------------------
// The accessible object of every wx window

struct TagwiseWindowAccessible {
    GtkContainerAccessible parent;
    GPtrArray* items;  // of the windowless controls, made when first asked for
};
struct TagwiseWindowAccessibleClass {
    GtkContainerAccessibleClass parent_class;
};

void windowActionInit(AtkActionIface* iface);

G_DEFINE_TYPE_WITH_CODE(TagwiseWindowAccessible, tagwise_window_accessible,
                        GTK_TYPE_CONTAINER_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, windowActionInit))

TagwiseWindowAccessible* asWindow(gpointer object) {
    return reinterpret_cast<TagwiseWindowAccessible*>(object);
}

AtkObjectClass* containerClass() {
    return ATK_OBJECT_CLASS(tagwise_window_accessible_parent_class);
}

void applyDescription(AtkObject* accessible, const Description& d) {
    if (!d.role) return;
    atk_object_set_role(accessible, atkRole(*d.role));
    atk_object_set_name(accessible, d.name.c_str());
}

GPtrArray* itemsOf(AtkObject* accessible, const Description& d) {
    TagwiseWindowAccessible* window = asWindow(accessible);
    if (!window->items) {
        window->items = g_ptr_array_new_with_free_func(g_object_unref);
        for (std::size_t i = 0; i < d.items.size(); ++i)
            g_ptr_array_add(window->items, newItem(accessible, static_cast<int>(i), d.items[i]));
    }
    return window->items;
}

void tagwise_window_accessible_init(TagwiseWindowAccessible* window) {
    window->items = nullptr;
}

void tagwise_window_accessible_class_init(TagwiseWindowAccessibleClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = [](GObject* object) {
        if (asWindow(object)->items) g_ptr_array_unref(asWindow(object)->items);
        G_OBJECT_CLASS(tagwise_window_accessible_parent_class)->finalize(object);
    };
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->initialize = [](AtkObject* accessible, gpointer widget) {
        containerClass()->initialize(accessible, widget);
        if (Description* d = descriptionOf(GTK_WIDGET(widget))) {
            d->accessible = accessible;
            applyDescription(accessible, *d);
        }
    };
    atk->get_n_children = [](AtkObject* accessible) -> gint {
        const gint children = containerClass()->get_n_children(accessible);
        const Description* d = descriptionOf(accessible);
        return children + (d ? static_cast<gint>(d->items.size()) : 0);
    };
    atk->ref_child = [](AtkObject* accessible, gint i) -> AtkObject* {
        const gint children = containerClass()->get_n_children(accessible);
        if (i < children) return containerClass()->ref_child(accessible, i);
        const Description* d = descriptionOf(accessible);
        if (!d || i - children >= static_cast<gint>(d->items.size())) return nullptr;
        return ATK_OBJECT(g_object_ref(g_ptr_array_index(itemsOf(accessible, *d), i - children)));
    };
    atk->ref_state_set = [](AtkObject* accessible) {
        AtkStateSet* states = containerClass()->ref_state_set(accessible);
        const Description* d = descriptionOf(accessible);
        if (!d || !d->role) return states;
        // GTK lets every wx window take the focus; wx decides, and a picture
        // button or an indicator never does.
        if (!d->window->AcceptsFocus()) atk_state_set_remove_state(states, ATK_STATE_FOCUSABLE);
        if (*d->role == Role::RadioButton) {
            atk_state_set_add_state(states, ATK_STATE_CHECKABLE);
            if (d->checked) atk_state_set_add_state(states, ATK_STATE_CHECKED);
        }
        return states;
    };
    atk->ref_relation_set = [](AtkObject* accessible) {
        AtkRelationSet* relations = containerClass()->ref_relation_set(accessible);
        const Description* d = descriptionOf(accessible);
        if (!d || d->role != Role::RadioButton || !d->window->GetParent() ||
            atk_relation_set_contains(relations, ATK_RELATION_MEMBER_OF))
            return relations;
        std::vector<AtkObject*> group;
        for (wxWindow* sibling : d->window->GetParent()->GetChildren()) {
            const Description* s = descriptionOf(widgetOf(*sibling));
            if (s && s->role == Role::RadioButton)
                group.push_back(gtk_widget_get_accessible(widgetOf(*sibling)));
        }
        AtkRelation* memberOf =
            atk_relation_new(group.data(), static_cast<gint>(group.size()), ATK_RELATION_MEMBER_OF);
        atk_relation_set_add(relations, memberOf);
        g_object_unref(memberOf);
        return relations;
    };
}

void windowActionInit(AtkActionIface* iface) {
    iface->get_n_actions = [](AtkAction* action) -> gint {
        const Description* d = descriptionOf(ATK_OBJECT(action));
        return d && d->press ? 1 : 0;
    };
    iface->do_action = [](AtkAction* action, gint i) -> gboolean {
        return i == 0 && pressLater(gtk_accessible_get_widget(GTK_ACCESSIBLE(action)), -1);
    };
    iface->get_name = [](AtkAction* action, gint i) -> const gchar* {
        const Description* d = descriptionOf(ATK_OBJECT(action));
        return i == 0 && d && d->press ? actionName(*d->role) : nullptr;
    };
    iface->get_localized_name = iface->get_name;
}

// Every wx window shares the one widget class; its accessible type is set
// the first time a window is described, before any of it is shown. GTK 3
// makes a widget's accessible object from its class's accessible type and
// has no public way to give one widget another (the object it keeps is
// private to it), so the class, private to wx, is changed; it is found from
// the widget, never by its name.
bool installOn(GtkWidget* widget) {
    static GType installed = G_TYPE_INVALID;
    const GType type = G_OBJECT_TYPE(widget);
    if (type == installed) return true;
    if (installed != G_TYPE_INVALID || !g_type_is_a(type, GTK_TYPE_CONTAINER)) return false;
    gtk_widget_class_set_accessible_type(GTK_WIDGET_GET_CLASS(widget),
                                         tagwise_window_accessible_get_type());
    installed = type;
    return true;
}

Description* described(wxWindow& window) {
    GtkWidget* widget = widgetOf(window);
    if (!widget || !installOn(widget)) return nullptr;
    if (Description* d = descriptionOf(widget)) return d;
    auto* d = new Description;
    d->window = &window;
    g_object_set_qdata_full(G_OBJECT(widget), descriptionQuark(), d,
                            [](gpointer p) { delete static_cast<Description*>(p); });
    // Gone with the window: its accessible object, which may stay a while
    // with assistive technology, no longer finds it.
    g_signal_connect(widget, "destroy", G_CALLBACK(+[](GtkWidget* w, gpointer) {
                         g_object_set_qdata(G_OBJECT(w), descriptionQuark(), nullptr);
                     }),
                     nullptr);
    return d;
}

}  // namespace

void describe(wxWindow& window, Role role, const wxString& name, Press press) {
    Description* d = described(window);
    if (!d) return;
    d->role = role;
    d->name = name.utf8_string();
    d->press = std::move(press);
    if (d->accessible) applyDescription(d->accessible, *d);
}

void setChecked(wxWindow& window, bool checked) {
    Description* d = descriptionOf(widgetOf(window));
    if (!d || d->checked == checked) return;
    d->checked = checked;
    if (d->accessible) atk_object_notify_state_change(d->accessible, ATK_STATE_CHECKED, checked);
}

void describeItems(wxWindow& window, std::vector<Item> items) {
    Description* d = described(window);
    if (!d) return;
    d->items = std::move(items);
    if (!d->accessible) return;
    // Asked for already: its children are made anew.
    TagwiseWindowAccessible* accessible = asWindow(d->accessible);
    if (accessible->items) g_clear_pointer(&accessible->items, g_ptr_array_unref);
    const gint first = containerClass()->get_n_children(d->accessible);
    GPtrArray* made = itemsOf(d->accessible, *d);
    for (guint i = 0; i < made->len; ++i)
        g_signal_emit_by_name(d->accessible, "children-changed::add", first + static_cast<gint>(i),
                              g_ptr_array_index(made, i));
}

}  // namespace accessibility
