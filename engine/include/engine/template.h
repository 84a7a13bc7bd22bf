#pragma once
#include "engine/resources.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// An object template ("resources/Prefabs/NAME.json") or a scene file ("resources/Scenes/NAME.json"),
// parsed once. A template file holds one object node; a scene file holds {"objects": [nodes]}.
// Node: {"name", "active"?, "rect"?: {"anchor_min","anchor_max","pivot","pos","size","scale"},
//        "components"?: [{"type": "Image", field: value, ...}], "children"?: [nodes]}.
// Object-reference fields name objects by path from the file's top level ("Canvas/Content"); in a
// template the path may start with the top object's own name or below it. An empty path is no
// object.
class Template : public Asset {
  public:
    static constexpr const char* extension = ".json";

    // Parses the file; throws engine::Error with the file and line when it does not parse or a
    // node is malformed, and with the file when it is larger than max_template_file_bytes or
    // nests deeper than max_template_depth (its line and column). Component types are checked
    // when the template is instantiated.
    static std::shared_ptr<Template> from_file(const std::filesystem::path& file);
    // Far more than any scene needs, and little enough that a hostile file costs nothing much.
    static constexpr std::size_t max_template_file_bytes = 4 << 20;
    static constexpr int max_template_depth = 256;

    Template();
    ~Template() override;

    bool is_scene() const;
    const std::string& source_name() const;
    // 1-based line of the first occurrence of `needle` in the file text, 0 when unknown.
    int line_of(std::string_view needle) const;
    // 1-based line where the value at a JSON pointer ("/objects/0/components/1") starts, 0 when
    // unknown (a template the engine made from a parsed document has no text).
    int line_at(std::string_view json_pointer) const;
    // "file:line" of the value at the pointer, or just the file when the line is unknown.
    std::string where(std::string_view json_pointer) const;

    // What the file holds, parsed; only the engine looks inside (engine/src/core/template_contents.h).
    struct Contents;
    const Contents& contents() const;
    Contents& contents();

  private:
    std::unique_ptr<Contents> m_contents;
};

} // namespace engine
