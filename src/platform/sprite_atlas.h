#pragma once
// A sprite set: small images packed into one RGBA texture, each reached by a number (the order it
// was added in) or a name. Inline text sprites ("<sprite=0>") and sprite renderers refer to them.
// The farm fills a set at start; icons are painted in code (a coin is a yellow disc, a log a brown
// rounded bar) so nothing is loaded from disk.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/material.h"
#include "platform/texture.h"
#include "platform/vector.h"

namespace mf {

struct Sprite {
    int id = -1;
    std::string name;
    int pixelWidth = 0, pixelHeight = 0;
    // Region of the atlas texture; v = 0 at the top row.
    Vector2 uvMin, uvMax;
    // Multiplied into the vertex colour wherever the sprite is drawn.
    Color tint = Color::White();
    // Pixels along each edge that a sliced HUD image keeps at their own size (its corners), so a
    // rounded panel stays round and sharp however far its middle is stretched. 0: not sliceable.
    int sliceBorder = 0;
    float AspectRatio() const { return pixelHeight > 0 ? float(pixelWidth) / float(pixelHeight) : 1.0f; }
};

// Paints one sprite: called with a view of its pixels. Coordinates run 0..width-1, 0..height-1,
// y = 0 at the top.
class SpriteCanvas {
public:
    SpriteCanvas(Texture& texture, int x0, int y0, int width, int height)
        : texture_(texture), x0_(x0), y0_(y0), width_(width), height_(height) {}
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Alpha-blends `color` over the pixel; out-of-range pixels are ignored.
    void Blend(int x, int y, Color color);
    void Set(int x, int y, Color color);
    Color Get(int x, int y) const;

private:
    Texture& texture_;
    int x0_, y0_, width_, height_;
};
using SpritePainter = std::function<void(SpriteCanvas&)>;

class SpriteAtlas {
public:
    explicit SpriteAtlas(int atlasSize = 512);

    // Packs a width × height sprite and paints it. Returns its id, or −1 when the atlas is full or
    // the size is not positive.
    int Add(std::string name, int width, int height, const SpritePainter& paint, Color tint = Color::White());
    const Sprite* Find(int id) const;
    const Sprite* Find(std::string_view name) const;
    int IdOf(std::string_view name) const;  // −1 when absent
    // Marks how many pixels along each edge of sprite `id` a sliced image keeps; kept below half the
    // sprite's smaller side, so a strip of its middle is always left to stretch.
    void SetSliceBorder(int id, int pixels);
    size_t Count() const { return sprites_.size(); }

    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    // The material that draws this set: "Sprite" shader with the atlas texture.
    const MaterialRef& GetMaterial() const { return material_; }

private:
    bool Reserve(int width, int height, int& x, int& y);

    std::shared_ptr<Texture> texture_;
    MaterialRef material_;
    std::vector<Sprite> sprites_;
    // Shelf packing: sprites fill rows left to right; a row is as tall as its tallest sprite.
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    static constexpr int kPadding = 2;
};

// Painters for the farm's icons. Each fills its canvas with soft (anti-aliased) edges.
namespace sprite_paint {
// A coin: filled disc with a darker rim and a lighter inner ring.
SpritePainter Coin(Color face = Color::Hex(0xFFD23F), Color rim = Color::Hex(0xE09A1A));
// A log lying on its side: a rounded bar with an end showing its rings.
SpritePainter Log(Color bark = Color::Hex(0x8B5A2B), Color cut = Color::Hex(0xE8C07D));
// A filled disc.
SpritePainter Disc(Color color);
// A rounded square, `cornerRadius` in 0..0.5 of the side.
SpritePainter RoundedSquare(Color color, float cornerRadius = 0.2f);
// A solid square (a blocky "tile" icon).
SpritePainter Block(Color top, Color side);
// A ring along the edge of a disc (`widthShare` of the radius wide) over the disc filled faintly with
// `innerAlpha`: drawn, it rings a highlight; as a mask, its whole disc is the window.
SpritePainter HighlightRing(Color color, float widthShare, float innerAlpha);
// A hand pointing up with its index finger, the fingertip at the middle of the top edge, 1.3 times
// as high as wide: a fist with a thumb and a cuff at the wrist, outlined in `rim`.
SpritePainter PointingHand(Color skin, Color cuff, Color rim);
}  // namespace sprite_paint

}  // namespace mf
