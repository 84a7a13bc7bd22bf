/*
 * Turns JSON values into typed fields, with one parse_field overload for each output type. A value
 * of the wrong kind ends in wrong, which throws an Error quoting it. Sprites and audio clips are
 * asked of the FieldContext at once, while an object reference is deferred until the tree exists.
 * For arrays, field_array_size does the type check and for_each_field_element then hands out the
 * elements, so the size is to be asked first.
 */
#include "core/field_value.h"

#include "core/hex_digit.h"
#include "engine/audio.h"
#include "engine/error.h"
#include "engine/sprite.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

std::string shown(const nlohmann::json& value) {
    std::string s = value.dump();
    // The result never passes 60 characters: 57 of the value and three dots.
    if (s.size() > 60)
        s = s.substr(0, 57) + "...";
    return s;
}

// Never returns, and the overloads rely on that: the code after a failed check assumes the check
// passed.
[[noreturn]] void wrong(const char* expected, const nlohmann::json& value) {
    throw Error(std::string("expected ") + expected + ", got " + shown(value));
}

// An object reference: a path inside the same file, resolved once the whole tree exists. An
// empty path or null is no object.
std::optional<std::string> reference_path(const nlohmann::json& value) {
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        wrong("an object path (a string)", value);
    std::string path = value.get<std::string>();
    if (path.empty())
        return std::nullopt;
    return path;
}

} // namespace

void parse_field(const FieldValue& field, int& out, FieldContext&) {
    const nlohmann::json& value = field.json();
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        // Tested as unsigned first, because a huge value turns negative when read as int64:
        // 18446744073709551615 would become -1 and pass the range test below.
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max()))
            wrong("an integer in range", value);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            wrong("an integer in range", value);
        out = static_cast<int>(v);
        return;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Whole numbers written as floats are accepted: 3.0 gives 3, while 3.5 is refused. The
        // range is tested before the cast, which is undefined for a double that does not fit an
        // int.
        if (std::isfinite(d) && std::trunc(d) == d && d >= std::numeric_limits<int>::min() &&
            d <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(d);
            return;
        }
    }
    wrong("an integer", value);
}

void parse_field(const FieldValue& field, float& out, FieldContext&) {
    const nlohmann::json& value = field.json();
    if (!value.is_number())
        wrong("a number", value);
    out = value.get<float>();
}

void parse_field(const FieldValue& field, bool& out, FieldContext&) {
    const nlohmann::json& value = field.json();
    if (!value.is_boolean())
        wrong("true or false", value);
    out = value.get<bool>();
}

void parse_field(const FieldValue& field, std::string& out, FieldContext&) {
    const nlohmann::json& value = field.json();
    if (!value.is_string())
        wrong("a string", value);
    out = value.get<std::string>();
}

void parse_field(const FieldValue& field, Vec2& out, FieldContext&) {
    const nlohmann::json& value = field.json();
    // The size is tested before the elements are read, since indexing a const array past its end
    // is undefined.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        wrong("[x, y]", value);
    out = {value[0].get<float>(), value[1].get<float>()};
}

void parse_field(const FieldValue& field, Color& out, FieldContext&) {
    const nlohmann::json& value = field.json();
    if (value.is_string()) {
        const std::string s = value.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            std::uint8_t parts[4] = {0, 0, 0, 255};
            bool ok = true;
            // Each turn reads the two digits after position i: "#ff8000" gives 255, 128 and 0, and
            // alpha keeps its 255. With nine characters a fourth turn fills alpha.
            for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
                const int hi = hex_digit(s[i + 1]);
                const int lo = i + 2 < s.size() ? hex_digit(s[i + 2]) : -1;
                if (hi < 0 || lo < 0) {
                    ok = false;
                    break;
                }
                parts[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
            }
            if (ok) {
                out = {parts[0], parts[1], parts[2], parts[3]};
                return;
            }
        }
    } else if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        std::uint8_t parts[4] = {0, 0, 0, 255};
        bool ok = true;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Only integers from 0 to 255 pass, so 1.0 is refused; a bad element leads to the
            // error at the end.
            if (!value[i].is_number_integer() || value[i].get<std::int64_t>() < 0 ||
                value[i].get<std::int64_t>() > 255) {
                ok = false;
                break;
            }
            parts[i] = static_cast<std::uint8_t>(value[i].get<int>());
        }
        if (ok) {
            out = {parts[0], parts[1], parts[2], parts[3]};
            return;
        }
    }
    wrong("a colour \"#rrggbb\" or \"#rrggbbaa\"", value);
}

void parse_field(const FieldValue& field, ObjectHandle& out, FieldContext& ctx) {
    const nlohmann::json& value = field.json();
    // Cleared at once, so the handle is empty until the deferred lookup runs, and stays so for
    // null or an empty path.
    out = ObjectHandle{};
    auto path = reference_path(value);
    if (!path)
        return;
    // The callback keeps references to out and ctx, so both must stay alive and at the same
    // address until it has run; a vector holding out must not grow in between.
    ctx.defer([&out, p = std::move(*path), &ctx] {
        Object* o = ctx.resolve(p);
        out = o ? o->handle() : ObjectHandle{};
    });
}

void parse_field(const FieldValue& field, std::shared_ptr<Sprite>& out, FieldContext& ctx) {
    const nlohmann::json& value = field.json();
    if (value.is_null()) {
        out = nullptr;
        return;
    }
    if (!value.is_string())
        wrong("a sprite's resource path", value);
    const std::string path = value.get<std::string>();
    // An empty path means no sprite, just like null, and the context is not asked.
    out = path.empty() ? nullptr : ctx.sprite(path);
}

void parse_field(const FieldValue& field, std::shared_ptr<AudioClip>& out, FieldContext& ctx) {
    const nlohmann::json& value = field.json();
    if (value.is_null()) {
        out = nullptr;
        return;
    }
    if (!value.is_string())
        wrong("an audio clip's resource path", value);
    const std::string path = value.get<std::string>();
    out = path.empty() ? nullptr : ctx.audio_clip(path);
}

// Takes the value whole and unchecked, leaving its meaning to the reader of the field.
void parse_field(const FieldValue& field, nlohmann::json& out, FieldContext&) {
    const nlohmann::json& value = field.json();
    out = value;
}

std::size_t field_array_size(const FieldValue& field, FieldContext&) {
    if (!field.json().is_array())
        wrong("an array", field.json());
    return field.json().size();
}

// Does not check for an array itself. The FieldValue passed to fn is a temporary, so fn must not
// keep a reference to it after returning.
void for_each_field_element(const FieldValue& field,
                            const std::function<void(std::size_t, const FieldValue&)>& fn) {
    const nlohmann::json& value = field.json();
    for (std::size_t i = 0; i < value.size(); ++i)
        fn(i, FieldValue(value[i]));
}

} // namespace engine
