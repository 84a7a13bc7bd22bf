/*
 * Shows the access tree to desktop screen readers through ATK; without FLASHCARDS_ATK, start()
 * gives null and the other calls do nothing. start() installs the root object and connects the
 * adaptor, show() swaps in a new tree and signals the differences, and pump() serves GLib's main
 * context from the frame loop without blocking. ATK's questions come back to the node functions,
 * which find their answer through an object's owner and its index in the owner's tree. Between
 * frames a thread polls the context's descriptors and calls the wake hook, while a wake source
 * reports the next timer.
 */
#include "access/desktop_bridge.h"

#include "engine/log.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#ifdef FLASHCARDS_ATK
#include "wake_sources.h"

#include <atk-bridge.h>
#include <atk/atk.h>
#include <glib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>
#endif

namespace engine::access {

#ifdef FLASHCARDS_ATK
namespace {

// Wakes the idle loop when a file descriptor of the bridge's main context has something to read:
// once for each arm(), so that what waits unread does not wake it again and again.
class FdWatch {
  public:
    // The eventfd is what gets the thread out of poll(); it is non-blocking so that draining it
    // cannot stall the thread.
    explicit FdWatch(std::function<void()> wake)
        : m_wake(std::move(wake))
        , m_interrupt(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
        , m_thread([this] { run(); }) {}
    // The thread may be blocked in poll() or waiting on the condition, so both are woken. It is
    // joined before the eventfd is closed, since it may still be polling it.
    ~FdWatch() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        poke();
        m_changed.notify_all();
        m_thread.join();
        if (m_interrupt >= 0)
            close(m_interrupt);
    }

    // Watches these (once) from now on.
    void arm(std::vector<pollfd> fds) {
        std::lock_guard lock(m_mutex);
        // Compares in order, so the same descriptors listed differently count as a change.
        const auto same = [](const std::vector<pollfd>& a, const std::vector<pollfd>& b) {
            if (a.size() != b.size())
                return false;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (a[i].fd != b[i].fd || a[i].events != b[i].events)
                    return false;
            return true;
        };
        // The thread is already watching exactly this set, so an unchanged frame does not disturb
        // it.
        if (m_armed && same(fds, m_fds))
            return;
        m_fds = std::move(fds);
        m_armed = true;
        // Pulls the thread out of a poll() on the old set; the notify below is for when it is
        // disarmed and waiting.
        poke();
        m_changed.notify_all();
    }

  private:
    // An eventfd adds up what is written to it, so several pokes before the thread reads end as
    // one wakeup.
    void poke() {
        if (m_interrupt >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto n = write(m_interrupt, &one, sizeof one);
        }
    }

    // Waits until armed, polls a copy of the set without the lock, then either reports and disarms
    // or goes round again with the current set. An interrupt alone leaves it armed, which is how a
    // new set is picked up.
    void run() {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_changed.wait(lock, [&] { return m_stop || m_armed; });
            if (m_stop)
                return;
            // Copied because arm() may replace the member while poll() runs unlocked.
            std::vector<pollfd> fds = m_fds;
            lock.unlock();
            // Kept last, so that back() finds it and the loop over the others can stop one short.
            fds.push_back({m_interrupt, POLLIN, 0});
            const int n = poll(fds.data(), static_cast<nfds_t>(fds.size()), -1);
            // Left undrained, the eventfd would make every later poll() return at once.
            if (fds.back().revents & POLLIN) {
                std::uint64_t count = 0;
                [[maybe_unused]] const auto r = read(m_interrupt, &count, sizeof count);
            }
            bool ready = false;
            // When poll() fails, n is negative and nothing counts as ready.
            for (std::size_t i = 0; n > 0 && i + 1 < fds.size(); ++i)
                ready = ready || fds[i].revents != 0;
            lock.lock();
            if (ready && !m_stop) {
                // Disarmed before the hook runs, so unread data causes one wake until arm() is
                // called again. The lock is released around the hook, as an arm() made while it
                // runs needs the same mutex.
                m_armed = false;
                lock.unlock();
                m_wake();
                lock.lock();
            }
        }
    }

    std::function<void()> m_wake;
    int m_interrupt = -1;
    // Guards the descriptor set and the two flags below, which the thread shares with its callers.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<pollfd> m_fds;
    bool m_armed = false;
    bool m_stop = false;
    std::thread m_thread; // last: it starts running once everything above is built
};

// The ATK objects: the application, the window (the tree's screen) and a node of the tree each.
struct FcObject {
    // Must stay the first member: GObject hands out one pointer for the instance, and the casts
    // between AtkObject and FcObject rely on it.
    AtkObject parent;
    // Not owned; the Impl has to stay at one address for as long as its objects are asked
    // anything.
    DesktopBridge::Impl* owner;
    std::size_t index; // in the tree shown; gone objects are defunct
    // A client may hold a reference after the node has left the tree; false makes such an object
    // answer as defunct.
    bool alive;
};
// Adds nothing to the parent class, but GObject needs a class size when the types are registered.
struct FcObjectClass {
    AtkObjectClass parent_class;
};

GType node_type();
GType button_type();
GType window_type();
GType app_type();

// An unchecked cast, valid only for objects created by make(). Interface pointers such as
// AtkComponent and AtkAction work too, as they point to the same instance.
FcObject* fc(gpointer p) {
    return static_cast<FcObject*>(p);
}

} // namespace
#endif

struct DesktopBridge::Impl {
#ifdef FLASHCARDS_ATK
    Hooks hooks;
    std::string app_name, title;
    // Holds one reference from make() until the bridge is destroyed, as does the window.
    AtkObject* app = nullptr;
    AtkObject* window = nullptr; // the screen, nodes[0]
    Tree tree;
    // Index for index in step with the tree's nodes, the window being entry 0. The entries after
    // it hold a reference each.
    std::vector<AtkObject*> objects; // one per node of `tree`
    // Borrows the objects held in the list above and is rebuilt by each show(); the window is not
    // in it.
    std::map<std::string, AtkObject*> by_path;
    // The path last told to screen readers as focused, empty for none.
    std::string focused;
    std::unique_ptr<FdWatch> watch;
    std::optional<double> timer; // seconds until the main context's next timeout
    int wake_id = 0;
    // Set by the first show(); the window reports itself active from then on.
    bool activated = false;

    // Null means the object is defunct, and each callback has to handle that. The pointer is only
    // good until show() replaces the tree.
    const Node* node_of(gpointer object) const {
        const FcObject* o = fc(object);
        return o->alive && o->index < tree.nodes.size() ? &tree.nodes[o->index] : nullptr;
    }
#endif
};

#ifdef FLASHCARDS_ATK
namespace {

// ATK asks for the root with no argument to say whose: the bridge's one application object.
AtkObject* root_object = nullptr;

AtkObject* util_get_root() {
    return root_object;
}
const gchar* util_toolkit_name() {
    return "flashcards";
}
const gchar* util_toolkit_version() {
    return "1.0";
}

AtkRole atk_role(Role role) {
    switch (role) {
    case Role::Screen:
        return ATK_ROLE_FRAME;
    case Role::Dialog:
        return ATK_ROLE_DIALOG;
    case Role::Panel:
        return ATK_ROLE_PANEL;
    case Role::Button:
        return ATK_ROLE_PUSH_BUTTON;
    case Role::Switch:
        return ATK_ROLE_TOGGLE_BUTTON;
    case Role::Heading:
        return ATK_ROLE_HEADING;
    case Role::Label:
        return ATK_ROLE_LABEL;
    case Role::Image:
        return ATK_ROLE_IMAGE;
    case Role::ScrollPane:
        return ATK_ROLE_SCROLL_PANE;
    }
    return ATK_ROLE_UNKNOWN;
}

gint node_n_children(AtkObject* object) {
    const Node* n = fc(object)->owner->node_of(object);
    return n ? static_cast<gint>(n->children.size()) : 0;
}

// ATK expects a new reference from this call, which the caller releases.
AtkObject* node_ref_child(AtkObject* object, gint i) {
    const DesktopBridge::Impl* d = fc(object)->owner;
    const Node* n = d->node_of(object);
    if (!n || i < 0 || static_cast<std::size_t>(i) >= n->children.size())
        return nullptr;
    return ATK_OBJECT(g_object_ref(d->objects[n->children[static_cast<std::size_t>(i)]]));
}

gint node_index_in_parent(AtkObject* object) {
    const DesktopBridge::Impl* d = fc(object)->owner;
    const Node* n = d->node_of(object);
    if (!n)
        return -1;
    // The screen's parent index is 0, itself, so the search below would look for it among its own
    // children.
    if (n == &d->tree.nodes[0])
        return 0; // the application's one window
    const auto& siblings = d->tree.nodes[n->parent].children;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i] == fc(object)->index)
            return static_cast<gint>(i);
    return -1;
}

// The caller owns the set. A defunct object reports that state alone, since no node is left to
// describe it.
AtkStateSet* node_state_set(AtkObject* object) {
    AtkStateSet* set = atk_state_set_new();
    const DesktopBridge::Impl* d = fc(object)->owner;
    const Node* n = d->node_of(object);
    if (!n) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    // Visible holds for any node in the tree, while showing is lost when it is scrolled out of its
    // view.
    atk_state_set_add_state(set, ATK_STATE_VISIBLE);
    if (n->showing)
        atk_state_set_add_state(set, ATK_STATE_SHOWING);
    if (n->enabled) {
        atk_state_set_add_state(set, ATK_STATE_ENABLED);
        atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
    }
    // Checkable comes from the role, so that a switch which is off is still told as something that
    // can be turned on.
    const std::pair<bool, AtkStateType> states[] = {
        {n->focusable, ATK_STATE_FOCUSABLE},
        {n->focused, ATK_STATE_FOCUSED},
        {n->pressed, ATK_STATE_PRESSED},
        {n->role == Role::Switch, ATK_STATE_CHECKABLE},
        {n->checked, ATK_STATE_CHECKED},
        {n->modal, ATK_STATE_MODAL},
        {n->role == Role::Screen && d->activated, ATK_STATE_ACTIVE}};
    for (const auto& [on, state] : states)
        if (on)
            atk_state_set_add_state(set, state);
    return set;
}

// The caller frees the list and its strings with GLib's functions, so they have to be allocated
// with GLib's too.
AtkAttributeSet* node_attributes(AtkObject* object) {
    const Node* n = fc(object)->owner->node_of(object);
    if (!n || !n->live)
        return nullptr;
    auto* attribute = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    attribute->name = g_strdup("container-live");
    attribute->value = g_strdup("polite");
    return g_slist_append(nullptr, attribute);
}

// Node rectangles are relative to the window; screen coordinates add its origin when there is a
// hook to ask. A left edge of 10.4 in a window at 200 gives 210.4, reported as 210. Each value is
// rounded on its own.
void node_extents(AtkComponent* component, gint* x, gint* y, gint* w, gint* h, AtkCoordType coords) {
    const DesktopBridge::Impl* d = fc(component)->owner;
    const Node* n = d->node_of(component);
    const Rect r = n ? n->rect : Rect{};
    Vec2 origin{};
    if (coords == ATK_XY_SCREEN && d->hooks.window_origin)
        origin = d->hooks.window_origin();
    *x = static_cast<gint>(std::lround(r.x + origin.x));
    *y = static_cast<gint>(std::lround(r.y + origin.y));
    *w = static_cast<gint>(std::lround(r.w));
    *h = static_cast<gint>(std::lround(r.h));
}

void component_init(gpointer iface, gpointer) {
    static_cast<AtkComponentIface*>(iface)->get_extents = node_extents;
}

gint action_count(AtkAction*) {
    return 1;
}
const gchar* action_name(AtkAction*, gint i) {
    return i == 0 ? "click" : nullptr;
}
// Hands over the path and not the node, so nothing here is held past the call if the tree changes.
// TRUE means the request was passed on, not that the tap has happened.
gboolean action_do(AtkAction* action, gint i) {
    const DesktopBridge::Impl* d = fc(action)->owner;
    const Node* n = d->node_of(action);
    if (i != 0 || !n || !n->enabled)
        return FALSE;
    // Acted on in the frame loop, through the same taps as a finger's.
    d->hooks.activate(n->path);
    return TRUE;
}

void action_init(gpointer iface, gpointer) {
    auto* a = static_cast<AtkActionIface*>(iface);
    a->get_n_actions = action_count;
    a->get_name = action_name;
    a->do_action = action_do;
}

// Nothing to fill in, but the type must implement the interface for the window to have the
// "activate" signal that show() emits.
void window_init(gpointer, gpointer) {}

// Names, descriptions and parents are not overridden: ATK keeps those itself as they are set on
// the object.
void node_class_init(gpointer klass, gpointer) {
    auto* c = static_cast<AtkObjectClass*>(klass);
    c->get_n_children = node_n_children;
    c->ref_child = node_ref_child;
    c->get_index_in_parent = node_index_in_parent;
    c->ref_state_set = node_state_set;
    c->get_attributes = node_attributes;
}

// GType names are unique in the process and may be registered only once, so each caller keeps the
// result in a function-local static.
GType register_type(GType parent, const char* name, GClassInitFunc init,
                    std::initializer_list<std::pair<GType, GInterfaceInitFunc>> interfaces) {
    const GType type = g_type_register_static_simple(parent, name, sizeof(FcObjectClass), init,
                                                     sizeof(FcObject), nullptr, GTypeFlags(0));
    for (const auto& [iface, iface_init] : interfaces) {
        const GInterfaceInfo info{iface_init, nullptr, nullptr};
        g_type_add_interface_static(type, iface, &info);
    }
    return type;
}

GType node_type() {
    static const GType type = register_type(ATK_TYPE_OBJECT, "FlashcardsNode", node_class_init,
                                            {{ATK_TYPE_COMPONENT, component_init}});
    return type;
}
// Derives from the node type and so inherits its answers and extents, adding only the action.
// Interfaces belong to a type, not to an instance, which is why buttons need one of their own.
GType button_type() {
    static const GType type =
        register_type(node_type(), "FlashcardsButton", nullptr, {{ATK_TYPE_ACTION, action_init}});
    return type;
}
GType window_type() {
    static const GType type =
        register_type(node_type(), "FlashcardsWindow", nullptr, {{ATK_TYPE_WINDOW, window_init}});
    return type;
}

// The application stands above the tree and has no node, so it answers from the window pointer
// instead of an index.
gint app_n_children(AtkObject* object) {
    return fc(object)->owner->window ? 1 : 0;
}
AtkObject* app_ref_child(AtkObject* object, gint i) {
    AtkObject* window = fc(object)->owner->window;
    return i == 0 && window ? ATK_OBJECT(g_object_ref(window)) : nullptr;
}
void app_class_init(gpointer klass, gpointer) {
    auto* c = static_cast<AtkObjectClass*>(klass);
    c->get_n_children = app_n_children;
    c->ref_child = app_ref_child;
}
GType app_type() {
    static const GType type = register_type(ATK_TYPE_OBJECT, "FlashcardsApplication", app_class_init, {});
    return type;
}

// Returns a reference that the caller owns. The index is a placeholder that show() replaces, and
// the role is written straight to the field so that no change is signalled for a new object.
AtkObject* make(GType type, DesktopBridge::Impl* owner, AtkRole role) {
    auto* object = ATK_OBJECT(g_object_new(type, nullptr));
    FcObject* o = fc(object);
    o->owner = owner;
    o->index = 0;
    o->alive = true;
    atk_object_initialize(object, nullptr);
    object->role = role;
    return object;
}

bool is_button(Role role) {
    return role == Role::Button || role == Role::Switch;
}

// Whether there is a bus to find the accessibility bus on: without one, looking for it would
// start a session bus of its own.
bool bus_reachable() {
    if (std::getenv("AT_SPI_BUS_ADDRESS") || std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    // Looks for the user bus socket in the runtime directory. The error_code form does not throw,
    // so a path that cannot be examined counts as no bus.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

// What GLib and the bridge would print goes to the log, the first line only.
void quiet_log(const gchar* domain, GLogLevelFlags, const gchar* message, gpointer) {
    log::write_once("accessibility", std::string("accessibility: ") + (domain ? domain : "glib") + ": " +
                                         (message ? message : ""));
}

} // namespace
#endif

DesktopBridge::DesktopBridge(std::unique_ptr<Impl> impl)
    : m_impl(std::move(impl)) {}

#ifdef FLASHCARDS_ATK

// Null means that the app goes on without a bridge: it was switched off, no bus was found, a
// bridge already exists or the adaptor did not start.
std::unique_ptr<DesktopBridge> DesktopBridge::start(const std::string& app_name, const std::string& title,
                                                    Hooks hooks) {
    if (const char* off = std::getenv("NO_AT_BRIDGE"); off && std::string(off) == "1")
        return nullptr;
    // The root object is global to the process, so a non-null one also serves as the sign that a
    // bridge is running.
    if (!bus_reachable() || root_object)
        return nullptr;
    g_log_set_default_handler(quiet_log, nullptr);
    auto impl = std::make_unique<Impl>();
    Impl& d = *impl;
    d.hooks = std::move(hooks);
    d.app_name = app_name;
    d.title = title;

    // ATK asks its utility class for the root, so the functions are put into the class itself,
    // before the adaptor starts and needs them.
    auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
    util->get_root = util_get_root;
    util->get_toolkit_name = util_toolkit_name;
    util->get_toolkit_version = util_toolkit_version;
    g_type_class_unref(util);

    // The objects keep the address of the Impl, which does not change when the unique_ptr holding
    // it is moved below.
    d.app = make(app_type(), &d, ATK_ROLE_APPLICATION);
    atk_object_set_name(d.app, d.app_name.c_str());
    d.window = make(window_type(), &d, ATK_ROLE_FRAME);
    atk_object_set_name(d.window, d.title.c_str());
    atk_object_set_parent(d.window, d.app);
    // A default node has the screen role, so the window can answer questions before the first
    // show(), and the nodes and objects start out in step.
    d.tree.nodes.emplace_back();
    d.objects.push_back(d.window);
    root_object = d.app;
    if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
        log::write_once("accessibility",
                        "accessibility: no accessibility bus; screen readers are not told of the app");
        root_object = nullptr;
        g_object_unref(d.window);
        g_object_unref(d.app);
        return nullptr;
    }
    // The thread and the wake source begin only once the adaptor is up, so the failure path above
    // has neither to undo.
    d.watch = std::make_unique<FdWatch>(d.hooks.wake);
    // The callback holds a bare pointer to the Impl, so the destructor has to remove it while the
    // Impl still exists.
    d.wake_id = wake::add([p = &d] { return p->timer; });
    return std::unique_ptr<DesktopBridge>(new DesktopBridge(std::move(impl)));
}

// The wake source and the thread go first, so that neither can run during the rest. The adaptor is
// closed while the objects it knows still exist, and the references are dropped last.
DesktopBridge::~DesktopBridge() {
    Impl& d = *m_impl;
    wake::remove(d.wake_id);
    d.watch.reset();
    atk_bridge_adaptor_cleanup();
    root_object = nullptr;
    // Starts at 1 because entry 0 is the window, released separately below.
    for (std::size_t i = 1; i < d.objects.size(); ++i)
        g_object_unref(d.objects[i]);
    g_object_unref(d.window);
    g_object_unref(d.app);
}

// Needs a tree whose first node is the screen. It works in a fixed order: match old objects to new
// nodes, renumber them, mark the dropped ones dead, and only then signal, because a listener may
// ask about the tree from inside a signal.
void DesktopBridge::show(const Tree& next) {
    Impl& d = *m_impl;
    const Tree before = std::move(d.tree);
    const std::vector<AtkObject*> old_objects = std::move(d.objects);
    d.tree = next;

    // Objects are kept by path while their role stays; the rest are made anew.
    std::vector<AtkObject*> objects(next.nodes.size());
    std::vector<std::optional<std::size_t>> was(next.nodes.size()); // the node's index before
    std::map<std::string, AtkObject*> by_path;
    std::vector<bool> kept(old_objects.size(), false);
    objects[0] = d.window;
    was[0] = 0;
    kept[0] = true;
    for (std::size_t i = 1; i < next.nodes.size(); ++i) {
        const Node& n = next.nodes[i];
        if (auto it = d.by_path.find(n.path); it != d.by_path.end()) {
            // Still the index in the old tree, as renumbering waits until all nodes have been
            // matched.
            const std::size_t old = fc(it->second)->index;
            // An object can be taken only once, so a second node with the same path gets a new
            // one. The role must agree because the GObject type and the ATK role were fixed when
            // the object was made.
            if (old < before.nodes.size() && !kept[old] && before.nodes[old].role == n.role) {
                objects[i] = it->second;
                was[i] = old;
                kept[old] = true;
            }
        }
        if (!objects[i]) {
            objects[i] = make(is_button(n.role) ? button_type() : node_type(), &d, atk_role(n.role));
            // A live text is named once it is in place (below), so that its words are told as a
            // change, as they are when they change later.
            atk_object_set_name(objects[i], n.live ? "" : n.name.c_str());
            atk_object_set_description(objects[i], n.description.c_str());
        }
        by_path[n.path] = objects[i];
    }
    for (std::size_t i = 0; i < objects.size(); ++i)
        fc(objects[i])->index = i;
    // Marked dead before any signal goes out, so that a client asking about one is told it is
    // defunct and not given another node's data.
    for (std::size_t i = 1; i < old_objects.size(); ++i)
        if (!kept[i])
            fc(old_objects[i])->alive = false;
    d.objects = objects;
    d.by_path = std::move(by_path);

    // What changed is told, now that the tree answers for the new nodes.
    for (std::size_t i = 1; i < next.nodes.size(); ++i) {
        AtkObject* o = objects[i];
        if (o->accessible_parent != objects[next.nodes[i].parent])
            atk_object_set_parent(o, objects[next.nodes[i].parent]);
    }
    for (std::size_t i = 0; i < next.nodes.size(); ++i) {
        const Node& n = next.nodes[i];
        AtkObject* o = objects[i];
        // A new object got its name and description when it was made; only a live one still has
        // its empty name to be replaced.
        if (!was[i]) {
            if (n.live)
                atk_object_set_name(o, n.name.c_str());
            continue;
        }
        const Node& b = before.nodes[*was[i]];
        // The window is left out because it carries the title given to start(), not the screen
        // node's name.
        if (i > 0 && b.name != n.name)
            atk_object_set_name(o, n.name.c_str());
        if (b.description != n.description)
            atk_object_set_description(o, n.description.c_str());
        // Listed in the same order as the ATK states below, which are matched to them by position.
        // Focus is handled on its own further down.
        const std::pair<bool, bool> changes[] = {
            {b.pressed, n.pressed}, {b.checked, n.checked}, {b.showing, n.showing}, {b.enabled, n.enabled}};
        const AtkStateType states[] = {ATK_STATE_PRESSED, ATK_STATE_CHECKED, ATK_STATE_SHOWING,
                                       ATK_STATE_ENABLED};
        for (std::size_t k = 0; k < std::size(states); ++k)
            if (changes[k].first != changes[k].second)
                atk_object_notify_state_change(o, states[k], changes[k].second);
    }
    // Children: a parent whose list changed tells what left it and what came.
    for (std::size_t i = 0; i < next.nodes.size(); ++i) {
        std::vector<AtkObject*> now;
        for (std::size_t c : next.nodes[i].children)
            now.push_back(objects[c]);
        std::vector<AtkObject*> then;
        if (was[i])
            for (std::size_t c : before.nodes[*was[i]].children)
                then.push_back(old_objects[c]);
        // Objects are compared, not indices, so a parent whose children only moved to other
        // indices stays silent.
        if (now == then)
            continue;
        // The whole list is told again. Going from A, B to A, C removes B at 1 and A at 0, then
        // adds A at 0 and C at 1; removing from the end keeps each index true at the moment it is
        // told.
        for (std::size_t k = then.size(); k-- > 0;)
            g_signal_emit_by_name(objects[i], "children-changed::remove", static_cast<guint>(k), then[k]);
        for (std::size_t k = 0; k < now.size(); ++k)
            g_signal_emit_by_name(objects[i], "children-changed::add", static_cast<guint>(k), now[k]);
    }
    // The dropped objects are released only now, since the removal signals above still passed them
    // on. One that a client still holds lives on as defunct.
    for (std::size_t i = 1; i < old_objects.size(); ++i)
        if (!kept[i]) {
            atk_object_notify_state_change(old_objects[i], ATK_STATE_DEFUNCT, TRUE);
            g_object_unref(old_objects[i]);
        }

    if (!d.activated) {
        // The window is the one the user works in: screen readers follow the focus in it.
        d.activated = true;
        atk_object_notify_state_change(d.window, ATK_STATE_ACTIVE, TRUE);
        g_signal_emit_by_name(d.window, "activate");
    }
    // The focus: the old owner loses it, the new one gains it.
    const Node* focus = next.focused();
    const std::string focused = focus ? focus->path : std::string();
    if (focused != d.focused) {
        // The old owner may have left the tree, and then there is no object to tell.
        if (auto it = d.by_path.find(d.focused); !d.focused.empty() && it != d.by_path.end())
            atk_object_notify_state_change(it->second, ATK_STATE_FOCUSED, FALSE);
        d.focused = focused;
        // The node lies inside next.nodes, so its distance from the start is also the index of its
        // object.
        if (focus)
            atk_object_notify_state_change(objects[static_cast<std::size_t>(focus - next.nodes.data())],
                                           ATK_STATE_FOCUSED, TRUE);
    }
}

// Runs the steps of a GLib main loop iteration by hand: prepare, query, poll, check, dispatch.
// That way it can poll without waiting and learn which descriptors and which timeout to watch
// until the next frame.
void DesktopBridge::pump() {
    Impl& d = *m_impl;
    GMainContext* context = g_main_context_default();
    // Fails when another thread owns the context; the watch and the timer then stay as they were.
    if (!g_main_context_acquire(context))
        return;
    std::vector<GPollFD> fds(8);
    std::vector<pollfd> watch;
    gint timeout = -1;
    // A few rounds at most: each answers what had arrived when it began.
    for (int round = 0; round < 8; ++round) {
        gint priority = 0;
        g_main_context_prepare(context, &priority);
        gint n = 0;
        // The query returns how many descriptors there are, even when they do not fit: with 12 for
        // 8 places the vector grows to 12 and the query is repeated.
        while ((n = g_main_context_query(context, priority, &timeout, fds.data(),
                                         static_cast<gint>(fds.size()))) > static_cast<gint>(fds.size()))
            fds.resize(static_cast<std::size_t>(n));
        // Only the set from the last round is kept, as dispatching may have added or removed
        // sources.
        watch.clear();
        for (gint i = 0; i < n; ++i)
            watch.push_back({fds[static_cast<std::size_t>(i)].fd,
                             static_cast<short>(fds[static_cast<std::size_t>(i)].events), 0});
        // A timeout of 0 only collects what is ready, so the frame is not held up.
        if (n > 0)
            g_poll(fds.data(), static_cast<guint>(n), 0);
        if (!g_main_context_check(context, priority, fds.data(), n))
            break;
        g_main_context_dispatch(context);
    }
    g_main_context_release(context);
    // Between frames the watch wakes the loop for the next request, and the wake source for the
    // next timer (a timer due now waits for the next frame).
    d.watch->arm(std::move(watch));
    // A negative timeout means that no timer is pending. Otherwise milliseconds become seconds
    // with a floor of 16: 0 gives 0.016 and 250 gives 0.25, so a timer already due does not make
    // the idle loop spin.
    d.timer = timeout < 0 ? std::nullopt : std::optional<double>(std::max(timeout, 16) / 1000.0);
}

#else

// Callers have to cope with null in the ATK build as well, so this build needs no separate
// handling from them.
std::unique_ptr<DesktopBridge> DesktopBridge::start(const std::string&, const std::string&, Hooks) {
    return nullptr;
}
// Defaulted here, where Impl is a complete type, as the unique_ptr needs that to delete it.
DesktopBridge::~DesktopBridge() = default;
void DesktopBridge::show(const Tree&) {}
void DesktopBridge::pump() {}

#endif

} // namespace engine::access
