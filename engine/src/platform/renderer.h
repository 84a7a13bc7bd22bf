#pragma once
// Drawing for the UI: filled and rounded rectangles, soft shadows, sprites and text, in screen
// pixels (y down), over SDL_Renderer. Everything it draws goes into the current frame; a window
// keeps the frame in a texture of its own, so it can be read back (screen capture) and shown
// again after the window was covered, without drawing it anew.
#include "engine/math.h"
#include "engine/sprite.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class BakedBoxes;
class ShapeCache;
class TextCache;

enum class TextAlignH { Left, Center };
enum class TextAlignV { Top, Middle, Bottom };

struct TextStyle {
    float size_px = 32.0f;     // the largest size to use, in pixels
    float min_size_px = 12.0f; // the text shrinks down to this size until it fits its box
    bool bold = false;
    Color color{40, 40, 40, 255};
    TextAlignH align_h = TextAlignH::Center;
    TextAlignV align_v = TextAlignV::Middle;
};

// Where a text lands and at what size, as text() draws it: the box of its lines on screen and the
// pixel size it was shrunk to (an animation's scale included); `drawn` is false when nothing is.
struct TextExtent {
    Rect rect{};
    float size_px = 0.0f;
    bool drawn = false;
};

class Renderer {
  public:
    // Draws through `renderer` (not owned). With `retained_frame` every frame is drawn into a
    // texture that present() copies to the screen.
    Renderer(SDL_Renderer* renderer, bool retained_frame);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Output size in pixels.
    int width() const;
    int height() const;

    // The font files; a missing file is logged once and its texts are not drawn (a missing
    // bold face falls back to the regular one).
    void set_fonts(const std::filesystem::path& regular, const std::filesystem::path& bold);

    // Starts a frame at the current output size, cleared to `clear`. With `area` (whole pixels)
    // only that part is cleared and drawn: the rest keeps the last frame (see keeps_frame()).
    void begin_frame(Color clear, const Rect* area = nullptr);
    // Whether the last finished frame is still there to draw over in part: a window's retained
    // frame, or the in-memory surface of a headless screen.
    bool keeps_frame() const;
    // Ends the frame (and frees cached textures that have not been used for a while).
    void end_frame();
    // Shows the last finished frame on the screen (a window's back buffer), then presents.
    void present();
    std::uint64_t frames_drawn() const { return m_frame; }
    // How many boxes over their shadows are kept as textures (shadowed_box).
    std::size_t baked_boxes() const;

    // Drawing. Rectangles are snapped to whole pixels the same way everywhere, so neighbouring
    // rectangles meet without gaps.
    void fill(Rect r, Color color);
    void fill_rounded(Rect r, float radius, Color color);
    // A soft shadow of the rounded rectangle r, its edge blurred over `blur` pixels each side.
    // `covered`, when given, is a rounded rectangle of the same radius that the caller paints
    // opaque right after: the shadow leaves out what it would hide.
    void shadow(Rect r, float radius, float blur, Color color, const Rect* covered = nullptr);
    // shadow(shadow_rect, radius, blur, shadow_color, &box) followed by
    // fill_rounded(box, radius, box_color) for an opaque box: the same pixels. On the software
    // renderer a box over a plain background comes from a texture made once (BakedBoxes).
    void shadowed_box(Rect shadow_rect, float radius, float blur, Color shadow_color, Rect box,
                      Color box_color);
    // Says, before it is drawn, that this frame draws that shadowed_box(): one it draws more than
    // once is made into its texture at its first drawing, not its second. For this frame only.
    void expect_shadowed_box(Rect shadow_rect, float radius, float blur, Color shadow_color, Rect box,
                             Color box_color);
    // The sprite stretched over dest with linear filtering, tinted (alpha included).
    void sprite(const Sprite& sprite, Rect dest, Color tint);
    // Makes now the texture that drawing the sprite at its own size (or larger) uses, so that its
    // first drawing copies no pixels. One drawn at less than half its size still makes a
    // smaller level then.
    void prepare(const Sprite& sprite);
    // How many pictures this frame decoded to draw them: pictures given out before they were
    // decoded, or that had let their pixels go.
    std::size_t decoded_this_frame() const { return m_decoded; }
    // Decodes a picture's pixels before it is first drawn; whether it had to.
    bool decode_ahead(const Sprite& sprite);
    // Lets a picture's pixels and textures go while it is far from being seen; it is decoded
    // again when next drawn. A picture that cannot be decoded again keeps them.
    void let_go(const Sprite& sprite);
    // Text wrapped at the box's width and shrunk until it fits its height, rasterised at the
    // style's pixel size. A draw_scale other than 1 (an opening panel's animation) shows the
    // same rasterised text scaled, the box being the scaled box. `tint` multiplies the colour.
    void text(std::string_view text, Rect box, const TextStyle& style, float draw_scale = 1.0f,
              Color tint = {});
    // Where text() draws that text and at what size, from the text laid out but not rasterised
    // (when it is not kept already).
    TextExtent text_extent(std::string_view text, Rect box, const TextStyle& style, float draw_scale = 1.0f);
    // How many rasterised texts are kept (for tests).
    std::size_t kept_texts() const;

    // Clipping: drawing is limited to the intersection of every pushed rectangle.
    void push_clip(Rect r);
    void pop_clip();

    // RGB24 pixels of the last finished frame, rows from the top; the rectangle must lie inside.
    bool read_pixels_rgb24(int x, int y, int w, int h, std::vector<std::uint8_t>& out);

    // Called when a sprite whose texture this renderer made goes away (the texture goes with it).
    // The textures of sprites still alive go when the renderer goes.
    void forget_sprite_texture(Sprite::Backend& backend);

    SDL_Renderer* sdl() const { return m_renderer; }

  private:
    bool clipped_out() const;
    // The clip in whole pixels, as SDL is given it; false when nothing is clipped.
    bool clip_px(SDL_Rect& out) const;
    void apply_clip();
    SDL_Texture* sprite_texture(Sprite::Backend& backend, float w, float h);
    // On the software renderer: the sprite stretched to `out` (the whole pixels of `dest`), to be
    // copied unstretched, where that draws the very pixels SDL's stretched copy would; null where
    // it would not.
    SDL_Texture* stretched_texture(Sprite::Backend& backend, Rect dest, const SDL_Rect& out);
    // On the software renderer: a sprite inside the frame that its clip cuts, drawn with the
    // very pixels SDL's stretched copy cut by the clip has; false where it is left to SDL.
    bool draw_cut(Sprite::Backend& backend, Rect dest, const SDL_Rect& out, Color tint);
    // What this frame has drawn where, for baked boxes: each drawing's pixels (clipped), and
    // the colour when it filled them all with one opaque colour.
    struct Drawn {
        int x0, y0, x1, y1;
        bool plain;
        Color color;
    };
    void drawn(const SDL_Rect& r, bool plain = false, Color color = {});
    void drawn(Rect r); // a picture or a text at fractional pixels
    // The one opaque colour every pixel of r has now, if it has one.
    bool plain_under(const SDL_Rect& r, Color& out) const;

    // The rasterised block of a text and the rectangle text() draws it at; false when there is
    // nothing to draw.
    bool place_text(std::string_view text, Rect box, const TextStyle& style, float draw_scale,
                    SDL_Texture*& texture, Rect& at);

    SDL_Renderer* m_renderer;
    bool m_retained;
    bool m_kept = true;      // the frame stays in its target between frames (false: drawn to a window)
    bool m_software = false; // SDL's software renderer, which stretches a picture on every copy
    SDL_Texture* m_frame_texture = nullptr;
    int m_frame_w = 0, m_frame_h = 0;
    bool m_in_frame = false;
    std::uint64_t m_frame = 0;
    std::unique_ptr<ShapeCache> m_shapes;
    std::unique_ptr<BakedBoxes> m_baked; // software renderer drawing into ARGB8888 only
    Color m_clear{};
    int m_out_w = 0, m_out_h = 0; // this frame's size
    std::vector<Drawn> m_drawn;
    std::unique_ptr<TextCache> m_texts;
    std::vector<Rect> m_clips;
    std::unordered_set<Sprite::Backend*> m_sprites;
    SDL_Texture* m_cut = nullptr; // where draw_cut() stretches a cut picture
    std::size_t m_decoded = 0;    // pictures decoded to be drawn this frame
};

} // namespace engine
