#pragma once
// Rich text laid out into quads: glyph quads with atlas uvs, and sprite quads for the inline
// "<sprite=N>" tags. Shared by the text in the world (TextLabel) and the HUD.
//
// Markup understood:
//   <sprite=N>           sprite N of the sprite set, as tall as the font's capitals plus a little
//   <color=#RRGGBB> or <color=#RRGGBBAA> ... </color>   text colour (nests)
//   \n                   line break
// Anything else, including a malformed tag, is shown as the characters it is written with.
//
// Units: the result is in layout units where one em is `fontSize`; x grows right, y grows up (or
// down with `yDown`, for screen-space HUD text). The anchor point (0, 0) sits where the alignment
// puts it: e.g. Center/Middle puts the block's centre at the origin.
#include <string_view>
#include <vector>

#include "platform/mesh.h"
#include "platform/vector.h"

namespace mf {

class Font;
class SpriteAtlas;

enum class TextAlign : uint8_t { Left, Center, Right };
enum class TextVerticalAlign : uint8_t { Top, Middle, Bottom, Baseline };

struct TextStyle {
    float fontSize = 1;
    Color color = Color::White();
    TextAlign align = TextAlign::Center;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    float lineSpacing = 1;       // × the font's line height
    float characterSpacing = 0;  // extra em fraction between characters
    float maxWidth = 0;          // > 0 wraps at spaces to stay within it (a lone long word still overflows)
    float fitWidth = 0;          // > 0 shrinks a wider block as a whole, about its anchor, to this width
    bool yDown = false;
};

struct TextGlyphQuad {
    Vector2 min, max;  // min is the lower-left corner (upper-left with yDown)
    Vector2 uvMin, uvMax;
    Color color;
    char32_t codepoint = 0;
    int line = 0;
};

struct TextSpriteQuad {
    Vector2 min, max;
    int spriteId = -1;
    Color color;
    int line = 0;
};

struct TextLayout {
    std::vector<TextGlyphQuad> glyphs;
    std::vector<TextSpriteQuad> sprites;
    // The box around every line: each line as wide as its content (trailing blanks left out) and as
    // tall as the font's ascent and descent.
    Vector2 min, max;
    int lineCount = 0;
    std::vector<float> lineWidths;
    bool yDown = false;

    Vector2 Size() const { return max - min; }
    void Clear() {
        glyphs.clear();
        sprites.clear();
        lineWidths.clear();
        min = max = {};
        lineCount = 0;
        yDown = false;
    }
};

// Lays `text` out into `out` (cleared first; its storage is reused, so laying out a text of the same
// or smaller size again does not allocate). Blank characters produce no quad but take their advance.
// `sprites` gives inline sprites their aspect ratio (square without it). An inline sprite is as tall
// as the font's ascent and dips slightly below the baseline, as inline icons usually do.
void LayoutText(std::string_view text, const Font& font, const TextStyle& style, TextLayout& out,
                const SpriteAtlas* sprites = nullptr);

// The text as written, without markup: "<sprite=0> 5" gives "\uFFFC 5" (one object-replacement
// character per sprite). Handy for tests and for measuring.
std::u32string StripTextMarkup(std::string_view text);
// Whether laying the text out would place at least one inline sprite, without laying it out.
bool HoldsInlineSprite(std::string_view text);

// Glyph quads into a mesh in the x-y plane facing -z (normals -z), vertex colours from the quads.
// Reuses the mesh's storage. A yDown layout gives a screen-space mesh (y growing down) whose uvs
// still show the glyphs upright on such a screen.
void BuildGlyphMesh(const TextLayout& layout, Mesh& mesh);
// Sprite quads into a mesh, uvs from `sprites` and colours × each sprite's tint. Unknown sprite ids
// are left out.
void BuildSpriteMesh(const TextLayout& layout, const SpriteAtlas& sprites, Mesh& mesh);

}  // namespace mf
