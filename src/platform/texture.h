#pragma once
// A CPU-side image the renderer uploads as a texture: the font's glyph atlas (one channel, coverage)
// and the sprite atlas (four channels). The renderer keys its GPU copy on `Id()` and uploads again
// whenever `Version()` has moved since it last looked.
//
// Painting can wait: a painter handed to PaintLater runs the first time anyone reads or edits the
// pixels, so a run that never draws (headless, tests of the rules) never paints. The pixels
// themselves (cleared to zero) are only made at that first read, too.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace mf {

enum class TextureFormat : uint8_t {
    Alpha8,  // one byte per pixel: coverage, drawn as alpha with the vertex colour
    Rgba8,   // four bytes per pixel, straight (not premultiplied) alpha
};

class Texture {
public:
    Texture(int width, int height, TextureFormat format);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    uint64_t Id() const { return id_; }
    uint64_t Version() const { return version_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    TextureFormat Format() const { return format_; }
    int BytesPerPixel() const { return format_ == TextureFormat::Rgba8 ? 4 : 1; }
    // Rows run top to bottom: v = 0 is the first row.
    const std::vector<uint8_t>& Pixels() const {
        Prepare();
        return pixels_;
    }
    std::vector<uint8_t>& EditPixels() {
        Prepare();
        return pixels_;
    }
    void MarkChanged() { ++version_; }

    using Painter = std::function<void(Texture&)>;
    void PaintLater(Painter painter);
    bool HasPendingPaint() const { return !pending_.empty(); }

    uint8_t* PixelAt(int x, int y) { return &EditPixels()[(static_cast<size_t>(y) * width_ + x) * BytesPerPixel()]; }
    const uint8_t* PixelAt(int x, int y) const {
        return &Pixels()[(static_cast<size_t>(y) * width_ + x) * BytesPerPixel()];
    }

private:
    // Reading the pixels of a texture with painting still owed makes and paints them first; that
    // is a change of representation, not of what the texture is, so it happens behind const.
    void Prepare() const {
        if (!pixelsMade_ || !pending_.empty()) const_cast<Texture*>(this)->MakeAndPaintPixels();
    }
    void MakeAndPaintPixels();

    std::vector<Painter> pending_;
    uint64_t id_;
    uint64_t version_ = 1;
    int width_, height_;
    TextureFormat format_;
    std::vector<uint8_t> pixels_;
    bool pixelsMade_ = false;
};

}  // namespace mf
