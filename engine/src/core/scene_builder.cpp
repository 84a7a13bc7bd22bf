/*
 * Turns a parsed template or scene into objects in three steps, called in this order. build()
 * makes the whole tree staged, owned by the builder, and then runs the deferred reference steps;
 * commit() unstages the top objects and hands them to the world; wake() wakes the components in
 * the order they were attached. Meanwhile m_pointer holds the JSON pointer of the node or field in
 * hand, which is how messages name the place in the file. When build() throws, no top object has
 * been given to the world.
 */
#include "core/scene_builder.h"

#include "core/diagnostics.h"
#include "core/json_lines.h"
#include "core/template_contents.h"
#include "core/world_impl.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/sprite.h"

namespace engine {

namespace {

// at() throws on an array with fewer than two elements; further elements are ignored.
Vec2 vec2(const nlohmann::json& v) {
    return {v.at(0).get<float>(), v.at(1).get<float>()};
}

} // namespace

SceneBuilder::SceneBuilder(World& world, const Template& source)
    : m_world(world)
    , m_source(source) {}

SceneBuilder::~SceneBuilder() = default;

void SceneBuilder::build() {
    const nlohmann::json& doc = document(m_source);
    if (m_source.is_scene()) {
        const nlohmann::json& objects = doc.at("objects");
        for (std::size_t i = 0; i < objects.size(); ++i)
            m_tops.push_back(build_node(objects[i], nullptr, "/objects/" + std::to_string(i)));
    } else {
        m_tops.push_back(build_node(doc, nullptr, ""));
    }
    // References are resolved once every object of the file exists. Running a deferred step may
    // defer more (a list of references); those run in the same pass.
    for (std::size_t i = 0; i < m_deferred.size(); ++i) {
        // Puts back the position of the field that deferred the step, so its messages point there
        // and not at the last node built.
        m_pointer = m_deferred[i].pointer;
        // Moved out before the call, because the step may defer another one and the growing list
        // could relocate its elements.
        std::function<void()> fn = std::move(m_deferred[i].fn);
        try {
            fn();
        } catch (...) {
            throw Error(located(describe_exception(std::current_exception())));
        }
    }
    m_deferred.clear();
}

// Works depth first: an object's own components are attached before those of its children, so
// wake() reaches parents before children.
std::unique_ptr<Object> SceneBuilder::build_node(const nlohmann::json& node, Object* parent,
                                                 const std::string& pointer) {
    m_pointer = pointer;
    std::string name = node.at("name").get<std::string>();
    bool active = true;
    if (auto it = node.find("active"); it != node.end())
        active = it->get<bool>();
    RectTransform rt;
    if (auto it = node.find("rect"); it != node.end()) {
        for (auto& [key, value] : it->items()) {
            // Converted before the key is compared, so even an unknown key needs two numbers,
            // though its value is then ignored.
            const Vec2 v = vec2(value);
            if (key == "anchor_min")
                rt.anchor_min = v;
            else if (key == "anchor_max")
                rt.anchor_max = v;
            else if (key == "pivot")
                rt.pivot = v;
            else if (key == "pos")
                rt.anchored_position = v;
            else if (key == "size")
                rt.size_delta = v;
            else if (key == "scale")
                rt.local_scale = v;
        }
    }
    std::unique_ptr<Object> object = m_world.impl().new_staged_object(std::move(name), parent, active, rt);
    if (auto it = node.find("components"); it != node.end())
        for (std::size_t i = 0; i < it->size(); ++i)
            add_component(*object, (*it)[i], pointer + "/components/" + std::to_string(i));
    if (auto it = node.find("children"); it != node.end())
        for (std::size_t i = 0; i < it->size(); ++i)
            World::Impl::add_staged_child(
                *object, build_node((*it)[i], object.get(), pointer + "/children/" + std::to_string(i)));
    return object;
}

void SceneBuilder::add_component(Object& object, const nlohmann::json& entry, const std::string& pointer) {
    m_pointer = pointer;
    const std::string type_name = entry.at("type").get<std::string>();
    const ComponentType* type = Registry::instance().find(type_name);
    if (!type)
        throw Error(m_source.where(pointer + "/type") + ": unknown component type \"" + type_name + "\"");
    std::unique_ptr<Component> made;
    try {
        made = type->factory();
    } catch (...) {
        throw Error(
            located(type_name + " could not be made: " + describe_exception(std::current_exception())));
    }
    Component& component = World::Impl::attach_staged(object, std::move(made), type->name);
    // The handle lets wake() notice that the object has gone before it touches the raw component
    // pointer.
    m_components.push_back({object.handle(), &component});
    for (auto& [key, value] : entry.items()) {
        if (key == "type")
            continue;
        m_pointer = pointer + "/" + json_pointer_token(key);
        auto field = type->fields.find(key);
        if (field == type->fields.end()) {
            // A field the type does not know is most likely a typo in the file; it is reported
            // but does not stop the scene, as a missing picture would not.
            log::write(where() + ": " + type_name + " has no field \"" + key + "\"; ignored");
            continue;
        }
        try {
            // The setter gets the builder too, so it can load assets or defer a reference to an
            // object not built yet.
            field->second(component, FieldValue(value), *this);
        } catch (...) {
            throw Error(located(type_name + "." + key + ": " + describe_exception(std::current_exception())));
        }
    }
}

std::vector<Object*> SceneBuilder::commit() {
    for (auto& top : m_tops) {
        World::Impl::unstage(*top);
        // The raw pointer is taken first, since the move in the next statement leaves top null.
        m_committed.push_back(top.get());
        m_world.impl().add_root(std::move(top));
    }
    m_tops.clear();
    m_world.mark_dirty();
    return m_committed;
}

void SceneBuilder::wake() {
    for (const Woken& w : m_components) {
        // Checked right before each component, as waking an earlier one may have destroyed this
        // object.
        if (!w.object.get())
            continue;
        World::Impl::wake(*w.component);
    }
    m_components.clear();
}

// Searches the tops still held by the builder, so it finds nothing after commit().
Object* SceneBuilder::resolve(std::string_view path) {
    if (path.empty())
        return nullptr;
    auto steps = parse_object_path(path);
    Object* hit = nullptr;
    if (steps) {
        const std::size_t slash = path.find('/');
        const std::string_view rest =
            slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const PathStep& first = steps->front();
        std::size_t seen = 0;
        for (auto& top : m_tops) {
            // The index counts only tops of the same name: with tops A, B, A, the step A with
            // index 1 skips the first A, passes B uncounted and takes the last A.
            if (top->name() != first.name || seen++ != first.index)
                continue;
            // For "A/B/C" the rest is "B/C", looked up below A; a path without a slash means the
            // top itself.
            hit = rest.empty() ? top.get() : top->find_path(rest);
            break;
        }
        // A template's paths may also start below its top object.
        if (!hit && !m_source.is_scene() && !m_tops.empty())
            hit = m_tops.front()->find_path(path);
    }
    if (!hit)
        log::write(where() + ": no object at \"" + std::string(path) + "\" in this file");
    return hit;
}

void SceneBuilder::defer(std::function<void()> fn) {
    // The current position is stored with the step, since m_pointer will have moved on when it
    // runs.
    m_deferred.push_back({m_pointer, std::move(fn)});
}

std::shared_ptr<Sprite> SceneBuilder::sprite(std::string_view path) {
    auto asset = m_world.resources().load<Sprite>(path);
    if (!asset && !path.empty())
        log::write(where() + ": sprite \"" + std::string(path) + "\" not found");
    return asset;
}

std::shared_ptr<AudioClip> SceneBuilder::audio_clip(std::string_view path) {
    auto asset = m_world.resources().load<AudioClip>(path);
    if (!asset && !path.empty())
        log::write(where() + ": audio clip \"" + std::string(path) + "\" not found");
    return asset;
}

std::string SceneBuilder::where() const {
    return m_source.where(m_pointer);
}

std::string SceneBuilder::located(const std::string& message) const {
    // A message that already names the source is not prefixed twice. The empty name is ruled out
    // first, because find() would match it in every message.
    if (!m_source.source_name().empty() && message.find(m_source.source_name()) != std::string::npos)
        return message;
    return where() + ": " + message;
}

} // namespace engine
