#pragma once
// A field's value as a scene or template file writes it: the JSON value behind the opaque
// FieldValue of the public registry header. Only the engine's sources (the scene builder, the
// field parsers, the engine's own custom fields) look inside.
#include "engine/registry.h"

#include <nlohmann/json.hpp>

namespace engine {

class FieldValue {
  public:
    // Refers to the value; it must outlive the FieldValue (the file's document does).
    explicit FieldValue(const nlohmann::json& value)
        : m_json(value) {}
    FieldValue(const FieldValue&) = delete;
    FieldValue& operator=(const FieldValue&) = delete;

    const nlohmann::json& json() const { return m_json; }

  private:
    const nlohmann::json& m_json;
};

// A field that keeps the file's value as it is (a raw copy of the JSON).
void parse_field(const FieldValue& value, nlohmann::json& out, FieldContext& ctx);

} // namespace engine
