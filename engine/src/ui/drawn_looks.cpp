/*
 * Works out what a frame shows by replaying its drawing commands in order, without reading
 * rendered pixels. drawn_looks() walks each object's range of commands for its first filled box
 * and its first visible text, and asks colour_at() what lies beneath and painted_over() what lies
 * on top. Each of these queries rebuilds the clips from the frame's start, since a clip pushed by
 * an earlier object still applies.
 */
#include "ui/drawn_looks.h"

#include "core/colour.h"
#include "core/geometry.h"
#include "platform/renderer.h"
#include "platform/sprite_backend.h"
#include "ui/painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::ui_detail {

namespace {

bool inside_rounded(Rect r, float radius, Vec2 p) {
    if (!r.contains(p))
        return false;
    // The point is clamped into the box inset by the radius, and its distance from there decides.
    // In a 100 by 40 box at the origin with radius 10, (2, 2) clamps to (10, 10), 11.3 away, and
    // is outside; (4, 4) is 8.5 away and inside. The radius is capped at half the shorter side, so
    // the inset box never turns inside out.
    const float k = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    const float cx = std::clamp(p.x, r.x + k, r.x + r.w - k);
    const float cy = std::clamp(p.y, r.y + k, r.y + r.h - k);
    return std::hypot(p.x - cx, p.y - cy) <= k;
}

Color opaque(Color c) {
    c.a = 255;
    return c;
}

// The clips in force as a frame's commands are walked in order.
struct ClipStack {
    // Kept as pushed, not intersected, so that a pop restores the earlier state; a point is
    // visible only if every one contains it.
    std::vector<Rect> rects;

    // The clips in force at command `end`.
    static ClipStack before(const UiFrame& frame, std::size_t end) {
        ClipStack clips;
        for (std::size_t i = 0; i < end; ++i)
            clips.take(frame.commands[i]);
        return clips;
    }
    // Follows a push or pop of a clip; false for any other command.
    bool take(const DrawCommand& c) {
        if (c.kind == DrawCommand::Kind::PushClip)
            rects.push_back(c.rect);
        else if (c.kind == DrawCommand::Kind::PopClip) {
            if (!rects.empty())
                rects.pop_back();
        } else
            return false;
        return true;
    }
    bool hides(Vec2 p) const {
        return std::any_of(rects.begin(), rects.end(), [&](const Rect& r) { return !r.contains(p); });
    }
};

// What the clips pushed before command `end` leave of `r`.
Rect unclipped(const UiFrame& frame, std::size_t end, Rect r) {
    for (const Rect& c : ClipStack::before(frame, end).rects)
        r = intersect(r, c);
    return r;
}

} // namespace

Color over(Color top, Color below) {
    const float a = top.a / 255.0f;
    const auto mix = [a](std::uint8_t t, std::uint8_t b) {
        // White at alpha 128 over black gives 255 * 0.502, rounded to 128.
        return static_cast<std::uint8_t>(std::lround(t * a + b * (1.0f - a)));
    };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 255};
}

double contrast_ratio(Color a, Color b) {
    const double la = relative_luminance(a), lb = relative_luminance(b);
    // The 0.05 keeps the ratio finite against black: white on black is 1.05 / 0.05 = 21, equal
    // colours give 1. Larger over smaller makes the order of the arguments irrelevant.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color colour_at(const UiFrame& frame, std::size_t end, Vec2 p) {
    Color out = opaque(frame.clear);
    ClipStack clips;
    end = std::min(end, frame.commands.size());
    for (std::size_t i = 0; i < end; ++i) {
        const DrawCommand& c = frame.commands[i];
        // take() has to run first: pushes and pops must be followed even while the point is
        // hidden.
        if (clips.take(c) || clips.hides(p))
            continue;
        switch (c.kind) {
        case DrawCommand::Kind::Fill:
            if (c.rect.contains(p))
                out = over(c.color, out);
            break;
        case DrawCommand::Kind::Rounded:
            if (inside_rounded(c.rect, c.radius, p))
                out = over(c.color, out);
            break;
        case DrawCommand::Kind::Shadow: {
            // Solid where its blurred edge has faded in.
            const Rect solid{c.rect.x + c.blur, c.rect.y + c.blur, c.rect.w - 2 * c.blur,
                             c.rect.h - 2 * c.blur};
            if (inside_rounded(solid, c.radius, p))
                out = over(c.color, out);
            break;
        }
        case DrawCommand::Kind::Sprite:
            // The point becomes a fraction of the box, 0 to 1 each way, hence the test for an
            // empty one. A sprite that yields no pixel leaves the colour as it was.
            if (c.sprite && c.rect.w > 0 && c.rect.h > 0 && c.rect.contains(p))
                if (Sprite::Backend* b = c.sprite->backend())
                    if (const std::optional<Color> px =
                            b->pixel((p.x - c.rect.x) / c.rect.w, (p.y - c.rect.y) / c.rect.h))
                        out = over(mul(*px, c.color), out);
            break;
        case DrawCommand::Kind::Text:
        case DrawCommand::Kind::PushClip:
        case DrawCommand::Kind::PopClip:
            break;
        }
    }
    return out;
}

// Whether a command after `from` paints over the point (a panel's backdrop, an overlay).
bool painted_over(const UiFrame& frame, std::size_t from, Vec2 p) {
    // The command at `from` is in neither this replay nor the loop, so it must not be a clip; the
    // caller passes a text.
    ClipStack clips = ClipStack::before(frame, from);
    for (std::size_t i = from + 1; i < frame.commands.size(); ++i) {
        const DrawCommand& c = frame.commands[i];
        // Any alpha above 0 counts as covering, however faint.
        if (clips.take(c) || c.color.a == 0 || c.kind == DrawCommand::Kind::Shadow || clips.hides(p))
            continue;
        // Sprites and texts count by their whole box, see-through parts included.
        if (c.kind == DrawCommand::Kind::Rounded ? inside_rounded(c.rect, c.radius, p) : c.rect.contains(p))
            return true;
    }
    return false;
}

std::unordered_map<const Object*, DrawnLook> drawn_looks(const UiFrame& frame, Renderer& renderer) {
    std::unordered_map<const Object*, DrawnLook> looks;
    for (const DrawnObject& d : frame.owners) {
        DrawnLook look;
        // Holds for an object without visible text; otherwise the sampling below replaces it.
        look.background = colour_at(frame, d.first, {d.rect.x + d.rect.w * 0.5f, d.rect.y + d.rect.h * 0.5f});
        for (std::size_t i = d.first; i < d.end; ++i) {
            const DrawCommand& c = frame.commands[i];
            if (!look.fill && (c.kind == DrawCommand::Kind::Fill || c.kind == DrawCommand::Kind::Rounded))
                look.fill = c.color;
            // The first text with something to see wins; one that is clipped away leaves look.text
            // unset, so a later one can still be taken.
            if (c.kind != DrawCommand::Kind::Text || look.text)
                continue;
            const TextExtent extent = renderer.text_extent(c.text, c.rect, c.style, c.draw_scale);
            // Only what is seen of it: a text scrolled out of its list's viewport shows nothing.
            const Rect seen = unclipped(frame, i, extent.rect);
            if (!extent.drawn || seen.w < 1 || seen.h < 1)
                continue;
            const Color colour = mul(c.style.color, c.color);
            look.text =
                DrawnLook::Text{colour, seen, extent.size_px, c.style.bold,
                                painted_over(frame, i, {seen.x + seen.w * 0.5f, seen.y + seen.h * 0.5f})};
            // Behind the letters: the sampled point the text stands out from least.
            double least = 1e9;
            // Nine points, kept off the edges: a text 200 pixels wide is sampled 20, 100 and 180
            // from its left.
            for (const float fy : {0.2f, 0.5f, 0.8f})
                for (const float fx : {0.1f, 0.5f, 0.9f}) {
                    const Vec2 p{seen.x + seen.w * fx, seen.y + seen.h * fy};
                    // Stops just before the text itself, so a box the object painted earlier
                    // counts as its background.
                    const Color behind = colour_at(frame, i, p);
                    // The text is blended first, as the ratio needs opaque colours; a fading text
                    // thus scores lower.
                    const double ratio = contrast_ratio(over(colour, behind), behind);
                    if (ratio < least) {
                        least = ratio;
                        look.background = behind;
                    }
                }
        }
        // An object listed more than once in the owners keeps the look of its last entry.
        looks[d.object] = look;
    }
    return looks;
}

} // namespace engine::ui_detail
