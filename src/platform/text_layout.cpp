/*
 * Turns rich text into positioned quads, then turns those quads into meshes. LayoutText works in
 * passes over one TextLayout: LineBuilder reads tokens and places quads left-aligned, AlignLines
 * moves them around the origin, ShrinkToFit scales them about that origin, and FlipToScreen
 * mirrors y if asked. Each pass relies on the one before, so their order matters. NextToken is the
 * single parser behind layout, StripTextMarkup and HoldsInlineSprite, which keeps the three
 * agreeing on what counts as a tag. BuildGlyphMesh and BuildSpriteMesh read a finished layout and
 * rebuild the mesh they are given.
 */
#include "platform/text_layout.h"

#include <algorithm>
#include <array>

#include "platform/sprite_atlas.h"
#include "platform/text_font.h"

namespace mf {

namespace {

// Stands for one inline sprite in the output of StripTextMarkup, so a sprite still occupies one
// position in the plain text.
constexpr char32_t kObjectReplacement = 0xFFFC;
constexpr char32_t kReplacement = 0xFFFD;
// How far an inline sprite dips below the baseline, as a share of its height.
constexpr float kSpriteDip = 0.12f;
// Space left between an inline sprite and a character written right after it, in em: enough that a
// coin never touches the number beside it, even a digit with little side bearing ("4", "0").
constexpr float kSpriteGap = 0.16f;

// Decodes one UTF-8 sequence at `pos`; malformed bytes decode as U+FFFD, one byte at a time.
char32_t DecodeUtf8(std::string_view s, size_t& pos) {
    // The cast matters where char is signed: bytes of 0x80 and up would turn negative and fail the
    // lead-byte comparisons.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07;
    } else {
        // A continuation byte with no lead, or a lead of 0xF8 and above, lands here.
        ++pos;
        return kReplacement;
    }
    // pos + extra is the index of the last byte the sequence needs, so a sequence cut off by the
    // end of the text is rejected before anything past the end is read.
    if (pos + extra >= s.size()) {
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i <= extra; ++i) {
        // Only the lead is skipped. The byte that broke the sequence is read again as a lead of
        // its own, so a plain letter after a broken sequence survives.
        if ((byte(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        // Each continuation byte adds six bits. For C3 A9 the lead leaves 3, and (3 << 6) | 0x29
        // gives 0xE9, "é".
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    pos += extra + 1;
    return cp;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes six digits, or eight with alpha last; "FF8000" gives 255, 128, 0 and the preset alpha 255.
// The even length checked first is what makes reading hex[i + 1] valid. `out` is written only on
// success.
bool ParseHexColor(std::string_view hex, Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    int bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[i / 2] = hi * 16 + lo;
    }
    out = {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
    return true;
}

bool ParseSpriteIndex(std::string_view digits, int& out) {
    // Six digits keep the value at 999999 or less, so the sum below cannot overflow an int. An
    // empty number is refused, which leaves "<sprite=>" as ordinary text.
    if (digits.empty() || digits.size() > 6) return false;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

// One unit of rich text: a character, an inline sprite, or a colour change.
struct Token {
    // The kind decides which field counts: codepoint for Character, spriteId for Sprite, color for
    // PushColor, none for PopColor.
    enum Kind { Character, Sprite, PushColor, PopColor } kind = Character;
    char32_t codepoint = 0;
    int spriteId = -1;
    Color color;
};

// Reads the token at `pos` and moves past it. A '<' that does not start a known, well-formed tag is
// an ordinary character.
Token NextToken(std::string_view text, size_t& pos) {
    // Needs pos < text.size(). Every path moves pos forward by at least one byte, which is what
    // ends the callers' loops.
    Token t;
    if (text[pos] == '<') {
        const size_t close = text.find('>', pos + 1);
        if (close != std::string_view::npos) {
            const std::string_view body = text.substr(pos + 1, close - pos - 1);
            constexpr std::string_view kSprite = "sprite=";
            constexpr std::string_view kColor = "color=#";
            if (body.starts_with(kSprite) && ParseSpriteIndex(body.substr(kSprite.size()), t.spriteId)) {
                t.kind = Token::Sprite;
                pos = close + 1;
                return t;
            }
            if (body.starts_with(kColor) && ParseHexColor(body.substr(kColor.size()), t.color)) {
                t.kind = Token::PushColor;
                pos = close + 1;
                return t;
            }
            if (body == "/color") {
                t.kind = Token::PopColor;
                pos = close + 1;
                return t;
            }
        }
    }
    // For an unknown tag only the '<' is consumed here; the rest comes back as characters on later
    // calls. In "a < b <sprite=1>" the first '<' is therefore plain text and the sprite is still
    // found.
    t.codepoint = DecodeUtf8(text, pos);
    return t;
}

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == 0xA0; }

// Builds the lines left-aligned on baselines 0, -lineHeight, ...; AlignLines moves them into place.
class LineBuilder {
public:
    // scale_ turns atlas pixels into layout units: a font baked at 48 and shown at size 24 gives
    // 0.5, so a 30-pixel advance becomes 15. PixelHeight must not be zero. The font, style and
    // layout are held by reference and must outlive the builder.
    LineBuilder(const Font& font, const TextStyle& style, TextLayout& out, const SpriteAtlas* sprites)
        : font_(font), style_(style), out_(out), sprites_(sprites), scale_(style.fontSize / font.PixelHeight()) {
        colorStack_[0] = style.color;
    }

    void Run(std::string_view text) {
        for (size_t pos = 0; pos < text.size();) {
            const Token t = NextToken(text, pos);
            switch (t.kind) {
                case Token::PushColor:
                    // Slot 0 holds the style's colour, which leaves room for seven nested tags; a
                    // push beyond that is ignored instead of writing past the array.
                    if (colorDepth_ + 1 < static_cast<int>(colorStack_.size())) colorStack_[++colorDepth_] = t.color;
                    break;
                case Token::PopColor:
                    // Slot 0 is never popped, so a stray "</color>" leaves the style's colour in
                    // force.
                    if (colorDepth_ > 0) --colorDepth_;
                    break;
                case Token::Sprite:
                    PlaceSprite(t.spriteId);
                    break;
                case Token::Character:
                    PlaceCharacter(t.codepoint);
                    break;
            }
        }
        // Closes the last line, which no newline ends. Even empty text thus gets one line, of
        // width 0, and AlignLines can count on at least one.
        EndLine();
    }

private:
    float Baseline() const { return -line_ * LineHeight(); }
    float LineHeight() const { return font_.LineHeight() * scale_ * style_.lineSpacing; }
    Color CurrentColor() const { return colorStack_[colorDepth_]; }

    void PlaceCharacter(char32_t cp) {
        if (cp == U'\r') return;
        if (cp == U'\n') {
            afterSprite_ = false;
            // The width must be recorded before line_ moves on, since EndLineAt writes to the
            // current line.
            EndLine();
            ++line_;
            penX_ = 0;
            previous_ = 0;
            wordStartX_ = 0, wordGlyph_ = out_.glyphs.size(), wordSprite_ = out_.sprites.size();
            return;
        }
        const Glyph& g = font_.GetGlyph(cp);
        // Zero in previous_ means there is no left neighbour to kern with: at the start, after a
        // newline or after a sprite.
        if (previous_) penX_ += font_.Kerning(previous_, cp) * scale_;
        previous_ = cp;
        // A blank after a sprite is margin enough; only ink that would touch it is pushed away.
        if (afterSprite_ && !IsBlank(cp)) penX_ += kSpriteGap * style_.fontSize;
        afterSprite_ = false;
        if (IsBlank(cp)) {
            // Blanks move the pen but leave contentRight_ alone, so trailing blanks do not count
            // in a line's width and do not pull centred or right-aligned text off its place.
            lastWordEnd_ = contentRight_;
            penX_ += g.advance * scale_ + Spacing();
            // The next word starts after this blank.
            wordStartX_ = penX_, wordGlyph_ = out_.glyphs.size(), wordSprite_ = out_.sprites.size();
            return;
        }
        // Has to come before the quad is built: a wrap changes penX_ and line_, and the quad's
        // position and Baseline() are computed from both.
        WrapIfNeeded(penX_ + (g.offset.x + g.size.x) * scale_);
        if (g.HasBitmap()) {
            TextGlyphQuad q;
            q.min = {penX_ + g.offset.x * scale_, Baseline() + g.offset.y * scale_};
            q.max = q.min + g.size * scale_;
            q.uvMin = g.uvMin;
            q.uvMax = g.uvMax;
            q.color = CurrentColor();
            q.codepoint = cp;
            q.line = line_;
            out_.glyphs.push_back(q);
        }
        // Spacing is added after each character, the last one too, so it is part of the line's
        // width.
        penX_ += g.advance * scale_ + Spacing();
        contentRight_ = penX_;
    }

    void PlaceSprite(int id) {
        const float height = font_.Ascent() * scale_;
        // An unknown id, or no atlas at all, still gets a square quad. The text keeps its room,
        // and the layout still reports that it holds a sprite.
        const Sprite* sprite = sprites_ ? sprites_->Find(id) : nullptr;
        const float width = height * (sprite ? sprite->AspectRatio() : 1.0f);
        previous_ = 0;
        if (afterSprite_) penX_ += kSpriteGap * style_.fontSize;
        // A sprite is not a blank, so it belongs to the word around it: in "<sprite=0>40" the icon
        // and the number move to the next line together.
        WrapIfNeeded(penX_ + width);
        TextSpriteQuad q;
        // With a scaled ascent of 10 the sprite spans -1.2 to 8.8 around the baseline.
        q.min = {penX_, Baseline() - height * kSpriteDip};
        q.max = q.min + Vector2(width, height);
        q.spriteId = id;
        q.color = CurrentColor();
        q.line = line_;
        out_.sprites.push_back(q);
        penX_ += width + Spacing();
        afterSprite_ = true;
        contentRight_ = q.max.x;
    }

    float Spacing() const { return style_.characterSpacing * style_.fontSize; }

    // Moves the word being placed onto a new line when it would cross the wrap width, unless it is
    // the line's first word (a word longer than the width stays and overflows).
    void WrapIfNeeded(float right) {
        // A maxWidth of zero or less turns wrapping off.
        if (style_.maxWidth <= 0 || right <= style_.maxWidth || wordStartX_ <= 0) return;
        // The line being left ends at its last blank, since the current word is moving away. With
        // maxWidth 10, a word ending at 6 and the next starting at 7, a glyph reaching 11 closes
        // the line at width 6; the shift of -7 then puts that glyph's right edge at 4.
        EndLineAt(lastWordEnd_);
        ++line_;
        const float shiftX = -wordStartX_, shiftY = -LineHeight();
        // Glyphs and sprites from the word's start indices onward are the part already placed.
        // line_ has been raised by now, so Shift also stamps them with the new line, which
        // AlignLines later uses to pick their width.
        for (size_t i = wordGlyph_; i < out_.glyphs.size(); ++i) Shift(out_.glyphs[i], shiftX, shiftY);
        for (size_t i = wordSprite_; i < out_.sprites.size(); ++i) Shift(out_.sprites[i], shiftX, shiftY);
        penX_ += shiftX;
        contentRight_ = std::max(0.0f, contentRight_ + shiftX);
        wordStartX_ = 0;
    }

    template <class Quad>
    void Shift(Quad& q, float dx, float dy) {
        q.min += Vector2(dx, dy);
        q.max += Vector2(dx, dy);
        q.line = line_;
    }

    void EndLine() { EndLineAt(contentRight_); }
    void EndLineAt(float width) {
        if (static_cast<int>(out_.lineWidths.size()) <= line_) out_.lineWidths.resize(line_ + 1, 0);
        out_.lineWidths[line_] = width;
        contentRight_ = 0;
        lastWordEnd_ = 0;
    }

    const Font& font_;
    const TextStyle& style_;
    TextLayout& out_;
    const SpriteAtlas* sprites_;
    float scale_;
    std::array<Color, 8> colorStack_{};
    int colorDepth_ = 0;
    int line_ = 0;
    float penX_ = 0;
    float contentRight_ = 0;  // right edge of what is drawn on the line so far
    float lastWordEnd_ = 0;   // contentRight_ as it was at the line's last blank
    float wordStartX_ = 0;
    size_t wordGlyph_ = 0, wordSprite_ = 0;
    char32_t previous_ = 0;
    bool afterSprite_ = false;  // the last thing placed on the line was a sprite
};

}  // namespace

namespace {

void AlignLines(const Font& font, const TextStyle& style, TextLayout& out) {
    const float scale = style.fontSize / font.PixelHeight();
    const float lineHeight = font.LineHeight() * scale * style.lineSpacing;
    const float ascent = font.Ascent() * scale, descent = font.Descent() * scale;
    out.lineCount = static_cast<int>(out.lineWidths.size());
    const float top = ascent;
    // Descent is negative, so adding it reaches below the last baseline.
    const float bottom = -(out.lineCount - 1) * lineHeight + descent;

    float dy = 0;
    switch (style.verticalAlign) {
        case TextVerticalAlign::Top:
            dy = -top;
            break;
        case TextVerticalAlign::Middle:
            // Centres the whole block, from first ascent to last descent. One line with ascent 0.8
            // and descent -0.2 moves by -0.3 and spans -0.5 to 0.5.
            dy = -(top + bottom) * 0.5f;
            break;
        case TextVerticalAlign::Bottom:
            dy = -bottom;
            break;
        case TextVerticalAlign::Baseline:
            dy = 0;
            break;
    }
    // Each line moves by its own width: centred lines of width 4 and 2 start at -2 and -1, and the
    // bounds below become -2 to 2.
    const auto lineShift = [&](int line) {
        const float width = out.lineWidths[line];
        switch (style.align) {
            case TextAlign::Left:
                return 0.0f;
            case TextAlign::Center:
                return -width * 0.5f;
            case TextAlign::Right:
                return -width;
        }
        return 0.0f;
    };
    const auto move = [&](auto& q) {
        const Vector2 d(lineShift(q.line), dy);
        q.min += d;
        q.max += d;
    };
    for (TextGlyphQuad& q : out.glyphs) move(q);
    for (TextSpriteQuad& q : out.sprites) move(q);

    float left = 0, right = 0;
    for (int line = 0; line < out.lineCount; ++line) {
        const float start = lineShift(line);
        left = line == 0 ? start : std::min(left, start);
        right = line == 0 ? start + out.lineWidths[line] : std::max(right, start + out.lineWidths[line]);
    }
    out.min = {left, bottom + dy};
    out.max = {right, top + dy};
}

// A price that must stay inside its frame gets smaller rather than spill over it.
void ShrinkToFit(const TextStyle& style, TextLayout& out) {
    const float width = out.max.x - out.min.x;
    if (style.fitWidth <= 0 || width <= style.fitWidth) return;
    // Both axes shrink by the same factor about the origin, so the text keeps its proportions and
    // its anchor. A width of 4 with fitWidth 2 halves everything.
    const float scale = style.fitWidth / width;
    const auto shrink = [scale](auto& q) {
        q.min *= scale;
        q.max *= scale;
    };
    for (TextGlyphQuad& q : out.glyphs) shrink(q);
    for (TextSpriteQuad& q : out.sprites) shrink(q);
    shrink(out);
    for (float& line : out.lineWidths) line *= scale;
}

void FlipToScreen(TextLayout& out) {
    const auto flip = [](auto& q) {
        const float minY = q.min.y;
        // Negating y swaps the two edges, so they trade places to keep min.y below max.y: -0.2 to
        // 0.8 becomes -0.8 to 0.2.
        q.min.y = -q.max.y;
        q.max.y = -minY;
    };
    for (TextGlyphQuad& q : out.glyphs) flip(q);
    for (TextSpriteQuad& q : out.sprites) flip(q);
    flip(out);
    out.yDown = true;
}

}  // namespace

void LayoutText(std::string_view text, const Font& font, const TextStyle& style, TextLayout& out,
                const SpriteAtlas* sprites) {
    // The builder appends and uses the current glyph and sprite counts as word starts, so a reused
    // layout must be emptied first.
    out.Clear();
    LineBuilder(font, style, out, sprites).Run(text);
    AlignLines(font, style, out);
    ShrinkToFit(style, out);
    if (style.yDown) FlipToScreen(out);
}

std::u32string StripTextMarkup(std::string_view text) {
    std::u32string plain;
    for (size_t pos = 0; pos < text.size();) {
        const Token t = NextToken(text, pos);
        if (t.kind == Token::Character) plain.push_back(t.codepoint);
        if (t.kind == Token::Sprite) plain.push_back(kObjectReplacement);
    }
    return plain;
}

bool HoldsInlineSprite(std::string_view text) {
    // The search resumes where NextToken stopped, past a whole tag or just past a plain '<'.
    for (size_t pos = text.find('<'); pos != std::string_view::npos; pos = text.find('<', pos))
        if (NextToken(text, pos).kind == Token::Sprite) return true;
    return false;
}

namespace {

// Lower-left, upper-left, upper-right, lower-right in the layout's own y; see mesh.h for winding.
void AppendQuad(Mesh& mesh, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color, bool yDown) {
    const Vector3 normal = Vector3::Back();
    // v = uvMin.y is the glyph's top row: at max.y going up, at min.y on a y-down screen.
    const float vLow = yDown ? uvMin.y : uvMax.y, vHigh = yDown ? uvMax.y : uvMin.y;
    // Only the first index is kept; the quad relies on the next three vertices following it
    // directly.
    const uint32_t a = mesh.AddVertex({min.x, min.y, 0}, normal, color, {uvMin.x, vLow});
    mesh.AddVertex({min.x, max.y, 0}, normal, color, {uvMin.x, vHigh});
    mesh.AddVertex({max.x, max.y, 0}, normal, color, {uvMax.x, vHigh});
    mesh.AddVertex({max.x, min.y, 0}, normal, color, {uvMax.x, vLow});
    mesh.AddQuad(a, a + 1, a + 2, a + 3);
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void BuildGlyphMesh(const TextLayout& layout, Mesh& mesh) {
    mesh.Clear();
    // Four corners and two triangles of three indices per quad.
    mesh.Reserve(layout.glyphs.size() * 4, layout.glyphs.size() * 6);
    for (const TextGlyphQuad& q : layout.glyphs)
        AppendQuad(mesh, q.min, q.max, q.uvMin, q.uvMax, q.color, layout.yDown);
}

void BuildSpriteMesh(const TextLayout& layout, const SpriteAtlas& sprites, Mesh& mesh) {
    mesh.Clear();
    mesh.Reserve(layout.sprites.size() * 4, layout.sprites.size() * 6);
    for (const TextSpriteQuad& q : layout.sprites) {
        const Sprite* sprite = sprites.Find(q.spriteId);
        // The layout left room for this sprite, but there is no atlas region to draw, so the gap
        // stays empty.
        if (!sprite) continue;
        AppendQuad(mesh, q.min, q.max, sprite->uvMin, sprite->uvMax, Multiply(q.color, sprite->tint), layout.yDown);
    }
}

}  // namespace mf
