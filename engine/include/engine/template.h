#pragma once
#include "engine/resources.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>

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
    // node is malformed. Component types are checked when the template is instantiated.
    static std::shared_ptr<Template> from_file(const std::filesystem::path& file);
    static std::shared_ptr<Template> from_json(nlohmann::json document, std::string source_name);

    bool is_scene() const { return m_document.contains("objects"); }
    const nlohmann::json& document() const { return m_document; }
    const std::string& source_name() const { return m_source_name; }
    // 1-based line of the first occurrence of `needle` in the file text, 0 when unknown.
    int line_of(std::string_view needle) const;
    // 1-based line where the value at a JSON pointer ("/objects/0/components/1") starts, 0 when
    // unknown (a template made from_json has no text).
    int line_at(std::string_view json_pointer) const;
    // "file:line" of the value at the pointer, or just the file when the line is unknown.
    std::string where(std::string_view json_pointer) const;

private:
    nlohmann::json m_document;
    std::string m_source_name;
    std::string m_text;
    // JSON pointer -> line, found on the first error that asks: a file that loads cleanly never
    // needs it, and walking the text for it took longer than parsing.
    mutable std::map<std::string, int, std::less<>> m_lines;
    mutable bool m_lines_found = false;
};

}
