/*
 * Turns JSON into a Template whose shape has been checked, and turns JSON pointers back into line
 * numbers for messages. Text from disk passes a size limit, a nesting limit, the parser and then
 * the Checker, while a document that is already parsed goes straight to the Checker. Both routes
 * fill in the contents before checking, because a failed check asks the same template where the
 * fault lies. The table of lines is built from the kept text at the first lookup and reused from
 * then on.
 */
#include "engine/template.h"

#include "core/file_kind.h"
#include "core/json_lines.h"
#include "core/template_contents.h"
#include "engine/error.h"

#include <algorithm>
#include <set>

namespace engine {

namespace {

// Checks the shape of the file once, when it is read, so that building objects from it later
// can rely on it.
class Checker {
  public:
    explicit Checker(const Template& t)
        : m_template(t) {}

    // The "objects" key alone decides the kind. {"name": "A"} is checked as a single node with the
    // empty pointer, while {"objects": [], "name": "A"} is taken for a scene and fails at /name.
    void document(const nlohmann::json& doc) {
        if (!doc.is_object())
            fail("", "a scene or template file holds one JSON object");
        if (doc.contains("objects")) {
            for (auto& [key, value] : doc.items())
                if (key != "objects")
                    fail("/" + key,
                         "unknown key \"" + key + "\" in a scene file (it holds only \"objects\")");
            const nlohmann::json& objects = doc["objects"];
            if (!objects.is_array())
                fail("/objects", "\"objects\" must be an array of object nodes");
            // An empty array passes, so a scene may hold no objects at all.
            for (std::size_t i = 0; i < objects.size(); ++i)
                node(objects[i], "/objects/" + std::to_string(i));
        } else {
            node(doc, "");
        }
    }

  private:
    // The first fault ends the whole check. The pointer is turned into a line only here, so a
    // document that passes never pays for building the line table.
    [[noreturn]] void fail(const std::string& pointer, const std::string& message) const {
        throw Error(m_template.where(pointer) + ": " + message);
    }

    // The size is tested before the elements are read, since indexing past the end of a const JSON
    // array is undefined. Integers and fractions both count as numbers.
    static bool is_vec2(const nlohmann::json& v) {
        return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
    }

    // Calls itself once per level of children, extending the pointer as it goes: the third child
    // of the first object is /objects/0/children/2. For files, the nesting limit in from_file has
    // already bounded this depth.
    void node(const nlohmann::json& n, const std::string& pointer) {
        static const std::set<std::string, std::less<>> keys{"name", "active", "rect", "components",
                                                             "children"};
        static const std::set<std::string, std::less<>> rect_keys{"anchor_min", "anchor_max", "pivot",
                                                                  "pos",        "size",       "scale"};
        if (!n.is_object())
            fail(pointer, "an object node must be a JSON object");
        // An unknown key is an error rather than ignored, so a misspelt "childern" is reported
        // instead of silently losing a subtree.
        for (auto& [key, value] : n.items())
            if (!keys.contains(key))
                fail(pointer + "/" + key, "unknown key \"" + key + "\" in an object node");
        // The one key a node must have. Only its type is tested, so an empty name passes.
        auto name = n.find("name");
        if (name == n.end() || !name->is_string())
            fail(pointer, "an object node needs a \"name\" string");
        if (auto a = n.find("active"); a != n.end() && !a->is_boolean())
            fail(pointer + "/active", "\"active\" must be true or false");
        if (auto r = n.find("rect"); r != n.end()) {
            if (!r->is_object())
                fail(pointer + "/rect", "\"rect\" must be an object");
            for (auto& [key, value] : r->items()) {
                if (!rect_keys.contains(key))
                    fail(pointer + "/rect/" + key, "unknown key \"" + key + "\" in \"rect\"");
                if (!is_vec2(value))
                    fail(pointer + "/rect/" + key, "\"" + key + "\" must be [x, y]");
            }
        }
        if (auto c = n.find("components"); c != n.end()) {
            if (!c->is_array())
                fail(pointer + "/components", "\"components\" must be an array");
            // Only "type" is checked. The other keys of an entry pass through unexamined, as does
            // a type name that nothing has registered.
            for (std::size_t i = 0; i < c->size(); ++i) {
                const std::string p = pointer + "/components/" + std::to_string(i);
                const nlohmann::json& entry = (*c)[i];
                if (!entry.is_object())
                    fail(p, "a component must be a JSON object");
                auto type = entry.find("type");
                if (type == entry.end() || !type->is_string())
                    fail(p, "a component needs a \"type\" string");
            }
        }
        if (auto ch = n.find("children"); ch != n.end()) {
            if (!ch->is_array())
                fail(pointer + "/children", "\"children\" must be an array of object nodes");
            for (std::size_t i = 0; i < ch->size(); ++i)
                node((*ch)[i], pointer + "/children/" + std::to_string(i));
        }
    }

    // Used only to locate a fault. Both callers make the Checker as a temporary, so it never
    // outlives the template.
    const Template& m_template;
};

// nlohmann's messages start with "[json.exception.parse_error.101] "; the log line reads better
// without it.
std::string plain_message(const char* what) {
    std::string s = what;
    // The text after the first "] " is kept, and a message without the bracketed prefix comes back
    // unchanged.
    if (!s.empty() && s.front() == '[')
        if (auto close = s.find("] "); close != std::string::npos)
            s.erase(0, close + 2);
    return s;
}

// Where the parse of `text` failed with `e`: a syntax error knows its byte; any other failure
// (a number too large for a double) is found by parsing again with a reader that keeps the
// position of the failure and the token that caused it.
std::size_t failure_offset(const std::string& text, const nlohmann::json::exception& e) {
    // The byte count starts at 1 and is unsigned, so 5 becomes offset 4, and 0 is kept as it is
    // because subtracting would wrap.
    if (const auto* syntax = dynamic_cast<const nlohmann::json::parse_error*>(&e))
        return syntax->byte > 0 ? syntax->byte - 1 : 0; // just past the character that broke it
    // Every event but parse_error returns true, which tells the parser to go on, so the second
    // pass runs up to the failure without building a document.
    struct Finder : nlohmann::json::json_sax_t {
        std::size_t at = 0;
        bool null() override { return true; }
        bool boolean(bool) override { return true; }
        bool number_integer(number_integer_t) override { return true; }
        bool number_unsigned(number_unsigned_t) override { return true; }
        bool number_float(number_float_t, const string_t&) override { return true; }
        bool string(string_t&) override { return true; }
        bool binary(binary_t&) override { return true; }
        bool start_object(std::size_t) override { return true; }
        bool key(string_t&) override { return true; }
        bool end_object() override { return true; }
        bool start_array(std::size_t) override { return true; }
        bool end_array() override { return true; }
        // With position 12 and the token 1e999, five characters long, the failure is placed at
        // offset 7, where the number begins.
        bool parse_error(std::size_t position, const std::string& token,
                         const nlohmann::json::exception&) override {
            // The position is just past the token.
            at = position >= token.size() ? position - token.size() : 0;
            return false;
        }
    } finder;
    nlohmann::json::sax_parse(text, &finder);
    // Stays within the text for the line and column lookups; if no failure was reported, the
    // offset is 0.
    return std::min(finder.at, text.size());
}

} // namespace

Template::Template()
    : m_contents(std::make_unique<Contents>()) {}
// Defined here because deleting through the unique_ptr needs Contents to be a complete type.
Template::~Template() = default;

const Template::Contents& Template::contents() const {
    return *m_contents;
}
Template::Contents& Template::contents() {
    return *m_contents;
}

// The same test the Checker branches on, so what was checked as a scene is also reported as one.
bool Template::is_scene() const {
    return m_contents->document.contains("objects");
}
const std::string& Template::source_name() const {
    return m_contents->source_name;
}

std::shared_ptr<Template> Template::from_file(const std::filesystem::path& file) {
    files::ReadFile read = files::read_regular_file(file, max_template_file_bytes);
    using Outcome = files::ReadFile::Outcome;
    if (read.outcome == Outcome::NotRegular)
        throw Error(file.string() + ": cannot be read (it is " + read.why + ", not a file)");
    if (read.outcome == Outcome::TooLarge)
        throw Error(file.string() + ": is " + std::to_string(read.size) +
                    " bytes, larger than a scene or template file may be (" +
                    std::to_string(max_template_file_bytes) + ")");
    // Catches every outcome not named above, so from here on the text has been read.
    if (read.outcome != Outcome::Read)
        throw Error(file.string() + ": cannot be read");
    // Each level of nesting costs the parser and the check below a level of their own.
    if (const auto deep = json_nesting_beyond(read.text, max_template_depth))
        throw Error(file.string() + ":" + std::to_string(line_of_offset(read.text, *deep)) + ":" +
                    std::to_string(column_of_offset(read.text, *deep)) + ": nested deeper than " +
                    std::to_string(max_template_depth) + " levels of arrays and objects");

    auto t = std::make_shared<Template>();
    // The name and text are set before the parse because the handler below computes its position
    // from the text. The text stays afterwards for line_of and line_at.
    t->contents().source_name = file.string();
    t->contents().text = std::move(read.text);
    try {
        t->contents().document = nlohmann::json::parse(t->contents().text);
    } catch (const nlohmann::json::exception& e) {
        // Any kind of failure (a syntax error, a number out of range) names its place.
        const std::size_t at = failure_offset(t->contents().text, e);
        throw Error(file.string() + ":" + std::to_string(line_of_offset(t->contents().text, at)) + ":" +
                    std::to_string(column_of_offset(t->contents().text, at)) +
                    ": does not parse: " + plain_message(e.what()));
    }
    // A failed check throws while t is the only owner, so no caller receives an unchecked
    // template.
    Checker(*t).document(t->contents().document);
    return t;
}

// No text is stored on this route, so line_of gives 0 for any needle that is not empty.
std::shared_ptr<Template> template_from_json(nlohmann::json document, std::string source_name) {
    auto t = std::make_shared<Template>();
    t->contents().document = std::move(document);
    t->contents().source_name = std::move(source_name);
    Checker(*t).document(t->contents().document);
    return t;
}

// Gives the line of the first occurrence, or 0 when there is none.
int Template::line_of(std::string_view needle) const {
    const std::size_t at = m_contents->text.find(needle);
    return at == std::string::npos ? 0 : line_of_offset(m_contents->text, at);
}

int Template::line_at(std::string_view json_pointer) const {
    // Built once, so text replaced after the first lookup would still be answered with the old
    // lines.
    if (!m_contents->lines_found) {
        m_contents->lines = json_value_lines(m_contents->text);
        m_contents->lines_found = true;
    }
    // A pointer into a value that was not recorded (deeper than a scalar) falls back to the
    // nearest recorded parent.
    std::string_view p = json_pointer;
    // /objects/0/rect/pos/1 is tried first, then /objects/0/rect/pos and so on up to the empty
    // pointer, the root. Only when that is missing too is the answer 0.
    while (true) {
        if (auto it = m_contents->lines.find(p); it != m_contents->lines.end())
            return it->second;
        const std::size_t slash = p.rfind('/');
        if (slash == std::string_view::npos)
            return 0;
        p = p.substr(0, slash);
    }
}

std::string Template::where(std::string_view json_pointer) const {
    const int line = line_at(json_pointer);
    return line > 0 ? m_contents->source_name + ":" + std::to_string(line) : m_contents->source_name;
}

} // namespace engine
