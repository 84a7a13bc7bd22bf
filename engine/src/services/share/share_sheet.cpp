#include "services/share/share_sheet.h"

#include "engine/app.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/services/share.h"
#include "engine/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "input_state.h"
#include "platform/loaders.h"
#include "platform/platform.h"
#include "platform/web_page.h"
#include "services/overlay_builder.h"

#include <system_error>

namespace engine::share {
namespace {

constexpr const char* root_name = "ShareSheet";
constexpr const char* default_heading = "Share";
// Above every canvas an app or its panels use, so nothing covers the sheet.
constexpr int sheet_sort_order = 900;

constexpr Color backdrop = overlay::palette::with_alpha(overlay::palette::dark, 0xB3);
constexpr Color panel_colour = overlay::palette::white;
constexpr Color preview_colour = overlay::palette::cream;
constexpr Color text_dark = overlay::palette::dark;
constexpr Color white = overlay::palette::white;
constexpr Color copy_colour = overlay::palette::teal;
constexpr Color open_colour = overlay::palette::purple;
constexpr Color close_colour = overlay::palette::orange;
// The sheet's labels shrink no further than this to fit.
constexpr float label_min_size = 14.0f;

using overlay::add_box;
using overlay::add_child;

Text& add_label(Object& object, std::string text, float size, bool bold, Color colour, Text::Align align) {
    return overlay::add_label(object, std::move(text), size, bold, colour, align, label_min_size);
}

void ensure_registered() {
    static const bool registered = [] {
        Registry::instance()
            .add<ShareSheet>("ShareSheet")
            .handler("copy_text", &ShareSheet::copy_text)
            .handler("open_file", &ShareSheet::open_file)
            .handler("close", &ShareSheet::close);
        return true;
    }();
    (void)registered;
}

// A button that calls `handler` on the sheet.
Object& add_button(Object& parent, Object& sheet, std::string name, std::string label, Color colour,
                   const RectTransform& place, const char* handler) {
    return overlay::add_button(parent, std::move(name), std::move(label), colour, place,
                               {sheet.handle(), "ShareSheet", handler, std::nullopt}, 32.0f, label_min_size);
}

} // namespace

Object& ShareSheet::open(const NativeShare& request) {
    ensure_registered();
    // One sheet at a time: a newer request takes the place of the open one.
    if (Object* old = find(root_name))
        if (!old->parent())
            destroy(*old);

    // The backdrop catches every tap meant for what lies below the sheet.
    Object& root = overlay::create_modal(root_name, sheet_sort_order, backdrop);
    auto& sheet = root.add_component<ShareSheet>();
    sheet.m_subject = request.subject();
    sheet.m_text = request.text();
    if (!request.files().empty())
        sheet.m_file = request.files().front();

    // The panel keeps clear of the bottom strip, where a banner may be showing.
    Object& panel =
        add_child(root, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {660, 1040}});
    add_box(panel, panel_colour, 24.0f, 8.0f, true);

    Object& heading = add_child(panel, "TxtShareTitle", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-48, 64}});
    add_label(heading, request.title().empty() ? default_heading : request.title(), 44.0f, true, text_dark,
              Text::Align::MiddleCenter);

    Object& frame = add_child(panel, "Preview", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -96}, {600, 400}});
    add_box(frame, preview_colour, 20.0f, 0.0f, false);
    Object& preview = add_child(frame, "ImgSharePreview", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-24, -24}});
    Image& picture = add_box(preview, white, 0.0f, 0.0f, false);
    picture.preserve_aspect = true;
    // The file was written just now and is overwritten by every share, so it is read afresh
    // from its path rather than through the resource cache.
    if (!sheet.m_file.empty()) {
        if (std::shared_ptr<Sprite> shot = load_sprite_file(sheet.m_file))
            picture.set_sprite(std::move(shot));
    }
    if (!picture.sprite())
        frame.set_active(false);

    Object& subject = add_child(panel, "TxtShareSubject", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -508}, {-48, 76}});
    add_label(subject, sheet.m_subject, 32.0f, true, text_dark, Text::Align::MiddleCenter);
    Object& text = add_child(panel, "TxtShareText", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -592}, {-48, 204}});
    add_label(text, sheet.m_text, 24.0f, false, text_dark, Text::Align::UpperCenter);

    add_button(panel, root, "BtnCopyShare", "Copy text", copy_colour,
               {{0.5f, 0}, {0.5f, 0}, {1, 0}, {-8, 136}, {292, 96}}, "copy_text");
    // A page has no picture viewer to hand the file to: there the button saves it as a download.
    Object& open_button = add_button(
        panel, root, "BtnOpenShare", platform::page::in_browser() ? "Save picture" : "Open picture",
        open_colour, {{0.5f, 0}, {0.5f, 0}, {0, 0}, {8, 136}, {292, 96}}, "open_file");
    if (sheet.m_file.empty())
        open_button.set_active(false);
    add_button(panel, root, "BtnCloseShare", "Close", close_colour,
               {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 24}, {600, 96}}, "close");
    return root;
}

namespace {

// What the copy button says once the clipboard has settled.
void set_copy_label(const ObjectHandle& sheet, const char* text) {
    if (Object* s = sheet.get())
        if (Object* label = s->find_path("Panel/BtnCopyShare/Label"))
            if (auto* t = label->get_component<Text>())
                t->set_text(text);
}

// A page's browser may refuse the clipboard (no permission, the page not in focus): the
// button says so rather than nothing.
constexpr const char* copy_refused_text = "Could not copy";

} // namespace

void ShareSheet::copy_text() {
    platform::Platform* p = platform::Platform::current();
    const ObjectHandle sheet = object().handle();
    // Shown on the button itself, once the clipboard has taken the text (in a page that is
    // when the browser has accepted the write, after this returns; the sheet may be gone).
    const bool started = p && p->set_clipboard(clipboard_text(m_subject, m_text), [sheet](bool copied) {
        if (copied)
            set_copy_label(sheet, "Copied!");
        else
            set_copy_label(sheet, copy_refused_text);
    });
    if (!started) {
        log::write("share sheet: the text could not be copied to the clipboard");
        if (platform::page::in_browser())
            set_copy_label(sheet, copy_refused_text);
    }
}

void ShareSheet::open_file() {
    std::error_code ec;
    if (m_file.empty() || !std::filesystem::is_regular_file(m_file, ec)) {
        log::write("share sheet: the picture " + m_file.string() + " is gone");
        return;
    }
    app::open_url(file_url(std::filesystem::absolute(m_file, ec)));
}

void ShareSheet::close() {
    destroy(object());
}

void ShareSheet::update() {
    if (input::detail::overlay_back_key_down())
        close();
}

} // namespace engine::share
