// The program as a screen reader finds it, over AT-SPI, the desktop's
// accessibility layer: the real program, started in a folder of its own on
// this test's private accessibility bus (with-accessibility-bus.sh), read and
// driven only through that bus.
#include "x11_program.h"

#include <atspi/atspi.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "about_url_desktop.h"
#include "platform/processes.h"
#include "tagwise_settings.h"

namespace {

using namespace std::chrono_literals;

const std::string kMailUrl =
    "mailto:" + std::string(settings::kContactAddress) + "?subject=Tagwise 1.0";

const std::vector<std::string> kSections = {
    "Introduction", "Basics", "Text Styles", "Paragraphs", "Images", "Imagemaps",  "Lists",
    "Tables",       "Frames", "Forms",       "Sound",      "Video",  "On the Web", "Conclusion"};

// Waits with the events of the bus delivered.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = 20s) {
    return tagwise_test::waitFor(
        [&] {
            while (g_main_context_iteration(nullptr, false)) {
            }
            return done();
        },
        timeout);
}

// ---------------------------------------------------------------------------
// A thin hold on libatspi's objects

struct Unref {
    void operator()(gpointer object) const {
        if (object) g_object_unref(object);
    }
};
using Object = std::shared_ptr<AtspiAccessible>;

Object hold(AtspiAccessible* object) {
    return Object(object, Unref());
}

std::string taken(gchar* text) {
    std::string s = text ? text : "";
    g_free(text);
    return s;
}

std::string nameOf(const Object& a) {
    return taken(atspi_accessible_get_name(a.get(), nullptr));
}
AtspiRole roleOf(const Object& a) {
    return atspi_accessible_get_role(a.get(), nullptr);
}
std::string roleName(AtspiRole role) {
    return taken(atspi_role_get_name(role));
}

bool hasState(const Object& a, AtspiStateType state) {
    AtspiStateSet* set = atspi_accessible_get_state_set(a.get());
    const bool has = set && atspi_state_set_contains(set, state);
    if (set) g_object_unref(set);
    return has;
}

std::vector<Object> childrenOf(const Object& a) {
    std::vector<Object> children;
    const int n = atspi_accessible_get_child_count(a.get(), nullptr);
    for (int i = 0; i < n; ++i)
        if (AtspiAccessible* child = atspi_accessible_get_child_at_index(a.get(), i, nullptr))
            children.push_back(hold(child));
    return children;
}

std::vector<std::string> actionNames(const Object& a) {
    std::vector<std::string> names;
    AtspiAction* action = atspi_accessible_get_action_iface(a.get());
    if (!action) return names;
    const int n = atspi_action_get_n_actions(action, nullptr);
    for (int i = 0; i < n; ++i)
        names.push_back(taken(atspi_action_get_action_name(action, i, nullptr)));
    g_object_unref(action);
    return names;
}

// Runs action 0, the press, as a screen reader or a switch device would.
bool press(const Object& a) {
    AtspiAction* action = atspi_accessible_get_action_iface(a.get());
    if (!action) return false;
    GError* error = nullptr;
    const bool done = atspi_action_do_action(action, 0, &error);
    g_clear_error(&error);
    g_object_unref(action);
    return done;
}

// Position and size within the object's top-level window.
struct Extents {
    int x = -1, y = -1, width = -1, height = -1;
};
Extents extentsOf(const Object& a) {
    Extents e;
    AtspiComponent* component = atspi_accessible_get_component_iface(a.get());
    if (!component) return e;
    if (AtspiRect* r = atspi_component_get_extents(component, ATSPI_COORD_TYPE_WINDOW, nullptr)) {
        e = {r->x, r->y, r->width, r->height};
        g_boxed_free(ATSPI_TYPE_RECT, r);
    }
    g_object_unref(component);
    return e;
}

// The child of `a` at a point of its top-level window.
Object objectAt(const Object& a, int x, int y) {
    AtspiComponent* component = atspi_accessible_get_component_iface(a.get());
    if (!component) return nullptr;
    AtspiAccessible* found =
        atspi_component_get_accessible_at_point(component, x, y, ATSPI_COORD_TYPE_WINDOW, nullptr);
    g_object_unref(component);
    return found ? hold(found) : nullptr;
}

std::string uriOf(const Object& a) {
    std::string uri;
    if (AtspiHyperlink* link = atspi_accessible_get_hyperlink(a.get())) {
        uri = taken(atspi_hyperlink_get_uri(link, 0, nullptr));
        g_object_unref(link);
    }
    return uri;
}

// The objects of one relation type, or none.
std::vector<Object> related(const Object& a, AtspiRelationType type) {
    std::vector<Object> targets;
    GArray* relations = atspi_accessible_get_relation_set(a.get(), nullptr);
    if (!relations) return targets;
    for (guint i = 0; i < relations->len; ++i) {
        AtspiRelation* relation = g_array_index(relations, AtspiRelation*, i);
        if (atspi_relation_get_relation_type(relation) == type)
            for (int t = 0; t < atspi_relation_get_n_targets(relation); ++t)
                targets.push_back(hold(atspi_relation_get_target(relation, t)));
        g_object_unref(relation);
    }
    g_array_free(relations, true);
    return targets;
}

// ---------------------------------------------------------------------------
// The program on the bus

class ScreenReader : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(getenv("NO_AT_BRIDGE"), nullptr) << "run under with-accessibility-bus.sh";
        ASSERT_LE(atspi_init(), 1) << "no accessibility bus";
        // A screen reader keeps what it has read and follows the events: a
        // checked indicator must say when it changes. Listening before any
        // program starts, so that each one knows from the start.
        AtspiEventListener* listener = atspi_event_listener_new(
            [](AtspiEvent* event, void*) {
                checkedChanges.push_back(
                    {hold(ATSPI_ACCESSIBLE(g_object_ref(event->source))), event->detail1 != 0});
                g_boxed_free(ATSPI_TYPE_EVENT, event);
            },
            nullptr, nullptr);
        ASSERT_TRUE(
            atspi_event_listener_register(listener, "object:state-changed:checked", nullptr));
    }

    void SetUp() override {
        copy = std::make_unique<tagwise_test::ProgramCopy>(TAGWISE_EXE, "a11y");
        // The links' handler is the private desktop's recorder.
        const std::string urls = desktop.root();
        std::vector<std::string> overrides = {
            "XDG_CONFIG_HOME=" + urls + "/config", "XDG_DATA_HOME=" + urls + "/data",
            "XDG_CACHE_HOME=" + urls + "/cache", "XDG_CONFIG_DIRS=" + urls + "/system"};
        for (const std::string& setting : machine()) overrides.push_back(setting);
        tagwise_test::Environment env(urls + "/home", copy->runtime, overrides);
        ASSERT_TRUE(copy->start(env));
        ASSERT_TRUE(waitFor([&] {
            return (mainWindow = topLevel("Tagwise 1.0")) &&
                   hasState(mainWindow, ATSPI_STATE_SHOWING);
        })) << "the main window never showed on the accessibility bus";
        ASSERT_TRUE(waitFor(
            [&] { return checkedIndicators() == std::vector<std::string>{"Introduction"}; }, 5s))
            << describe(mainWindow);
    }

    void TearDown() override { copy.reset(); }

    // What the machine the program starts on is like, as "NAME=value"
    // settings of its environment.
    virtual std::vector<std::string> machine() const { return {}; }

    // The program's accessible application: the one with its process id.
    Object application() {
        Object desktopObject = hold(atspi_get_desktop(0));
        for (const Object& app : childrenOf(desktopObject))
            if (static_cast<pid_t>(atspi_accessible_get_process_id(app.get(), nullptr)) ==
                copy->pid)
                return app;
        return nullptr;
    }

    Object topLevel(const std::string& name) {
        if (Object app = application())
            for (const Object& window : childrenOf(app))
                if (nameOf(window) == name) return window;
        return nullptr;
    }

    // Every object of the program's own below `a`, in tree order; the lesson
    // page belongs to the web engine's process and is left out.
    std::vector<Object> descendants(const Object& a) {
        std::vector<Object> found;
        for (const Object& child : childrenOf(a)) {
            if (static_cast<pid_t>(atspi_accessible_get_process_id(child.get(), nullptr)) !=
                copy->pid)
                continue;
            found.push_back(child);
            for (const Object& d : descendants(child)) found.push_back(d);
        }
        return found;
    }

    std::vector<Object> withRole(const Object& window, AtspiRole role) {
        std::vector<Object> found;
        for (const Object& d : descendants(window))
            if (roleOf(d) == role) found.push_back(d);
        return found;
    }

    Object control(const Object& window, AtspiRole role, const std::string& name) {
        for (const Object& d : withRole(window, role))
            if (nameOf(d) == name) return d;
        return nullptr;
    }

    Object button(const std::string& name) {
        return control(mainWindow, ATSPI_ROLE_PUSH_BUTTON, name);
    }

    std::vector<std::string> checkedIndicators() {
        std::vector<std::string> checked;
        for (const Object& radio : withRole(mainWindow, ATSPI_ROLE_RADIO_BUTTON))
            if (hasState(radio, ATSPI_STATE_CHECKED)) checked.push_back(nameOf(radio));
        return checked;
    }

    // What a failure message shows of a window: role and name of each object.
    std::string describe(const Object& window) {
        std::ostringstream out;
        if (!window) return "(no window)";
        for (const Object& d : descendants(window))
            out << "\n  " << roleName(roleOf(d)) << " '" << nameOf(d) << "'";
        return out.str();
    }

    // Whether a state-changed event said that this indicator became checked
    // (or unchecked).
    static bool announced(const std::string& name, bool checked) {
        for (const auto& [source, value] : checkedChanges)
            if (value == checked && nameOf(source) == name) return true;
        return false;
    }

    static inline std::vector<std::pair<Object, bool>> checkedChanges;

    tagwise_test::UrlDesktop desktop;
    std::unique_ptr<tagwise_test::ProgramCopy> copy;
    Object mainWindow;
};

TEST_F(ScreenReader, pictureButtonsArePushButtonsNamedByTheirCaptionWithOnePressAction) {
    std::vector<std::string> expected = kSections;
    for (const char* name : {"Previous", "Next", "About", "Exit"}) expected.push_back(name);
    std::vector<std::string> found;
    for (const Object& b : withRole(mainWindow, ATSPI_ROLE_PUSH_BUTTON)) found.push_back(nameOf(b));
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(found, expected) << describe(mainWindow);

    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        const Object b = button(name);
        EXPECT_EQ(actionNames(b), std::vector<std::string>{"press"});
        // As on the screen: a picture button takes no keyboard focus.
        EXPECT_FALSE(hasState(b, ATSPI_STATE_FOCUSABLE));
        EXPECT_TRUE(hasState(b, ATSPI_STATE_ENABLED));
    }
    const Extents introduction = extentsOf(button("Introduction"));
    EXPECT_EQ(introduction.x, 32);
    EXPECT_EQ(introduction.y, 80);
    EXPECT_EQ(introduction.width, 117);
    EXPECT_EQ(introduction.height, 34);
}

TEST_F(ScreenReader, indicatorsAreOneRadioGroupNamedBySection) {
    const std::vector<Object> radios = withRole(mainWindow, ATSPI_ROLE_RADIO_BUTTON);
    std::vector<std::string> names;
    for (const Object& r : radios) names.push_back(nameOf(r));
    ASSERT_EQ(names, kSections) << describe(mainWindow);
    for (const Object& r : radios) {
        SCOPED_TRACE(nameOf(r));
        std::vector<std::string> group;
        for (const Object& member : related(r, ATSPI_RELATION_MEMBER_OF))
            group.push_back(nameOf(member));
        EXPECT_EQ(group, kSections);
        EXPECT_TRUE(actionNames(r).empty()) << "the learner cannot tick an indicator";
    }
}

// Each press is the button's click: the section changes, and the checked
// indicator with it.
TEST_F(ScreenReader, pressingAButtonChangesTheSectionAndTheCheckedIndicatorFollows) {
    const struct {
        const char* button;
        const char* current;
    } steps[] = {
        {"Tables", "Tables"},
        {"Next", "Frames"},
        {"Previous", "Tables"},
        {"Previous", "Lists"},
        {"Conclusion", "Conclusion"},
        {"Previous", "On the Web"},
        {"Introduction", "Introduction"},
    };
    std::string before = "Introduction";
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.button) + " -> " + step.current);
        const Object b = button(step.button);
        ASSERT_TRUE(b) << describe(mainWindow);
        checkedChanges.clear();
        ASSERT_TRUE(press(b));
        EXPECT_TRUE(waitFor(
            [&] { return checkedIndicators() == std::vector<std::string>{step.current}; }, 5s));
        EXPECT_TRUE(
            waitFor([&] { return announced(step.current, true) && announced(before, false); }, 5s));
        before = step.current;
    }
}

TEST_F(ScreenReader, pressingExitEndsTheProgram) {
    const Object exit = button("Exit");
    ASSERT_TRUE(exit) << describe(mainWindow);
    press(exit);
    int status = -1;
    ASSERT_TRUE(waitFor([&] { return copy->exited(&status); }, 5s));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// On a machine where the web engine cannot start (its graphics library
// finds no driver, so that each web process aborts as it starts), the
// learner hears and reads, where the lesson would be, that it could not be
// shown and what to try; the program does not start the engine over and
// over meanwhile, and Exit still leaves nothing running.
class ScreenReaderWithoutEngine : public ScreenReader {
protected:
    std::vector<std::string> machine() const override { return {"__EGL_VENDOR_LIBRARY_DIRS=/nonexistent"}; }

    // The view's own words, once it shows them.
    Object words() {
        for (const Object& label : withRole(mainWindow, ATSPI_ROLE_LABEL))
            if (nameOf(label).find("could not start") != std::string::npos && hasState(label, ATSPI_STATE_SHOWING))
                return label;
        return nullptr;
    }

    bool engineRuns() {
        for (std::int64_t pid : platform::processTree(copy->pid))
            if (platform::executableName(pid) == "WebKitWebProcess") return true;
        return false;
    }
};

TEST_F(ScreenReaderWithoutEngine, hearsWhereTheLessonWouldBeThatItCouldNotBeShown) {
    Object said;
    ASSERT_TRUE(waitFor([&] { return (said = words()) != nullptr; }, 10s)) << describe(mainWindow);
    const Extents e = extentsOf(said);
    EXPECT_EQ(e.x, 168);
    EXPECT_EQ(e.y, 80);
    EXPECT_EQ(e.width, 545);
    EXPECT_EQ(e.height, 449);
    EXPECT_FALSE(waitFor([&] { return engineRuns(); }, 2s)) << "the engine is started again and again";

    ASSERT_TRUE(press(button("Basics")));
    EXPECT_TRUE(waitFor([&] { return checkedIndicators() == std::vector<std::string>{"Basics"}; }, 5s));
    EXPECT_TRUE(waitFor([&] { return words() != nullptr; }, 10s)) << describe(mainWindow);
    EXPECT_FALSE(waitFor([&] { return engineRuns(); }, 2s)) << "the engine is started again and again";

    const std::vector<std::int64_t> processes = platform::processTree(copy->pid);
    ASSERT_TRUE(press(button("Exit")));
    ASSERT_TRUE(waitFor([&] { return copy->exited(); }, 5s));
    EXPECT_TRUE(waitFor([&] { return std::none_of(processes.begin(), processes.end(), platform::isRunning); }, 1s))
        << "a process of the program outlived it";
}

// The About window paints its controls itself; they are still there for a
// screen reader, in reading order, where they stand on the window.
TEST_F(ScreenReader, aboutWindowReadsAsTextsLinksAndACloseButton) {
    ASSERT_TRUE(press(button("About")));
    Object about;
    ASSERT_TRUE(waitFor(
        [&] { return (about = topLevel("About")) && hasState(about, ATSPI_STATE_SHOWING); }, 5s));

    const struct {
        AtspiRole role;
        std::string name;
        int x, y;
        std::string address;  // links: the URL they open
    } expected[] = {
        {ATSPI_ROLE_LABEL, "Designed & Developed by:", 48, 80, ""},
        {ATSPI_ROLE_LABEL, "Tobin K", 192, 80, ""},
        {ATSPI_ROLE_LABEL, "Website:", 131, 112, ""},
        {ATSPI_ROLE_LINK, std::string(settings::kWebsiteUrl), 192, 112,
         std::string(settings::kWebsiteUrl)},
        {ATSPI_ROLE_LABEL, "Report bugs:", 112, 176, ""},
        {ATSPI_ROLE_LINK, std::string(settings::kContactAddress), 192, 176, kMailUrl},
        {ATSPI_ROLE_LABEL, "Comments & Suggestions:", 50, 208, ""},
        {ATSPI_ROLE_LABEL, "Visit above URL", 192, 208, ""},
        {ATSPI_ROLE_PUSH_BUTTON, "Close", 328, 200, ""},
    };
    std::vector<Object> controls;
    for (const Object& d : descendants(about))
        if (roleOf(d) != ATSPI_ROLE_PANEL && roleOf(d) != ATSPI_ROLE_FILLER) controls.push_back(d);
    ASSERT_EQ(controls.size(), std::size(expected)) << describe(about);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const auto& want = expected[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(roleName(roleOf(controls[i])), roleName(want.role));
        EXPECT_EQ(nameOf(controls[i]), want.name);
        const Extents e = extentsOf(controls[i]);
        EXPECT_EQ(e.x, want.x);
        EXPECT_EQ(e.y, want.y);
        EXPECT_GT(e.width, 0);
        EXPECT_GT(e.height, 0);
        EXPECT_LE(e.x + e.width, 385);
        EXPECT_LE(e.y + e.height, 241);
        EXPECT_EQ(tagwise_test::percentDecoded(uriOf(controls[i])), want.address);
        const bool acts = want.role != ATSPI_ROLE_LABEL;
        EXPECT_EQ(actionNames(controls[i]).size(), acts ? 1u : 0u);
        // What the pointer is over, as a screen reader's mouse review asks.
        const Object painter = hold(atspi_accessible_get_parent(controls[i].get(), nullptr));
        EXPECT_EQ(objectAt(painter, e.x + e.width / 2, e.y + e.height / 2), controls[i]);
    }
    const Extents close = extentsOf(control(about, ATSPI_ROLE_PUSH_BUTTON, "Close"));
    EXPECT_EQ(close.width, 32);
    EXPECT_EQ(close.height, 32);
}

TEST_F(ScreenReader, aboutWindowLinksOpenAsAClickDoesAndCloseCloses) {
    ASSERT_TRUE(press(button("About")));
    Object about;
    ASSERT_TRUE(waitFor(
        [&] { return (about = topLevel("About")) && hasState(about, ATSPI_STATE_SHOWING); }, 5s));

    // While the About window is open the main window takes no input, a
    // press through the bus included.
    ASSERT_TRUE(button("Next") && button("Exit"));
    press(button("Next"));
    press(button("Exit"));

    const Object mail = control(about, ATSPI_ROLE_LINK, std::string(settings::kContactAddress));
    ASSERT_TRUE(mail) << describe(about);
    ASSERT_TRUE(press(mail)) << (copy->exited() ? "Exit ended the program behind the About window"
                                                : "");
    auto runs = desktop.waitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].size(), 1u);
    EXPECT_EQ(tagwise_test::percentDecoded(runs[0][0]), kMailUrl);
    // The link ran after the two presses: they did nothing.
    EXPECT_FALSE(copy->exited());
    EXPECT_EQ(checkedIndicators(), std::vector<std::string>{"Introduction"});

    desktop.forgetRuns();
    ASSERT_TRUE(press(control(about, ATSPI_ROLE_LINK, std::string(settings::kWebsiteUrl))));
    runs = desktop.waitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(tagwise_test::percentDecoded(runs[0][0]), std::string(settings::kWebsiteUrl));
    EXPECT_TRUE(topLevel("About")) << "a link leaves the window open";

    ASSERT_TRUE(press(control(about, ATSPI_ROLE_PUSH_BUTTON, "Close")));
    ASSERT_TRUE(waitFor([&] { return !topLevel("About"); }, 5s));
    ASSERT_TRUE(press(button("Next")));
    EXPECT_TRUE(
        waitFor([&] { return checkedIndicators() == std::vector<std::string>{"Basics"}; }, 5s));
}

}  // namespace
