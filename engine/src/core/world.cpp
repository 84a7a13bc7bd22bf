/*
 * Keeps the object trees of the running app and takes them through scene loads, updates,
 * animation, timed destruction and teardown. Calls such as load_scene() and destroy() only record
 * a request in the Impl, and the engine's frame loop carries it out later through the Impl's step
 * methods. The steps get their work from step_calls(), whose cached lists hold raw pointers and
 * are rebuilt once the shape counter has moved. Before a listed component is called, its object's
 * handle is asked again, because app code run earlier may have changed the tree. The free
 * functions at the end forward to the process's current world.
 */
#include "engine/world.h"

#include "core/diagnostics.h"
#include "core/process_state.h"
#include "core/rethrowing_load.h"
#include "core/scene_builder.h"
#include "core/world_impl.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/resources.h"
#include "engine/template.h"

#include <algorithm>
#include <cassert>
#include <typeindex>
#include <utility>

namespace engine {

namespace {

// Timers compare accumulated frame times; a destruction due "now" must not slip a frame because
// sixty additions of 1/60 came out a hair short.
constexpr double kTimeEpsilon = 1e-6;

// Requests made by on_destroy() handlers are carried out in the same flush, up to this depth; a
// chain longer than that waits for the next frame instead of spinning.
constexpr int kMaxFlushRounds = 32;

using Call = World::Impl::StepCall;

// Every component of the subtree, parents before children, in sibling order.
void collect(const Object& object, std::vector<Call>& out, bool active_only) {
    // An inactive object cuts off its whole subtree here, so active children below it are left out
    // as well.
    if (active_only && !object.active_self())
        return;
    for (auto& c : object.components())
        out.push_back({object.handle(), c.get()});
    for (std::size_t i = 0; i < object.child_count(); ++i)
        collect(object.child(i), out, active_only);
}

// Calls on_destroy() on every woken component of the subtree.
void notify_destroyed(World& world, Object& object) {
    std::vector<Call> calls;
    {
        // The walk ends before any handler runs. Roots that an on_destroy() creates therefore go
        // straight into the world instead of being held back.
        TreeWalk walk(world);
        collect(object, calls, false);
    }
    for (const Call& call : calls) {
        Component& c = *call.component;
        if (!call.object.get())
            continue;
        guarded_call(c, "on_destroy", [&] { c.on_destroy(); });
    }
}

Object* find_in(Object& object, std::string_view name) {
    // A hidden or doomed object hides its descendants too. The search is depth first, so a match
    // deep under the first child wins over the second child itself.
    if (!object.active_self() || object.destroy_pending())
        return nullptr;
    if (object.name() == name)
        return &object;
    for (std::size_t i = 0; i < object.child_count(); ++i)
        if (Object* hit = find_in(object.child(i), name))
            return hit;
    return nullptr;
}

} // namespace

// --- World::Impl ---

void World::Impl::add_root(std::unique_ptr<Object> object) {
    shape_changed();
    if (walk_depth > 0)
        held_roots.push_back(std::move(object));
    else
        roots.push_back(std::move(object));
}

// Looks in the one list that can own the object: its parent's children, else the roots, else the
// held roots. The caller receives ownership of the whole subtree, and dropping the result frees
// it.
std::unique_ptr<Object> World::Impl::take(Object& object) {
    shape_changed();
    auto take_from = [&](std::vector<std::unique_ptr<Object>>& list) -> std::unique_ptr<Object> {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
        if (it == list.end())
            return nullptr;
        std::unique_ptr<Object> out = std::move(*it);
        list.erase(it);
        return out;
    };
    if (Object* parent = object.m_parent) {
        auto out = take_from(parent->m_children);
        if (out)
            out->m_parent = nullptr;
        return out;
    }
    if (auto out = take_from(roots))
        return out;
    return take_from(held_roots);
}

void World::Impl::tree_changed([[maybe_unused]] const Object& object,
                               [[maybe_unused]] const char* change) const {
#ifndef NDEBUG
    if (walk_depth > 0)
        log::write("engine: " + object.path() + " was " + change +
                   " while the object tree was being walked; tree changes must wait for the end of the walk");
#endif
}

void World::Impl::release_held_roots() {
    // The shape goes up again although add_root() raised it already. A walk inside step_calls()
    // records the shape before it ends, so roots let in at its end would otherwise be missing from
    // the lists until some later change.
    shape_changed();
    for (auto& r : held_roots)
        roots.push_back(std::move(r));
    held_roots.clear();
}

// --- World ---

World::World(Resources& resources)
    : m_impl(std::make_unique<Impl>(*this))
    , m_resources(resources) {}

World::~World() {
    // Components hear about their end as they would at a scene load; objects that their
    // on_destroy() creates are torn down in the next round.
    for (int round = 0; round < kMaxFlushRounds && !(m_impl->roots.empty() && m_impl->held_roots.empty());
         ++round) {
        // The roots move to a list of their own, so that whatever the handlers create lands in an
        // empty root list and is picked up by the next round.
        std::vector<std::unique_ptr<Object>> doomed = std::move(m_impl->roots);
        m_impl->roots.clear();
        for (auto& r : m_impl->held_roots)
            doomed.push_back(std::move(r));
        m_impl->held_roots.clear();
        // All are marked before the first handler runs, so a handler that calls destroy() on
        // another doomed root has no effect.
        for (auto& r : doomed)
            r->m_destroy_pending = true;
        for (auto& r : doomed)
            notify_destroyed(*this, *r);
        doomed.clear();
    }
    // What is still being created after the last round is freed without on_destroy().
    m_impl->roots.clear();
    m_impl->held_roots.clear();
    // Cleared last, so on_destroy() handlers can still use the free functions below. Another world
    // that has become current in the meantime is left in place.
    if (process_state().world == this)
        process_state().world = nullptr;
}

// A second request before the next frame replaces the first, so only the last scene named is
// loaded.
void World::load_scene(std::string name) {
    m_impl->pending_scene = std::move(name);
}

bool World::Impl::scene_load_pending() const {
    return pending_scene.has_value();
}

Object& World::create_object(std::string name) {
    std::unique_ptr<Object> object(new Object(*this, std::move(name)));
    Object& ref = *object;
    m_impl->add_root(std::move(object));
    mark_dirty();
    return ref;
}

Object& World::instantiate(const Template& source, Vec2 position) {
    if (source.is_scene())
        throw Error(source.source_name() + ": is a scene file, not an object template");
    SceneBuilder builder(*this, source);
    builder.build();
    // Up to here the tree is staged outside the world, so a build that throws adds nothing to it.
    std::vector<Object*> tops = builder.commit();
    Object& root = *tops.front();
    // Set before wake(), so code that runs on waking already finds the root at its place.
    root.set_position(position);
    builder.wake();
    return root;
}

Object& World::instantiate(std::string_view template_path, Vec2 position) {
    std::shared_ptr<Template> t = m_resources.load<Template>(template_path);
    if (!t)
        throw Error("no object template at \"" + std::string(template_path) + "\" (" +
                    (m_resources.root() / (std::string(template_path) + Template::extension)).string() + ")");
    return instantiate(*t, position);
}

// Ignores an object of another world and one already marked. With no positive delay the object is
// only marked and queued: it stays in the tree, and references to it stay valid, until
// flush_destroyed().
void World::destroy(Object& object, float delay_seconds) {
    if (object.m_world != this || object.m_destroy_pending)
        return;
    if (delay_seconds > 0.0f) {
        const double at = m_time + delay_seconds;
        const ObjectHandle h = object.handle();
        for (Impl::Timer& t : m_impl->timers)
            if (t.object == h) {
                // The earliest time wins. At time 10, a delay of 5 sets 15, a later delay of 2
                // brings it to 12, and a delay of 8 after that changes nothing.
                t.at = std::min(t.at, at);
                return;
            }
        m_impl->timers.push_back({h, at});
        return;
    }
    object.m_destroy_pending = true;
    m_impl->destroy_queue.push_back(object.handle());
}

void World::dont_destroy_on_load(Object& object) {
    // The mark goes on the root because a scene load looks at roots only; the object's whole tree
    // is kept with it.
    Object* root = &object;
    while (root->m_parent)
        root = root->m_parent;
    if (!root->m_persistent)
        m_impl->shape_changed(); // persistent roots come last in roots()
    root->m_persistent = true;
}

Object* World::find(std::string_view name) const {
    TreeWalk walk(*this);
    // roots() gives persistent roots last, so an object of the current scene is found before a
    // persistent one of the same name.
    for (Object* root : roots())
        if (Object* hit = find_in(*root, name))
            return hit;
    return nullptr;
}

Object* World::find_path(std::string_view path) const {
    auto steps = parse_object_path(path);
    if (!steps)
        return nullptr;
    TreeWalk walk(*this);
    const PathStep& first = steps->front();
    // Counts the roots that share the name, from 0, passing over doomed ones. With first.index 1
    // the first match raises seen to 1 and is skipped, and the second is taken. Unlike in find(),
    // an inactive root counts.
    std::size_t seen = 0;
    for (Object* root : roots()) {
        if (root->name() != first.name || root->destroy_pending())
            continue;
        if (seen++ != first.index)
            continue;
        // The root resolves the rest of the path itself: for "A/B[2]/C" it is handed "B[2]/C".
        const std::size_t slash = path.find('/');
        return slash == std::string_view::npos ? root : root->find_path(path.substr(slash + 1));
    }
    return nullptr;
}

// The result is a copy, so adding or removing roots does not upset a loop over it, but its
// pointers do not keep the objects alive. Held roots are not in it.
std::vector<Object*> World::roots() const {
    std::vector<Object*> out;
    out.reserve(m_impl->roots.size());
    for (auto& r : m_impl->roots)
        if (!r->m_persistent)
            out.push_back(r.get());
    for (auto& r : m_impl->roots)
        if (r->m_persistent)
            out.push_back(r.get());
    return out;
}

void World::Impl::apply_scene_load() {
    if (!pending_scene)
        return;
    const std::string name = std::move(*pending_scene);
    // Cleared before the work starts: a scene that fails to load is not tried again each frame,
    // and a load_scene() made by a handler further down stays pending for the next frame.
    pending_scene.reset();

    // Through the resources, so a scene opened again while its file is unchanged (the home
    // scene on every Back) is built from the parse they keep. The new scene is built in full
    // before the old one goes, so a bad file leaves the current scene as it was.
    const std::string resource_path = "Scenes/" + name;
    std::shared_ptr<Template> source; // the builder reads it until it commits
    std::optional<SceneBuilder> builder;
    try {
        source = Resources::RethrowingLoad::load<Template>(world.m_resources, resource_path);
        if (!source) {
            log::write("scene \"" + name + "\" not found (" +
                       (world.m_resources.root() / (resource_path + Template::extension)).string() + ")");
            return;
        }
        if (!source->is_scene())
            throw Error(source->source_name() + ": is an object template, not a scene file");
        builder.emplace(world, *source);
        builder->build();
    } catch (...) {
        log::write("scene \"" + name + "\" not loaded: " + describe_exception(std::current_exception()));
        return;
    }

    std::vector<std::unique_ptr<Object>> doomed;
    shape_changed();
    for (auto it = roots.begin(); it != roots.end();) {
        if (!(*it)->m_persistent) {
            doomed.push_back(std::move(*it));
            it = roots.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& r : doomed)
        r->m_destroy_pending = true;
    // The doomed roots have already left the root list, so a root that an on_destroy() creates
    // here survives into the new scene.
    for (auto& r : doomed)
        notify_destroyed(world, *r);
    doomed.clear();

    // The name changes between the two scenes' code: on_destroy() handlers ran under the old name,
    // and waking components see the new one.
    world.m_scene_name = name;
    builder->commit();
    builder->wake();
    world.mark_dirty();
}

namespace {

// What a step does with a component: a type the registry does not know is called in every step.
struct StepsOf {
    bool own_update, animates;
};
// typeid on the reference gives the component's real type, which is the registry's key. Animating
// also needs the component to have joined that step, so a change of joined() must raise the shape
// as well, or the cached lists go stale.
StepsOf steps_of(const Component& c) {
    const ComponentType* type = Registry::instance().find(std::type_index(typeid(c)));
    return {!type || type->own_update, c.joined(Component::Step::Animate) && (!type || type->own_animate)};
}

} // namespace

void World::Impl::step_calls(StepKind step, std::vector<Call>& out) {
    out.clear();
    // Both lists are made in one walk, whichever step asks. Their component pointers are valid
    // only while the shape is unchanged, so code that removes an object must call shape_changed()
    // before the next step.
    if (walked_shape != shape) {
        nodes.clear();
        update_members.clear();
        animate_members.clear();
        TreeWalk walk(world);
        auto add = [&](auto& self, Object& o, std::int32_t parent) -> void {
            // Taken before the children are added, so a parent's index is below theirs. A root A
            // with child B and grandchild C gives nodes 0, 1 and 2 with parents -1, 0 and 1.
            const auto index = static_cast<std::uint32_t>(nodes.size());
            nodes.push_back({&o, o.handle(), parent});
            for (auto& c : o.components()) {
                const StepsOf steps = steps_of(*c);
                if (steps.own_update || !c->m_started)
                    update_members.push_back({index, c.get(), steps.own_update});
                if (steps.animates)
                    animate_members.push_back({index, c.get(), steps.own_update});
            }
            for (std::size_t i = 0; i < o.child_count(); ++i)
                self(self, o.child(i), static_cast<std::int32_t>(index));
        };
        for (Object* root : world.roots())
            add(add, *root, -1);
        walked_shape = shape;
    }
    std::vector<Member>& members = step == StepKind::Update ? update_members : animate_members;
    // A component without an update() of its own is listed only until it has started.
    if (step == StepKind::Update)
        std::erase_if(members, [](const Member& m) { return !m.own_update && m.component->m_started; });
    // Inactive objects are in the lists too, and activity is checked on each call, so switching an
    // object on or off needs no new walk. For C above it checks nodes 2, 1 and 0 and stops at -1.
    auto active = [&](std::int32_t n) {
        for (; n >= 0; n = nodes[n].parent)
            if (!nodes[n].object->active_self())
                return false;
        return true;
    };
    for (const Member& m : members)
        if (active(static_cast<std::int32_t>(m.node)))
            out.push_back({nodes[m.node].handle, m.component});
#ifndef NDEBUG
    // What a walk of the tree finds now: a change of the tree that missed shape_changed() shows here.
    std::vector<Call> walked;
    {
        TreeWalk walk(world);
        for (Object* root : world.roots())
            collect(*root, walked, true);
    }
    std::erase_if(walked, [&](const Call& call) {
        const StepsOf steps = steps_of(*call.component);
        return step == StepKind::Update ? !steps.own_update && call.component->m_started : !steps.animates;
    });
    // The order must match as well as the members, since the calls are made in list order.
    bool same = walked.size() == out.size();
    for (std::size_t i = 0; same && i < out.size(); ++i)
        same = walked[i].object == out[i].object && walked[i].component == out[i].component;
    if (!same)
        log::write("engine: the tree changed without World::Impl::shape_changed()");
    assert(same);
#endif
}

void World::Impl::start_and_update() {
    // The list is taken before app code runs, so whatever it creates, moves or destroys cannot
    // upset it. Components added meanwhile start in the next frame.
    std::vector<Call> calls;
    // One list serves two passes: every start() due in this frame runs before the first update(),
    // so an update() can count on the other listed components that were able to start.
    step_calls(StepKind::Update, calls);
    // A component lives as long as its object: its flags are read only once the object is known
    // to be there.
    for (const Call& call : calls) {
        Object* o = call.object.get();
        if (!o)
            continue;
        Component& c = *call.component;
        // Activity is asked again because an earlier start() may have switched this object off. A
        // component passed over here stays listed and gets its chance in a later frame.
        if (c.m_started || !c.m_awoken || !o->active_in_hierarchy())
            continue;
        // Marked first: a start() that throws is not retried every frame.
        c.m_started = true;
        guarded_call(c, "start", [&] { c.start(); });
    }
    for (const Call& call : calls) {
        Object* o = call.object.get();
        if (!o)
            continue;
        Component& c = *call.component;
        if (c.m_started && o->active_in_hierarchy())
            guarded_call(c, "update", [&] { c.update(); });
    }
}

bool World::Impl::advance_animators(float dt) {
    std::vector<Call> calls;
    step_calls(StepKind::Animate, calls);
    bool moving = false;
    for (const Call& call : calls) {
        Object* o = call.object.get();
        // animate() stands on the left of the || so that it runs for every component. The other
        // way round, the first one still moving would keep the rest from advancing.
        if (o && o->active_in_hierarchy())
            moving = call.component->animate(dt) || moving;
    }
    return moving;
}

void World::Impl::advance_timers(float) {

    std::vector<ObjectHandle> due;
    // Entries leave the list when their object is gone or already doomed, or when they fall due.
    // An entry at 1.0 is due at time 0.9999995, because the allowance is added to the clock.
    for (auto it = timers.begin(); it != timers.end();) {
        Object* o = it->object.get();
        if (!o || o->m_destroy_pending) {
            it = timers.erase(it);
        } else if (it->at <= world.m_time + kTimeEpsilon) {
            due.push_back(it->object);
            it = timers.erase(it);
        } else {
            ++it;
        }
    }
    // Here destroy() only marks and queues; the objects go when the same frame reaches
    // flush_destroyed().
    for (const ObjectHandle& h : due)
        if (Object* o = h.get())
            world.destroy(*o);
}

void World::Impl::flush_destroyed() {
    for (int round = 0; round < kMaxFlushRounds && !destroy_queue.empty(); ++round) {
        // Emptied first, so that a destroy() made by a handler starts a new queue for the next
        // round instead of growing the one being looped over.
        std::vector<ObjectHandle> queue = std::move(destroy_queue);
        destroy_queue.clear();
        for (const ObjectHandle& h : queue) {
            Object* o = h.get();
            if (!o)
                continue; // went with an ancestor destroyed earlier in this flush
            // Handlers run while the object is still in the tree, so they can reach its parent and
            // children. If a child is queued ahead of its parent, it is freed first and the
            // parent's pass does not call it again.
            notify_destroyed(world, *o);
            if ((o = h.get())) {
                tree_changed(*o, "destroyed");
                take(*o).reset();
            }
        }
        // The frame has already drawn by now. The mark makes the engine's loop run another frame,
        // which shows the change and takes up requests left over after the last round.
        world.mark_dirty();
    }
}

std::optional<double> World::Impl::next_timer_in() const {
    std::optional<double> next;
    for (const Timer& t : timers) {
        if (!t.object.get())
            continue;
        // Gives seconds from now, with 0 for an overdue timer. At time 10, timers at 12.5 and 11
        // give 1.
        const double in = std::max(0.0, t.at - world.m_time);
        if (!next || in < *next)
            next = in;
    }
    return next;
}

TreeWalk::TreeWalk(const World& world)
    : m_impl(world.impl()) {
    ++m_impl.walk_depth;
}

// Walks nest, as when app code calls find() during another walk, and only the outermost lets held
// roots in. Checking that there are some matters: releasing raises the shape, so without the check
// every find() would force the step lists to be rebuilt.
TreeWalk::~TreeWalk() {
    if (--m_impl.walk_depth == 0 && !m_impl.held_roots.empty())
        m_impl.release_held_roots();
}

bool World::Impl::walking() const {
    return walk_depth > 0;
}

void World::Impl::set_time(double t) {
    world.m_time = t;
}

bool World::Impl::take_dirty() {
    return std::exchange(world.m_dirty, false);
}

World* World::current() {
    return process_state().world;
}

// --- shorthands ---

namespace {
// Turns a call made with no current world into an engine Error. The find() shorthand below does
// not go through it and gives null instead, so it can be called at any time.
World& running_world() {
    if (World* w = World::current())
        return *w;
    throw Error("no world is running");
}
} // namespace

void load_scene(std::string name) {
    running_world().load_scene(std::move(name));
}
Object& create_object(std::string name) {
    return running_world().create_object(std::move(name));
}
Object& instantiate(const Template& source, Vec2 position) {
    return running_world().instantiate(source, position);
}
Object& instantiate(std::string_view template_path, Vec2 position) {
    return running_world().instantiate(template_path, position);
}
void destroy(Object& object, float delay_seconds) {
    running_world().destroy(object, delay_seconds);
}
void dont_destroy_on_load(Object& object) {
    running_world().dont_destroy_on_load(object);
}
Object* find(std::string_view name) {
    World* w = World::current();
    return w ? w->find(name) : nullptr;
}

} // namespace engine
