/*
 * Packs sprites into a single texture and draws their pixels in code. Adding a sprite reserves a
 * padded rectangle, queues its painter on the texture and records the texture coordinates, so
 * lookups work before anything is painted. The painter later gets a canvas that shifts its
 * coordinates to that rectangle and clips them there. The ready-made painters describe shapes as
 * signed distances, turn distance into edge coverage and blend layer over layer, so the order of
 * their fills decides what ends up on top.
 */
#include "platform/sprite_atlas.h"

#include <algorithm>
#include <cmath>

namespace mf {

namespace {

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// Replaces the pixel, alpha included. Coordinates count from the canvas's own corner, and those
// outside are dropped, so a shape running over the edge cannot reach a neighbouring sprite.
void SpriteCanvas::Set(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = texture_.PixelAt(x0_ + x, y0_ + y);
    p[0] = ToByte(color.r), p[1] = ToByte(color.g), p[2] = ToByte(color.b), p[3] = ToByte(color.a);
}

Color SpriteCanvas::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    const uint8_t* p = texture_.PixelAt(x0_ + x, y0_ + y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void SpriteCanvas::Blend(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || color.a <= 0) return;
    const Color under = Get(x, y);
    // Colours are stored without alpha multiplied in, so the weighted sum has to be divided by the
    // resulting alpha. Half-opaque over half-opaque gives a = 0.5 + 0.5 * 0.5 = 0.75, and the top
    // colour counts for 0.5 / 0.75, two thirds.
    const float a = color.a + under.a * (1 - color.a);
    if (a <= 0) return;
    const auto mix = [&](float top, float bottom) { return (top * color.a + bottom * under.a * (1 - color.a)) / a; };
    Set(x, y, {mix(color.r, under.r), mix(color.g, under.g), mix(color.b, under.b), a});
}

SpriteAtlas::SpriteAtlas(int atlasSize)
    : texture_(std::make_shared<Texture>(atlasSize, atlasSize, TextureFormat::Rgba8)),
      material_(std::make_shared<Material>("sprites", Shader::kSprite)) {
    material_->texture = texture_;
}

// Fills rows from left to right, each row as tall as its tallest cell, and never returns to an
// earlier row. On success x and y are the first pixel of the sprite itself, past half the padding;
// on failure they are left untouched.
bool SpriteAtlas::Reserve(int width, int height, int& x, int& y) {
    const int w = width + kPadding, h = height + kPadding;
    // Tested before the shelf moves, so a sprite too large for the whole atlas leaves the packing
    // position as it was.
    if (w > texture_->Width() || h > texture_->Height()) return false;
    if (shelfX_ + w > texture_->Width()) {  // next shelf
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > texture_->Height()) return false;
    x = shelfX_ + kPadding / 2;
    y = shelfY_ + kPadding / 2;
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

// Returns the new sprite's id, or -1 for an empty size or when no room is left. Names are not
// checked for duplicates; a lookup by name finds the one added first.
int SpriteAtlas::Add(std::string name, int width, int height, const SpritePainter& paint, Color tint) {
    if (width <= 0 || height <= 0) return -1;
    int x = 0, y = 0;
    if (!Reserve(width, height, x, y)) return -1;
    // The pixels are painted when something first reads the atlas (the renderer's upload), so the
    // icons of a farm nobody looks at are never painted.
    if (paint) {
        // The painter and the rectangle are captured by value because they are used after this
        // call has returned. Whatever the painter itself refers to must live until then.
        texture_->PaintLater([paint, x, y, width, height](Texture& texture) {
            SpriteCanvas canvas(texture, x, y, width, height);
            paint(canvas);
        });
    }

    Sprite sprite;
    // The id is the position in the list, which lookup by id relies on; removing or reordering
    // sprites would break ids already given out.
    sprite.id = static_cast<int>(sprites_.size());
    sprite.name = std::move(name);
    sprite.pixelWidth = width;
    sprite.pixelHeight = height;
    // Sample half a texel inside the region so linear filtering never reaches a neighbour.
    const float tw = static_cast<float>(texture_->Width()), th = static_cast<float>(texture_->Height());
    sprite.uvMin = {(x + 0.5f) / tw, (y + 0.5f) / th};
    // A sprite 64 wide at x = 1 in an atlas of 256 runs from 1.5 / 256 to 64.5 / 256. One pixel
    // wide, both ends fall on that pixel's centre.
    sprite.uvMax = {(x + width - 0.5f) / tw, (y + height - 0.5f) / th};
    sprite.tint = tint;
    sprites_.push_back(std::move(sprite));
    return sprites_.back().id;
}

// The pointer leads into the atlas's own list, so it must not outlive the atlas.
const Sprite* SpriteAtlas::Find(int id) const {
    if (id < 0 || id >= static_cast<int>(sprites_.size())) return nullptr;
    return &sprites_[id];
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
    for (const Sprite& s : sprites_)
        if (s.name == name) return &s;
    return nullptr;
}

void SpriteAtlas::SetSliceBorder(int id, int pixels) {
    if (id < 0 || id >= static_cast<int>(sprites_.size())) return;
    Sprite& sprite = sprites_[id];
    // Keeps at least one pixel between opposite borders: a shorter side of 16 allows 7, a side of
    // 15 also 7, a side of 1 none. Sizes are at least 1, so the upper bound given to clamp is
    // never below zero.
    const int mostKept = (std::min(sprite.pixelWidth, sprite.pixelHeight) - 1) / 2;
    sprite.sliceBorder = std::clamp(pixels, 0, mostKept);
}

int SpriteAtlas::IdOf(std::string_view name) const {
    const Sprite* s = Find(name);
    return s ? s->id : -1;
}

// --- painters --------------------------------------------------------------------------------------

namespace sprite_paint {

namespace {

// Coverage of a pixel by a shape given as a signed distance (negative inside), one pixel of ramp.
float Coverage(float signedDistance) { return std::clamp(0.5f - signedDistance, 0.0f, 1.0f); }

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// Signed distance to a rounded rectangle centred at (cx, cy) with half sizes (hx, hy).
float RoundedRectDistance(float px, float py, float cx, float cy, float hx, float hy, float r) {
    const float qx = std::fabs(px - cx) - (hx - r), qy = std::fabs(py - cy) - (hy - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // The first term measures outside the rectangle shrunk by r, the second inside it. With half
    // sizes 10 and r = 2, a point 13 to the right of the centre gives 5 + 0 - 2 = 3, and the
    // centre gives 0 - 8 - 2 = -10.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

template <class DistanceFn>
void FillShape(SpriteCanvas& c, Color color, DistanceFn distance) {
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            // Distance is taken at the pixel's centre: -0.5 or less paints fully, 0 paints half,
            // 0.5 or more nothing.
            const float cover = Coverage(distance(x + 0.5f, y + 0.5f));
            if (cover > 0) c.Blend(x, y, WithAlpha(color, cover));
        }
}

void FillDisc(SpriteCanvas& c, float cx, float cy, float radius, Color color) {
    FillShape(c, color, [&](float x, float y) { return std::hypot(x - cx, y - cy) - radius; });
}

// The radius is that of the band's middle line: radius 10 and width 2 cover 9 to 11.
void Ring(SpriteCanvas& c, float cx, float cy, float radius, float width, Color color) {
    FillShape(c, color,
              [&](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - radius) - width * 0.5f; });
}

Color Darker(Color c, float by) { return {c.r * (1 - by), c.g * (1 - by), c.b * (1 - by), c.a}; }
Color Lighter(Color c, float by) { return {c.r + (1 - c.r) * by, c.g + (1 - c.g) * by, c.b + (1 - c.b) * by, c.a}; }

}  // namespace

SpritePainter Disc(Color color) {
    return [color](SpriteCanvas& c) {
        // Half a pixel short of the edge leaves room for the soft rim: a canvas of 32 gives 15.5,
        // and the ramp ends at 16.
        const float r = std::min(c.Width(), c.Height()) * 0.5f - 0.5f;
        FillDisc(c, c.Width() * 0.5f, c.Height() * 0.5f, r, color);
    };
}

SpritePainter Coin(Color face, Color rim) {
    return [face, rim](SpriteCanvas& c) {
        const float cx = c.Width() * 0.5f, cy = c.Height() * 0.5f;
        const float r = std::min(c.Width(), c.Height()) * 0.5f - 0.5f;
        FillDisc(c, cx, cy, r, rim);
        FillDisc(c, cx, cy, r * 0.82f, face);
        Ring(c, cx, cy, r * 0.6f, std::max(1.0f, r * 0.08f), Darker(face, 0.12f));
        // A highlight towards the upper left gives the flat disc a little shine.
        FillDisc(c, cx - r * 0.3f, cy - r * 0.3f, r * 0.16f, Lighter(face, 0.6f));
    };
}

SpritePainter Log(Color bark, Color cut) {
    return [bark, cut](SpriteCanvas& c) {
        const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
        const float barHalfHeight = h * 0.3f;
        const float endRadius = barHalfHeight;
        const float cy = h * 0.5f;
        // The bar, rounded at the left; the cut end is a disc on the right.
        FillShape(c, bark, [&](float x, float y) {
            return RoundedRectDistance(x, y, w * 0.45f, cy, w * 0.42f, barHalfHeight, barHalfHeight * 0.6f);
        });
        FillShape(c, Darker(bark, 0.25f), [&](float x, float y) {
            return RoundedRectDistance(x, y, w * 0.42f, cy + barHalfHeight * 0.35f, w * 0.3f, barHalfHeight * 0.08f,
                                       barHalfHeight * 0.08f);
        });
        // Places the disc's right edge one pixel inside the canvas. At 64 by 32 the radius is 9.6
        // and the centre 53.4, so the disc hides the bar's end at about 55.7.
        const float ex = w - endRadius - 1;
        FillDisc(c, ex, cy, endRadius, Darker(bark, 0.15f));
        FillDisc(c, ex, cy, endRadius * 0.8f, cut);
        Ring(c, ex, cy, endRadius * 0.45f, std::max(1.0f, endRadius * 0.1f), Darker(cut, 0.25f));
    };
}

SpritePainter RoundedSquare(Color color, float cornerRadius) {
    return [color, cornerRadius](SpriteCanvas& c) {
        const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
        // The corner radius is a share of the shorter side: 0.25 on 40 by 60 gives 10 pixels.
        const float r = std::clamp(cornerRadius, 0.0f, 0.5f) * std::min(w, h);
        FillShape(c, color, [&](float x, float y) {
            return RoundedRectDistance(x, y, w * 0.5f, h * 0.5f, w * 0.5f - 0.5f, h * 0.5f - 0.5f, r);
        });
    };
}

SpritePainter Block(Color top, Color side) {
    return [top, side](SpriteCanvas& c) {
        // Whole rows, rounded down: a height of 32 gives 10 rows of the top colour. Pixels are set
        // rather than blended, so the boundary stays hard.
        const int split = c.Height() / 3;
        for (int y = 0; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x) c.Set(x, y, y < split ? top : side);
    };
}

SpritePainter HighlightRing(Color color, float widthShare, float innerAlpha) {
    return [color, widthShare, innerAlpha](SpriteCanvas& c) {
        const float cx = c.Width() * 0.5f, cy = c.Height() * 0.5f;
        const float r = std::min(c.Width(), c.Height()) * 0.5f - 0.5f;
        const float width = r * widthShare;
        // The disc reaches the ring's middle line, so its soft edge lies under the ring and no gap
        // shows between them.
        FillDisc(c, cx, cy, r - width * 0.5f, WithAlpha(color, innerAlpha));
        Ring(c, cx, cy, r - width * 0.5f, width, color);
    };
}

// Drawn on a grid 100 units wide and 130 high, scaled to the canvas's width.
SpritePainter PointingHand(Color skin, Color cuff, Color rim) {
    return [skin, cuff, rim](SpriteCanvas& c) {
        const float unit = static_cast<float>(c.Width()) / 100.0f;
        constexpr float kRimWidth = 4;
        const auto finger = [](float x, float y) { return RoundedRectDistance(x, y, 50, 35, 10.5f, 28, 10.5f); };
        const auto fist = [](float x, float y) { return RoundedRectDistance(x, y, 52, 84, 29, 24, 14); };
        const auto knuckle = [](float x, float y, int i) { return std::hypot(x - 77, y - (66 + 16.0f * i)) - 9.5f; };
        const auto thumb = [](float x, float y) { return RoundedRectDistance(x, y, 25, 80, 9.5f, 17, 9.5f); };
        const auto wrist = [](float x, float y) { return RoundedRectDistance(x, y, 52, 116, 25, 9, 3); };
        const auto hand = [&](float x, float y) {
            // The smallest distance joins the shapes into one outline. The wrist stays out because
            // it has its own colour.
            float d = std::min({finger(x, y), fist(x, y), thumb(x, y)});
            for (int i = 0; i < 3; ++i) d = std::min(d, knuckle(x, y, i));
            return d;
        };
        // Distances in grid units, turned into pixels for the one-pixel soft edge.
        const auto inPixels = [unit](auto shape) {
            // With unit 0.5, pixel 25 is grid 50, and a grid distance of 2 becomes 1 pixel.
            // Without scaling back, the edge's softness would vary with the canvas size.
            return [unit, shape](float px, float py) { return shape(px / unit, py / unit) * unit; };
        };
        // Subtracting from a distance grows the shape. This larger silhouette must come first: the
        // skin and cuff then cover all but its outer border.
        FillShape(c, rim, inPixels([&](float x, float y) { return std::min(hand(x, y), wrist(x, y)) - kRimWidth; }));
        FillShape(c, skin, inPixels(hand));
        FillShape(c, cuff, inPixels(wrist));
        // Creases where the finger meets the fist and between the folded fingers.
        FillShape(c, rim, inPixels([&](float x, float y) { return std::max(std::fabs(finger(x, y)) - 1.0f, 60 - y); }));
        for (int i = 0; i < 2; ++i)
            FillShape(c, rim, inPixels([&, i](float x, float y) {
                          // The largest distance keeps only what lies in all three: a line two
                          // units thick along the knuckle's edge, right of 68, and below 69 or 85.
                          // That leaves the lower arcs, where one knuckle meets the next.
                          return std::max({std::fabs(knuckle(x, y, i)) - 1.0f, 68 - x, 69 + 16.0f * i - y});
                      }));
    };
}

}  // namespace sprite_paint

}  // namespace mf
