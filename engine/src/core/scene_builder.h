#pragma once
// Builds the object trees of a scene or template file. The trees are built in full, held apart
// from the world ("staged"), and only then handed over, so a file that fails half-way leaves
// nothing behind and a scene that fails to build never replaces the current one.
#include "core/field_value.h"
#include "engine/template.h"
#include "engine/world.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneBuilder final : public FieldContext {
  public:
    SceneBuilder(World& world, const Template& source);
    ~SceneBuilder() override;
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    // Builds every node of the file and resolves the object references; throws engine::Error
    // with the file and line (unknown component type, bad field value).
    void build();
    // Hands the built roots to the world, in file order; returns them.
    std::vector<Object*> commit();
    // Wakes every component of the committed trees, in file order (each call guarded).
    void wake();

    Object* resolve(std::string_view path) override;
    void defer(std::function<void()> fn) override;
    std::shared_ptr<Sprite> sprite(std::string_view path) override;
    std::shared_ptr<AudioClip> audio_clip(std::string_view path) override;
    std::string where() const override;

  private:
    std::unique_ptr<Object> build_node(const nlohmann::json& node, Object* parent,
                                       const std::string& pointer);
    void add_component(Object& object, const nlohmann::json& entry, const std::string& pointer);
    // The message with this file's location in front, unless it already names the file.
    std::string located(const std::string& message) const;

    struct Deferred {
        std::string pointer;
        std::function<void()> fn;
    };
    struct Woken {
        ObjectHandle object;
        Component* component;
    };

    World& m_world;
    const Template& m_source;
    std::vector<std::unique_ptr<Object>> m_tops;
    std::vector<Object*> m_committed;
    std::vector<Woken> m_components; // file order
    std::vector<Deferred> m_deferred;
    std::string m_pointer; // the JSON pointer being built, for where()
};

} // namespace engine
