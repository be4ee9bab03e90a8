#pragma once
// A TrueType font baked into a glyph atlas: a one-channel coverage bitmap the renderer uploads as a
// texture, plus the metrics and atlas regions of every glyph. The printable ASCII range and a few
// extra symbols the game writes are baked; a character outside them falls back to '?'.
//
// The game's font bakes the first time anyone asks for a glyph or the atlas, so a run that never
// lays out text (headless) never rasterises it. The line metrics and kerning need no atlas and are
// there from the start; they are the same numbers before and after the bake.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/texture.h"
#include "platform/vector.h"

namespace mf {

struct Glyph {
    char32_t codepoint = 0;
    // In atlas pixels, y up from the baseline: the bitmap spans offset .. offset + size.
    Vector2 offset;
    Vector2 size;
    float advance = 0;
    // Atlas region; v = 0 at the top row.
    Vector2 uvMin, uvMax;
    bool HasBitmap() const { return size.x > 0 && size.y > 0; }
};

class Font {
public:
    // Bakes `path` at `pixelHeight` pixels per em into an atlas. Null when the file is missing or not
    // a font.
    static std::shared_ptr<Font> Load(const std::string& path, float pixelHeight = 48);
    // From bytes already in memory (the bytes are copied).
    static std::shared_ptr<Font> FromMemory(std::vector<uint8_t> bytes, float pixelHeight = 48);
    // The game's font (the build's font path), read once and shared, its glyphs baked on first use.
    // Null if it cannot be read or is not a font.
    static std::shared_ptr<Font> Default();

    ~Font();

    // The glyph of a code point, or the fallback '?' glyph, never null (a blank glyph if the atlas
    // could not be baked).
    const Glyph& GetGlyph(char32_t codepoint) const;
    bool HasGlyph(char32_t codepoint) const;
    // Extra advance between a pair, in atlas pixels (usually ≤ 0).
    float Kerning(char32_t left, char32_t right) const;

    // Metrics in atlas pixels at the baked size.
    float PixelHeight() const { return pixelHeight_; }
    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }  // negative: below the baseline
    float LineGap() const { return lineGap_; }
    float LineHeight() const { return ascent_ - descent_ + lineGap_; }

    // Null only if the glyphs could not be baked.
    const std::shared_ptr<Texture>& Atlas() const {
        EnsureBaked();
        return atlas_;
    }

private:
    Font() = default;
    // Reads the font's tables and line metrics; the glyphs wait for EnsureBaked.
    static std::shared_ptr<Font> Open(std::vector<uint8_t> bytes, float pixelHeight);
    static std::shared_ptr<Font> ReadFile(const std::string& path, float pixelHeight);
    // Several games may share the default font from their own threads: the bake runs once.
    bool EnsureBaked() const;
    bool Bake();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<uint8_t> bytes_;
    std::vector<Glyph> glyphs_;  // sorted by code point
    std::shared_ptr<Texture> atlas_;
    float pixelHeight_ = 0, scale_ = 0;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    int fallbackIndex_ = 0;
    mutable std::once_flag bakeOnce_;
    mutable bool baked_ = false;
};

}  // namespace mf
