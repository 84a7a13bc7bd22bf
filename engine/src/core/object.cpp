/*
 * Keeps objects in a tree and works out where each one lies on its canvas. Positions are not
 * stored: a query climbs to the root through frame_of and combines the rectangles on the way back
 * down, so an edit to a parent shows in its descendants at the next query. A parent owns its
 * children, which point back to it with plain pointers, and a root has no parent. Changes to
 * names, activity, rectangles and parents mark the world dirty. An object built from a file starts
 * out staged: it takes children and components without waking them, and unstage and wake finish
 * the work.
 */
#include "engine/object.h"

#include "core/diagnostics.h"
#include "core/slot_table.h"
#include "core/world_impl.h"

#include <algorithm>
#include <charconv>

namespace engine {

namespace {

// An object's place in canvas space: where its pivot is, the product of the scales down to it,
// its own unscaled size and pivot.
struct Frame {
    Vec2 origin;
    Vec2 scale{1.0f, 1.0f};
    Vec2 size;
    Vec2 pivot;
};

Vec2 mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

// The size a component fixes for a root object (a canvas's reference resolution), if any.
const Vec2* fixed_root_size(const Object& root) {
    for (const auto& c : root.components())
        if (const Vec2* size = c->root_size())
            return size;
    return nullptr;
}

// The rectangle's size and the pivot's position relative to the parent's pivot, for a parent of
// the given size and pivot.
struct Placement {
    Vec2 size;
    Vec2 reference; // the anchor reference point: the anchors' box interpolated at the pivot
};

// Coordinates here are relative to the parent's pivot and unscaled. With a parent 200 wide and
// pivot 0.5, parent_min.x is -100. Anchors 0 and 1 then give a span of 200, so a size_delta of -20
// makes the width 180, and a pivot of 0.25 puts the reference at -100 + 50 = -50. Equal anchors
// give a zero span, and size_delta alone is the size.
Placement place(const RectTransform& rt, Vec2 parent_size, Vec2 parent_pivot) {
    const Vec2 parent_min{-parent_pivot.x * parent_size.x, -parent_pivot.y * parent_size.y};
    const Vec2 amin = parent_min + mul(rt.anchor_min, parent_size);
    const Vec2 amax = parent_min + mul(rt.anchor_max, parent_size);
    const Vec2 span = amax - amin;
    return {span + rt.size_delta, amin + mul(span, rt.pivot)};
}

// Recurses up to the root, so the cost grows with depth. The parent's frame has to come first,
// since its size and pivot decide where the anchors fall.
Frame frame_of(const Object& object) {
    const RectTransform& rt = object.rect_transform();
    if (!object.parent()) {
        if (const Vec2* size = fixed_root_size(object)) {
            const Vec2 ref = *size;
            // The root's own position, scale and size_delta are ignored here. The origin is the
            // pivot inside the fixed size, which puts the minimum corner at (0, 0): 1920 by 1080
            // with pivot 0.5 gives (960, 540).
            return {mul(rt.pivot, ref), {1.0f, 1.0f}, ref, rt.pivot};
        }
        // A root without a canvas is placed against a zero-size parent at the canvas origin.
        return {rt.anchored_position, rt.local_scale, rt.size_delta, rt.pivot};
    }
    const Frame parent = frame_of(*object.parent());
    const Placement p = place(rt, parent.size, parent.pivot);
    const Vec2 local = p.reference + rt.anchored_position;
    // The offset takes the parent's accumulated scale but not the object's own, which acts around
    // its pivot and so never moves it. A local offset of 10 under a parent scale of 2 lands 20
    // from the parent's origin.
    return {parent.origin + mul(parent.scale, local), mul(parent.scale, rt.local_scale), p.size, rt.pivot};
}

} // namespace

Object::Object(World& world, std::string name)
    : m_world(&world)
    , m_name(std::move(name)) {
    // The slot is tied to this address. Re-parenting moves the owning pointer and leaves the
    // object in place, so the slot stays right.
    m_slot = SlotTable::instance().acquire(this);
}

Object::~Object() {
    // Handles report the object gone before its children and components are torn down.
    SlotTable::instance().release(m_slot);
    // Cleared by hand to fix the order, children before components, whatever order the members are
    // declared in.
    m_children.clear();
    m_components.clear();
}

void Object::set_name(std::string name) {
    m_name = std::move(name);
    m_world->mark_dirty();
}

bool Object::active_in_hierarchy() const {
    for (const Object* o = this; o; o = o->m_parent)
        if (!o->m_active)
            return false;
    return true;
}

void Object::set_active(bool active) {
    if (m_active == active)
        return;
    m_active = active;
    m_world->mark_dirty();
}

// Builds the path from the root down. A name gets an index when earlier live siblings share it:
// the second "Item" under "Menu" is "Menu/Item[1]", the first just "Menu/Item". The root's name is
// included, whereas find_path starts with the children of the object it is called on.
std::string Object::path() const {
    std::vector<const Object*> chain;
    for (const Object* o = this; o; o = o->m_parent)
        chain.push_back(o);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Object* o = *it;
        std::size_t index = 0;
        auto count = [&](const Object* sibling) {
            if (sibling == o)
                return false;
            // Objects waiting for destruction are not counted, as in find_path, so both give a
            // sibling the same index.
            if (sibling->m_name == o->m_name && !sibling->m_destroy_pending)
                ++index;
            return true;
        };
        if (o->m_parent) {
            for (auto& c : o->m_parent->m_children)
                if (!count(c.get()))
                    break;
        } else if (!o->m_staged) {
            // A root is counted among the world's roots; a staged root gets no index.
            for (Object* r : m_world->roots())
                if (!count(r))
                    break;
        }
        if (!out.empty())
            out += '/';
        out += o->m_name;
        if (index > 0) {
            // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about
            // "[" + std::string&&, which inserts into the temporary.
            out += '[';
            out += std::to_string(index);
            out += ']';
        }
    }
    return out;
}

void Object::set_parent(Object* parent, bool keep_world_position) {
    if (parent == m_parent)
        return;
    if (parent) {
        if (parent->m_world != m_world)
            throw Error("cannot move " + path() + " into another world");
        // Climbs from the new parent. Meeting this object would close a cycle, and every walk up
        // the parents would then run for ever.
        for (const Object* p = parent; p; p = p->m_parent)
            if (p == this)
                throw Error("cannot make " + path() + " a child of itself or of its descendant " +
                            parent->path());
    }
    // Both are read before the object leaves its old place, because they depend on the old chain
    // of parents.
    const Vec2 world_position = position();
    const bool was_persistent = persistent();
    World::Impl& impl = m_world->impl();
    impl.tree_changed(*this, "re-parented");
    // From here until it is handed on below, self is the only owner of the object.
    std::unique_ptr<Object> self = impl.take(*this);
    if (!self)
        throw Error("cannot re-parent " + path() + " while its file is being built");
    if (parent) {
        // Only a root's persistent flag counts, so a child's is cleared. An object that becomes a
        // root below takes over the answer its old root gave.
        m_parent = parent;
        m_persistent = false;
        parent->m_children.push_back(std::move(self));
        impl.shape_changed();
    } else {
        m_parent = nullptr;
        m_persistent = was_persistent;
        impl.add_root(std::move(self));
    }
    // Only the position is restored; scale and stretched size follow the new parent. Otherwise the
    // same anchored_position is simply read against the new parent.
    if (keep_world_position)
        set_position(world_position);
    m_world->mark_dirty();
}

Object* Object::find_child(std::string_view name) const {
    for (auto& c : m_children)
        if (c->m_name == name && !c->m_destroy_pending)
            return c.get();
    return nullptr;
}

// Follows the path one level at a time and gives null when it is malformed or a step finds no live
// child.
Object* Object::find_path(std::string_view path) const {
    auto steps = parse_object_path(path);
    if (!steps)
        return nullptr;
    const Object* at = this;
    for (const PathStep& step : *steps) {
        const Object* next = nullptr;
        std::size_t seen = 0;
        for (auto& c : at->m_children) {
            if (c->m_name != step.name || c->m_destroy_pending)
                continue;
            // The count is compared before it goes up, so index 0 takes the first match and index
            // 1 the second.
            if (seen++ == step.index) {
                next = c.get();
                break;
            }
        }
        if (!next)
            return nullptr;
        at = next;
    }
    return const_cast<Object*>(at);
}

// The world is marked when the reference is handed out, before the caller edits. A later edit
// through a kept reference marks nothing.
RectTransform& Object::edit_rect_transform() {
    m_world->mark_dirty();
    return m_rect;
}

Vec2 Object::position() const {
    return frame_of(*this).origin;
}

// Undoes the last step of frame_of: with a parent origin of 100 and scale of 2, world 140 becomes
// local 20.
void Object::set_position(Vec2 world) {
    if (!m_parent) {
        set_local_position(world);
        return;
    }
    const Frame parent = frame_of(*m_parent);
    Vec2 local = local_position();
    // A zero scale leaves no position to solve for on that axis; keep the current one.
    if (parent.scale.x != 0.0f)
        local.x = (world.x - parent.origin.x) / parent.scale.x;
    if (parent.scale.y != 0.0f)
        local.y = (world.y - parent.origin.y) / parent.scale.y;
    set_local_position(local);
}

Vec2 Object::local_position() const {
    if (!m_parent)
        return frame_of(*this).origin;
    const Frame parent = frame_of(*m_parent);
    return place(m_rect, parent.size, parent.pivot).reference + m_rect.anchored_position;
}

void Object::set_local_position(Vec2 local) {
    if (!m_parent) {
        // A canvas root ignores its own rectangle; storing the value keeps set/get symmetric for
        // every other root.
        m_rect.anchored_position = local;
    } else {
        const Frame parent = frame_of(*m_parent);
        // Taking the reference point off makes local_position return the same value: reference -50
        // and local 10 store 60.
        m_rect.anchored_position = local - place(m_rect, parent.size, parent.pivot).reference;
    }
    m_world->mark_dirty();
}

void Object::set_local_scale(Vec2 scale) {
    m_rect.local_scale = scale;
    m_world->mark_dirty();
}

Rect Object::world_rect() const {
    const Frame f = frame_of(*this);
    const float w = f.size.x * f.scale.x;
    const float h = f.size.y * f.scale.y;
    // With origin 100, width 40, pivot 0.25 and scale -1, w is -40 and x is 110; the flip below
    // turns that into x 70 and width 40.
    Rect r{f.origin.x - f.pivot.x * w, f.origin.y - f.pivot.y * h, w, h};
    // A mirrored rectangle still covers the same area; report it with a positive size.
    if (r.w < 0.0f) {
        r.x += r.w;
        r.w = -r.w;
    }
    if (r.h < 0.0f) {
        r.y += r.h;
        r.h = -r.h;
    }
    return r;
}

Vec2 Object::lossy_scale() const {
    return frame_of(*this).scale;
}

Component* Object::get_component(std::string_view type_name) const {
    for (auto& c : m_components)
        if (c->type_name() == type_name)
            return c.get();
    return nullptr;
}

bool Object::persistent() const {
    const Object* root = this;
    while (root->m_parent)
        root = root->m_parent;
    return root->m_persistent;
}

// The owner and type name are set before awake runs, so the component can use them there. The
// returned reference stays good when m_components grows, since the vector holds pointers.
Component& Object::attach(std::unique_ptr<Component> component, std::string type_name) {
    component->m_object = this;
    component->m_type_name = std::move(type_name);
    Component& added = *component;
    m_components.push_back(std::move(component));
    m_world->impl().shape_changed();
    m_world->mark_dirty();
    // Objects built from a file wake together once their whole tree exists.
    if (!m_staged) {
        added.m_awoken = true;
        guarded_call(added, "awake", [&] { added.awake(); });
    }
    return added;
}

std::unique_ptr<Object> World::Impl::new_staged_object(std::string name, Object* parent, bool active,
                                                       const RectTransform& rect) {
    std::unique_ptr<Object> object(new Object(world, std::move(name)));
    object->m_staged = true;
    // The child knows its parent before the parent owns it; the caller holds it until
    // add_staged_child.
    object->m_parent = parent;
    object->m_active = active;
    object->m_rect = rect;
    return object;
}

void World::Impl::add_staged_child(Object& parent, std::unique_ptr<Object> child) {
    parent.m_children.push_back(std::move(child));
}

Component& World::Impl::attach_staged(Object& object, std::unique_ptr<Component> component,
                                      std::string type_name) {
    return object.attach(std::move(component), std::move(type_name));
}

// Clears the flag on the whole subtree but wakes nothing; that is left to wake.
void World::Impl::unstage(Object& root) {
    root.m_staged = false;
    for (auto& child : root.m_children)
        unstage(*child);
}

void World::Impl::wake(Component& component) {
    component.m_awoken = true;
    guarded_call(component, "awake", [&] { component.awake(); });
}

// An object counts as pending as soon as one of its ancestors is, even if its own flag is not set.
bool destroy_pending_in_hierarchy(const Object& object) {
    for (const Object* o = &object; o; o = o->parent())
        if (o->destroy_pending())
            return true;
    return false;
}

// "A/B[2]" gives A with index 0 and B with index 2. An empty step, as in "", "A/" or "A//B", makes
// the whole path invalid.
std::optional<std::vector<PathStep>> parse_object_path(std::string_view path) {
    std::vector<PathStep> steps;
    while (true) {
        const std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        PathStep step{part, 0};
        // The shortest name with an index, such as "a[0]", has four characters.
        if (part.size() > 3 && part.back() == ']') {
            const std::size_t open = part.rfind('[');
            if (open != std::string_view::npos && open > 0) {
                std::string_view digits = part.substr(open + 1, part.size() - open - 2);
                std::size_t index = 0;
                auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
                // The digits must fill the brackets and fit the type; otherwise, as in "B[1x]",
                // the whole part is taken as a plain name.
                if (ec == std::errc() && end == digits.data() + digits.size() && !digits.empty())
                    step = {part.substr(0, open), index};
            }
        }
        if (step.name.empty())
            return std::nullopt;
        steps.push_back(step);
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return steps;
}

} // namespace engine
