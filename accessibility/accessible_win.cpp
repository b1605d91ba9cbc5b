// Windows: the window's wxAccessible, which wx hands to Active Accessibility
// (and UI Automation through its MSAA bridge). The description lives in that
// object; windowless controls are its simple children, ids 1 ... n. MSAA has
// no relation for a radio group: the marks are radio buttons, nothing more.
#include "accessible.h"

#include <optional>

#include <wx/access.h>
#include <wx/window.h>

namespace accessibility {

#if wxUSE_ACCESSIBILITY

namespace {

wxAccRole accRole(Role role) {
    switch (role) {
        case Role::PushButton:
            return wxROLE_SYSTEM_PUSHBUTTON;
        case Role::RadioButton:
            return wxROLE_SYSTEM_RADIOBUTTON;
        case Role::Label:
            return wxROLE_SYSTEM_STATICTEXT;
        case Role::Link:
            return wxROLE_SYSTEM_LINK;
    }
    return wxROLE_NONE;
}

// STATE_SYSTEM_LINKED, which wx does not name.
constexpr long kStateLinked = 0x00400000;

// As the mouse: a modal window disables the other top-level windows, and a
// window is enabled only while its top-level window is.
bool clickReaches(wxWindow& window) {
    return window.IsEnabled() && window.IsShownOnScreen();
}

class Accessible : public wxAccessible {
public:
    explicit Accessible(wxWindow* window) : wxAccessible(window) {}

    std::optional<Role> role;
    wxString name;
    Press press;
    bool checked = false;
    std::vector<Item> items;

    const Item* item(int childId) const {
        return childId >= 1 && childId <= static_cast<int>(items.size()) ? &items[childId - 1]
                                                                         : nullptr;
    }
    const Press* pressOf(int childId) const {
        if (childId == wxACC_SELF) return press ? &press : nullptr;
        const Item* i = item(childId);
        return i && i->press ? &i->press : nullptr;
    }

    wxAccStatus GetName(int childId, wxString* out) override {
        if (childId == wxACC_SELF && role)
            *out = name;
        else if (const Item* i = item(childId))
            *out = i->name;
        else
            return wxACC_NOT_IMPLEMENTED;
        return wxACC_OK;
    }
    wxAccStatus GetRole(int childId, wxAccRole* out) override {
        if (childId == wxACC_SELF && role)
            *out = accRole(*role);
        else if (const Item* i = item(childId))
            *out = accRole(i->role);
        else
            return wxACC_NOT_IMPLEMENTED;
        return wxACC_OK;
    }
    wxAccStatus GetState(int childId, long* out) override {
        if (childId == wxACC_SELF && !role) return wxACC_NOT_IMPLEMENTED;
        wxWindow& window = *GetWindow();
        long state = 0;
        if (!window.IsShownOnScreen()) state |= wxACC_STATE_SYSTEM_INVISIBLE;
        if (!window.IsEnabled()) state |= wxACC_STATE_SYSTEM_UNAVAILABLE;
        if (childId == wxACC_SELF && *role == Role::RadioButton && checked)
            state |= wxACC_STATE_SYSTEM_CHECKED;
        if (const Item* i = item(childId); i && i->role == Role::Link) state |= kStateLinked;
        *out = state;
        return wxACC_OK;
    }
    // A link's value is its address, as browsers give it.
    wxAccStatus GetValue(int childId, wxString* out) override {
        const Item* i = item(childId);
        if (!i || i->role != Role::Link) return wxACC_NOT_IMPLEMENTED;
        *out = wxString::FromUTF8(i->address);
        return wxACC_OK;
    }
    wxAccStatus GetDefaultAction(int childId, wxString* out) override {
        if (childId == wxACC_SELF && !role) return wxACC_NOT_IMPLEMENTED;
        const Item* i = item(childId);
        if (!pressOf(childId))
            *out = wxString();
        else
            *out = i && i->role == Role::Link ? "Jump" : "Press";
        return wxACC_OK;
    }
    wxAccStatus DoDefaultAction(int childId) override;

    wxAccStatus GetChildCount(int* count) override {
        if (items.empty()) return wxACC_NOT_IMPLEMENTED;
        *count = static_cast<int>(items.size());
        return wxACC_OK;
    }
    wxAccStatus GetChild(int childId, wxAccessible** child) override {
        if (childId == wxACC_SELF)
            *child = this;
        else if (item(childId))
            *child = nullptr;  // a simple element, answered here
        else
            return wxACC_NOT_IMPLEMENTED;
        return wxACC_OK;
    }
    wxAccStatus GetLocation(wxRect& rect, int elementId) override {
        const Item* i = item(elementId);
        if (!i) return wxACC_NOT_IMPLEMENTED;
        rect = wxRect(GetWindow()->ClientToScreen(i->rect.GetPosition()), i->rect.GetSize());
        return wxACC_OK;
    }
    wxAccStatus HitTest(const wxPoint& point, int* childId, wxAccessible** childObject) override {
        if (items.empty()) return wxACC_NOT_IMPLEMENTED;
        const wxPoint client = GetWindow()->ScreenToClient(point);
        *childId = wxACC_SELF;
        *childObject = nullptr;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].rect.Contains(client)) *childId = static_cast<int>(i) + 1;
        return wxACC_OK;
    }
};

Accessible* accessibleOf(wxWindow& window) {
    if (auto* existing = dynamic_cast<Accessible*>(window.GetAccessible())) return existing;
    auto* made = new Accessible(&window);
    window.SetAccessible(made);
    return made;
}

// The click runs from the event loop, after the request has been answered,
// and finds the window as it is then.
wxAccStatus Accessible::DoDefaultAction(int childId) {
    wxWindow* window = GetWindow();
    if (!pressOf(childId)) return wxACC_NOT_SUPPORTED;
    if (!clickReaches(*window)) return wxACC_FAIL;
    window->CallAfter([window, childId] {
        auto* a = dynamic_cast<Accessible*>(window->GetAccessible());
        if (!a || !clickReaches(*window)) return;
        if (const Press* press = a->pressOf(childId)) {
            const Press click = *press;
            click();
        }
    });
    return wxACC_OK;
}

}  // namespace

void describe(wxWindow& window, Role role, const wxString& name, Press press) {
    Accessible* a = accessibleOf(window);
    a->role = role;
    a->name = name;
    a->press = std::move(press);
}

void setChecked(wxWindow& window, bool checked) {
    auto* a = dynamic_cast<Accessible*>(window.GetAccessible());
    if (!a || a->checked == checked) return;
    a->checked = checked;
    wxAccessible::NotifyEvent(wxACC_EVENT_OBJECT_STATECHANGE, &window, wxOBJID_CLIENT, wxACC_SELF);
}

void describeItems(wxWindow& window, std::vector<Item> items) {
    accessibleOf(window)->items = std::move(items);
}

#else  // a wx built without accessibility support

void describe(wxWindow&, Role, const wxString&, Press) {}
void setChecked(wxWindow&, bool) {}
void describeItems(wxWindow&, std::vector<Item>) {}

#endif

}  // namespace accessibility
