#pragma once
// The inside of a Template: the parsed document, read by the scene builder.
#include "engine/template.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>

namespace engine {

struct Template::Contents {
    nlohmann::json document;
    std::string source_name;
    std::string text;
    // JSON pointer -> line, found on the first error that asks: a file that loads cleanly never
    // needs it, and walking the text for it took longer than parsing.
    std::map<std::string, int, std::less<>> lines;
    bool lines_found = false;
};

inline const nlohmann::json& document(const Template& source) {
    return source.contents().document;
}

// A template from a document already parsed, named `source_name` in its messages; throws
// engine::Error as Template::from_file() does when a node is malformed.
std::shared_ptr<Template> template_from_json(nlohmann::json document, std::string source_name);

} // namespace engine
