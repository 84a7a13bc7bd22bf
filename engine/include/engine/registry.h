#pragma once
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

class Object;
class Sprite;
class AudioClip;

// A field's value as the file writes it. It is opaque here: a field reads it with one of the
// parse_field() overloads below (a custom field too, into the kinds they cover), and only
// those look inside. It lives for the duration of the field's setter call.
class FieldValue;

// What a field parser may use while a scene or template file is being built.
class FieldContext {
  public:
    virtual ~FieldContext() = default;
    // Object at a path inside the same file ("Canvas/Scroll View/Viewport/Content"), or nullptr.
    // Only valid inside a deferred call: paths are resolved after the whole tree exists.
    virtual Object* resolve(std::string_view path) = 0;
    // Runs fn once the whole tree of the file exists (before any component wakes up).
    virtual void defer(std::function<void()> fn) = 0;
    // Loads an asset by resource path for a sprite or clip field; null when missing.
    virtual std::shared_ptr<Sprite> sprite(std::string_view path) = 0;
    virtual std::shared_ptr<AudioClip> audio_clip(std::string_view path) = 0;
    // Where in which file we are, for error messages.
    virtual std::string where() const = 0;
};

// Field parsers for the kinds of field a file can set. Each throws engine::Error on a value of the
// wrong shape. Object references are paths resolved through the context (null when not found).
void parse_field(const FieldValue& value, int& out, FieldContext& ctx);
void parse_field(const FieldValue& value, float& out, FieldContext& ctx);
void parse_field(const FieldValue& value, bool& out, FieldContext& ctx);
void parse_field(const FieldValue& value, std::string& out, FieldContext& ctx);
void parse_field(const FieldValue& value, Vec2& out, FieldContext& ctx);  // [x, y]
void parse_field(const FieldValue& value, Color& out, FieldContext& ctx); // "#rrggbb[aa]"
void parse_field(const FieldValue& value, ObjectHandle& out, FieldContext& ctx);
void parse_field(const FieldValue& value, std::shared_ptr<Sprite>& out, FieldContext& ctx);
void parse_field(const FieldValue& value, std::shared_ptr<AudioClip>& out, FieldContext& ctx);

// A reference to a component: the path of its object; the component is looked up by type once
// the tree exists.
template <class T> void parse_field(const FieldValue& value, Ref<T>& out, FieldContext& ctx);
template <class T> void parse_field(const FieldValue& value, std::vector<T>& out, FieldContext& ctx);

struct ComponentType {
    using FieldSetter = std::function<void(Component&, const FieldValue&, FieldContext&)>;
    using Handler = std::function<void(Component&, std::optional<int>)>;
    std::string name;
    std::type_index cpp_type = typeid(void);
    std::function<std::unique_ptr<Component>()> factory;
    // Whether the type has an update() or an animation step of its own; the engine does not
    // call the empty defaults every frame.
    bool own_update = true;
    bool own_animate = true;
    std::map<std::string, FieldSetter, std::less<>> fields;
    std::map<std::string, Handler, std::less<>> handlers;
};

template <class T> class TypeBuilder;

class Widget;

namespace detail {

template <class C, class R, class... A> C owner_of(R (C::*)(A...));

// Whether T (or a base between it and Component) declares update(); true when that cannot be told.
template <class T> constexpr bool own_update() {
    if constexpr (requires { owner_of(&T::update); })
        return !std::is_same_v<decltype(owner_of(&T::update)), Component>;
    else
        return true;
}

// Whether T animates by itself: an animate() of its own, or for a widget an advance() of its own.
template <class T> constexpr bool own_animate() {
    if constexpr (requires { owner_of(&T::animate); }) {
        using Animate = decltype(owner_of(&T::animate));
        if constexpr (std::is_same_v<Animate, Component>)
            return false;
        else if constexpr (std::is_same_v<Animate, Widget> && requires { owner_of(&T::advance); })
            return !std::is_same_v<decltype(owner_of(&T::advance)), Widget>;
        else
            return true;
    } else {
        return true;
    }
}

} // namespace detail

// The registry of component types that scene and template files may name. Types register once,
// at start-up (the engine registers its own as it starts, the app its own before it runs).
class Registry {
  public:
    static Registry& instance();

    template <class T> TypeBuilder<T> add(std::string name);

    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index type) const;

    // Calls the handler on the component; false when its type has no handler of that name.
    // Exceptions pass through (the caller guards).
    bool invoke(Component& component, std::string_view handler, std::optional<int> arg) const;
    // Calls the handler on every component of the object that has one (animation events);
    // false when none has.
    bool send(Object& object, std::string_view handler, std::optional<int> arg) const;

  private:
    // Adds the type (add<T>() builds it), or replaces the one of the same name in place.
    ComponentType& insert(ComponentType type);
    std::map<std::string, ComponentType, std::less<>> m_types;
    std::map<std::type_index, std::string> m_by_cpp;
};

template <class T> class TypeBuilder {
  public:
    explicit TypeBuilder(ComponentType& type)
        : m_type(type) {}

    // A member of the type, or of a base class that it builds on.
    template <class F, class Base>
    requires std::is_base_of_v<Base, T> TypeBuilder& field(std::string name, F Base::*member) {
        m_type.fields[std::move(name)] = [member](Component& c, const FieldValue& v, FieldContext& ctx) {
            parse_field(v, static_cast<T&>(c).*member, ctx);
        };
        return *this;
    }
    // A field with a custom parser.
    TypeBuilder& field(std::string name, std::function<void(T&, const FieldValue&, FieldContext&)> fn) {
        m_type.fields[std::move(name)] = [fn](Component& c, const FieldValue& v, FieldContext& ctx) {
            fn(static_cast<T&>(c), v, ctx);
        };
        return *this;
    }
    TypeBuilder& handler(std::string name, void (T::*fn)()) {
        m_type.handlers[std::move(name)] = [fn](Component& c, std::optional<int>) {
            (static_cast<T&>(c).*fn)();
        };
        return *this;
    }
    TypeBuilder& handler(std::string name, void (T::*fn)(int)) {
        m_type.handlers[std::move(name)] = [fn](Component& c, std::optional<int> arg) {
            (static_cast<T&>(c).*fn)(arg.value_or(0));
        };
        return *this;
    }

  private:
    ComponentType& m_type;
};

template <class T> TypeBuilder<T> Registry::add(std::string name) {
    ComponentType type;
    type.name = std::move(name);
    type.cpp_type = typeid(T);
    type.factory = [] { return std::make_unique<T>(); };
    type.own_update = detail::own_update<T>();
    type.own_animate = detail::own_animate<T>();
    return TypeBuilder<T>(insert(std::move(type)));
}

// The number of elements of an array value; throws engine::Error unless it is an array.
std::size_t field_array_size(const FieldValue& value, FieldContext& ctx);
// Calls fn(index, element) for each element of an array value, in order.
void for_each_field_element(const FieldValue& value,
                            const std::function<void(std::size_t, const FieldValue&)>& fn);

template <class T> void parse_field(const FieldValue& value, Ref<T>& out, FieldContext& ctx) {
    std::string path;
    parse_field(value, path, ctx);
    out = Ref<T>{};
    ctx.defer([&out, path, &ctx] {
        Object* o = ctx.resolve(path);
        out = Ref<T>(o ? o->template get_component<T>() : nullptr);
    });
}

template <class T> void parse_field(const FieldValue& value, std::vector<T>& out, FieldContext& ctx) {
    const std::size_t n = field_array_size(value, ctx);
    out.clear();
    out.resize(n); // elements stay put: deferred resolutions hold references into the vector
    for_each_field_element(
        value, [&](std::size_t i, const FieldValue& element) { parse_field(element, out[i], ctx); });
}

} // namespace engine
