#include "engine/registry.h"

namespace engine {

Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

ComponentType& Registry::insert(ComponentType type) {
    // Registering a name again replaces it in place, so registering twice is harmless and a
    // TypeBuilder of the first registration still points at the live entry.
    const std::string name = type.name;
    const std::type_index cpp = type.cpp_type;
    auto [it, inserted] = m_types.insert_or_assign(name, std::move(type));
    m_by_cpp.insert_or_assign(cpp, name);
    return it->second;
}

const ComponentType* Registry::find(std::string_view name) const {
    auto it = m_types.find(name);
    return it == m_types.end() ? nullptr : &it->second;
}

const ComponentType* Registry::find(std::type_index type) const {
    auto it = m_by_cpp.find(type);
    return it == m_by_cpp.end() ? nullptr : find(it->second);
}

bool Registry::invoke(Component& component, std::string_view handler, std::optional<int> arg) const {
    const ComponentType* type = component.type_name().empty() ? find(std::type_index(typeid(component)))
                                                              : find(component.type_name());
    if (!type)
        return false;
    auto it = type->handlers.find(handler);
    if (it == type->handlers.end())
        return false;
    it->second(component, arg);
    return true;
}

bool Registry::send(Object& object, std::string_view handler, std::optional<int> arg) const {
    // A handler may add components to the object; the list is copied first.
    std::vector<Component*> targets;
    for (auto& c : object.components())
        targets.push_back(c.get());
    const ObjectHandle alive = object.handle();
    bool any = false;
    for (Component* c : targets) {
        if (!alive.get())
            break;
        any = invoke(*c, handler, arg) || any;
    }
    return any;
}

const std::string& registered_name(const std::type_info& type) {
    static const std::string none;
    const ComponentType* t = Registry::instance().find(std::type_index(type));
    return t ? t->name : none;
}

} // namespace engine
