/*
 * Follows text from markup to mesh: the font bakes glyphs into an atlas, LayoutText turns a string
 * into glyph and sprite quads around an anchor, and the two mesh builders turn those quads into
 * vertices with atlas coordinates. Most expectations are relations, such as one width being three
 * times another or two edges adding up to zero, so they do not depend on the exact measures of the
 * font. The last test takes the sprite atlas by itself.
 */
#include "platform/text_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/sprite_atlas.h"
#include "platform/text_font.h"

namespace mf {
namespace {

// Sprite ids follow the order of the Add calls, so the coin is 0 and the log is 1, and the tags in
// the test texts count on that. One is square and the other twice as wide as tall, which lets a
// test tell their quads apart.
class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::Default();
        ASSERT_NE(font, nullptr) << "the game's font could not be read";
        sprites = std::make_shared<SpriteAtlas>(128);
        coin = sprites->Add("coin", 32, 32, sprite_paint::Coin());
        log = sprites->Add("wood", 64, 32, sprite_paint::Log());
    }

    // Lays out with the fixture's font and atlas. The default style has font size 1, so positions
    // and widths come out in units of the font size.
    TextLayout Lay(std::string_view text, TextStyle style = {}) {
        TextLayout out;
        LayoutText(text, *font, style, out, sprites.get());
        return out;
    }

    std::shared_ptr<Font> font;
    std::shared_ptr<SpriteAtlas> sprites;
    // Add answers -1 when it refuses a sprite, so -1 means there is none.
    int coin = -1, log = -1;
};

TEST_F(TextLayoutTest, FontBakesCoverageForPrintableGlyphsAndFallsBackForTheRest) {
    const auto& atlas = *font->Atlas();
    EXPECT_EQ(atlas.Format(), TextureFormat::Alpha8);
    const Glyph& a = font->GetGlyph(U'A');
    ASSERT_TRUE(a.HasBitmap());
    EXPECT_GT(a.advance, 0);
    // The middle of the 'A' region has some ink.
    int ink = 0;
    // Uvs are fractions of the atlas, so multiplying by its size gives pixels: 0.25 across an
    // atlas 512 wide would be column 128. Alpha8 has one byte per pixel, which is why reading a
    // single byte gives the full coverage value.
    for (int y = int(a.uvMin.y * atlas.Height()); y < int(a.uvMax.y * atlas.Height()); ++y)
        for (int x = int(a.uvMin.x * atlas.Width()); x < int(a.uvMax.x * atlas.Width()); ++x)
            ink += *atlas.PixelAt(x, y) > 128;
    EXPECT_GT(ink, 20);
    // A blank has nothing to draw, so callers must ask HasBitmap before they make a quad.
    EXPECT_FALSE(font->GetGlyph(U' ').HasBitmap());
    EXPECT_TRUE(font->HasGlyph(U'\u00D7'));
    EXPECT_FALSE(font->HasGlyph(U'\u4E00'));
    // GetGlyph hands out the question mark for a character the font lacks, so its result alone
    // does not tell that one was missing; HasGlyph does.
    EXPECT_EQ(font->GetGlyph(U'\u4E00').codepoint, U'?');
    EXPECT_GT(font->Ascent(), 0);
    // Descent is signed and lies below the baseline, hence negative.
    EXPECT_LT(font->Descent(), 0);
}

// Failure is reported as a null pointer, be the source missing, a folder, junk bytes or empty.
TEST(Font, UnreadableSourcesGiveNoFont) {
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
    EXPECT_EQ(Font::Load(std::filesystem::temp_directory_path().string()), nullptr) << "a folder is no font";
    EXPECT_EQ(Font::FromMemory(std::vector<uint8_t>(64, 0x5A)), nullptr);
    EXPECT_EQ(Font::FromMemory({}), nullptr);
}

// The game's font bakes its glyphs on first use (ctest runs each test in a fresh process, so here
// it has not yet). Whatever is measured before the bake, and the bake itself, must match a font
// baked at once from the same file.
TEST(Font, TheGameFontMeasuresAndLaysOutAsIfBakedAtLoad) {
    const std::shared_ptr<Font> lazy = Font::Default();
    ASSERT_NE(lazy, nullptr);
    // These are read ahead of the layout below, since laying out text needs glyphs and so brings
    // on the bake. Moved after it, they would no longer test the unbaked font.
    const float lineHeight = lazy->LineHeight(), ascent = lazy->Ascent(), descent = lazy->Descent();
    const float kerning = lazy->Kerning(U'A', U'V'), pixelHeight = lazy->PixelHeight();
    const std::shared_ptr<Font> eager = Font::Load(MF_FONT_PATH);
    ASSERT_NE(eager, nullptr);
    // Exact equality is meant here: both fonts read the same file, so even a rounding difference
    // would show that the two paths diverge.
    EXPECT_EQ(lineHeight, eager->LineHeight());
    EXPECT_EQ(ascent, eager->Ascent());
    EXPECT_EQ(descent, eager->Descent());
    EXPECT_EQ(kerning, eager->Kerning(U'A', U'V'));
    EXPECT_EQ(pixelHeight, eager->PixelHeight());

    TextStyle style;
    style.fontSize = 3;
    style.maxWidth = 20;
    TextLayout fromLazy, fromEager;
    // The text brings together a kerned pair, accented and symbol characters, one character the
    // font lacks, a line break and a width limit, so that the two fonts are compared on many paths
    // at once.
    LayoutText("AVAST ye \u00D7 Wavy\n\u2713 caf\u00E9 \u4E00!", *lazy, style, fromLazy);
    LayoutText("AVAST ye \u00D7 Wavy\n\u2713 caf\u00E9 \u4E00!", *eager, style, fromEager);
    ASSERT_EQ(fromLazy.glyphs.size(), fromEager.glyphs.size());
    for (size_t i = 0; i < fromLazy.glyphs.size(); ++i) {
        const TextGlyphQuad &a = fromLazy.glyphs[i], &b = fromEager.glyphs[i];
        EXPECT_EQ(a.codepoint, b.codepoint) << i;
        EXPECT_TRUE(a.min == b.min && a.max == b.max && a.uvMin == b.uvMin && a.uvMax == b.uvMax) << i;
    }
    EXPECT_TRUE(fromLazy.min == fromEager.min && fromLazy.max == fromEager.max);
    EXPECT_EQ(fromLazy.lineWidths, fromEager.lineWidths);
    EXPECT_EQ(lazy->LineHeight(), lineHeight) << "the bake leaves the line metrics as they were";

    ASSERT_NE(lazy->Atlas(), nullptr);
    EXPECT_EQ(lazy->Atlas()->Width(), eager->Atlas()->Width());
    EXPECT_EQ(lazy->Atlas()->Height(), eager->Atlas()->Height());
    // Equal pixels also mean that the glyphs were packed in the same places, not just measured
    // alike.
    EXPECT_TRUE(lazy->Atlas()->Pixels() == eager->Atlas()->Pixels());
}

TEST_F(TextLayoutTest, MarkupBecomesGlyphsAndSprites) {
    // The counts are of quads, not of characters. In "+ <sprite=0> 12.50" the plus and the five
    // characters of the amount make 6 glyphs, the blanks make none and the tag makes one sprite. A
    // tag that is not understood counts letter by letter, so "<sprite=x>" gives 10.
    const struct {
        const char* text;
        size_t glyphs, sprites;
    } cases[] = {
        {"Hello", 5, 0},
        {"a b", 2, 0},                   // blanks take space but draw nothing
        {"+ <sprite=0> 12.50", 6, 1},    // the floating reward
        {"Buy\n<sprite=0>1.23K", 8, 1},  // a shop price
        {"<sprite=0><sprite=1>", 0, 2},
        {"<color=#FF0000>hot</color>", 3, 0},
        {"<b>x", 4, 0},         // unknown tag: shown as written
        {"<sprite=x>", 10, 0},  // malformed: shown as written
        {"<sprite=0", 9, 0},    // unclosed
        {"caf\xC3\xA9", 4, 0},  // UTF-8
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        const TextLayout out = Lay(c.text);
        EXPECT_EQ(out.glyphs.size(), c.glyphs) << c.text;
        EXPECT_EQ(out.sprites.size(), c.sprites) << c.text;
    }
    // Stripping puts one U+FFFC where the sprite stood, so its place in the text is not lost.
    EXPECT_EQ(StripTextMarkup("+ <sprite=0> 5"), U"+ \uFFFC 5");
    EXPECT_EQ(Lay("<sprite=1>").sprites[0].spriteId, 1);
}

// The quick look for a sprite must agree with the layout on every kind of text, tags half-written
// and tags inside tags included.
TEST_F(TextLayoutTest, TheQuickLookForASpriteAgreesWithTheLayout) {
    // Sprites 2, 3 and 12 are not in the fixture's atlas. The test does not say what must become
    // of them, just that both functions agree. The lone \xC3 is the first byte of an unfinished
    // UTF-8 character and tries whether the tag right after it is read the same way by both.
    for (const char* text : {"", "12.50", "+ <sprite=0> 12.50", "<sprite=0", "<sprite=x>", "<<sprite=1>",
                             "<color=#<sprite=0>>", "<color=#FFFFFF><sprite=3></color>", "a < b > c", "<sprite=>",
                             "<sprite=1234567>", "\xC3<sprite=2>", "<b><sprite=12>"})
        EXPECT_EQ(HoldsInlineSprite(text), !Lay(text).sprites.empty()) << text;
}

TEST_F(TextLayoutTest, WidthGrowsWithTheTextAndWithTheFontSize) {
    // Each text contains the one before it and adds something, so its width must grow strictly.
    // Starting from 0 also demands that the first one has a width.
    const char* texts[] = {"1", "12", "12.5", "12.50K", "+ <sprite=0> 12.50K"};
    float previous = 0;
    for (const char* text : texts) {
        const float width = Lay(text).Size().x;
        EXPECT_GT(width, previous) << text;
        previous = width;
    }
    TextStyle big;
    big.fontSize = 3;
    // Layout scales linearly, so size 3 gives three times the extent of the default size 1.
    EXPECT_NEAR(Lay("Coins", big).Size().x, 3 * Lay("Coins").Size().x, 1e-3f);
    EXPECT_NEAR(Lay("Coins", big).Size().y, 3 * Lay("Coins").Size().y, 1e-3f);
    // Trailing blanks do not widen a line, so centred text stays centred.
    EXPECT_FLOAT_EQ(Lay("12  ").Size().x, Lay("12").Size().x);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockAroundTheAnchor) {
    const struct {
        TextAlign h;
        TextVerticalAlign v;
    } cases[] = {
        {TextAlign::Left, TextVerticalAlign::Top},
        {TextAlign::Center, TextVerticalAlign::Middle},
        {TextAlign::Right, TextVerticalAlign::Bottom},
        {TextAlign::Center, TextVerticalAlign::Baseline},
    };
    for (const auto& c : cases) {
        TextStyle style;
        style.align = c.h;
        style.verticalAlign = c.v;
        const TextLayout out = Lay("Farm\nmore farm", style);
        ASSERT_EQ(out.lineCount, 2);
        switch (c.h) {
            case TextAlign::Left:
                EXPECT_NEAR(out.min.x, 0, 1e-5f);
                break;
            case TextAlign::Center:
                // A centred block reaches equally far to both sides, so its edges add up to zero.
                EXPECT_NEAR(out.min.x + out.max.x, 0, 1e-4f);
                break;
            case TextAlign::Right:
                EXPECT_NEAR(out.max.x, 0, 1e-5f);
                break;
        }
        switch (c.v) {
            case TextVerticalAlign::Top:
                // With y pointing up, a block anchored at its top hangs below the anchor and its
                // highest point is 0.
                EXPECT_NEAR(out.max.y, 0, 1e-5f);
                break;
            case TextVerticalAlign::Middle:
                EXPECT_NEAR(out.min.y + out.max.y, 0, 1e-4f);
                break;
            case TextVerticalAlign::Bottom:
                EXPECT_NEAR(out.min.y, 0, 1e-5f);
                break;
            case TextVerticalAlign::Baseline:
                // The anchor is the baseline of the first line, so the block rises one ascent
                // above it. The font gives the ascent in pixels at its baked height, and dividing
                // by that height brings it to font size 1: 48 of 64 pixels would be 0.75.
                EXPECT_NEAR(out.max.y, font->Ascent() / font->PixelHeight(), 1e-5f);
                break;
        }
        // Each line is aligned on its own: the short line's glyphs sit inside the long one's span.
        for (const TextGlyphQuad& q : out.glyphs) {
            EXPECT_GE(q.min.x, out.min.x - 0.1f);
            EXPECT_LE(q.max.x, out.max.x + 0.1f);
        }
    }
}

TEST_F(TextLayoutTest, LinesStackDownwardsAndWrapAtTheWidth) {
    const TextLayout two = Lay("Buy\n<sprite=0>5");
    ASSERT_EQ(two.lineCount, 2);
    EXPECT_EQ(two.glyphs[0].line, 0);
    EXPECT_EQ(two.sprites[0].line, 1);
    // The icon may stand a little taller than the text, so its top is allowed to reach up to 0.2
    // above the bottom of the "B".
    EXPECT_LT(two.sprites[0].max.y, two.glyphs[0].min.y + 0.2f);
    EXPECT_LT(two.glyphs.back().min.y, two.glyphs[0].min.y);

    TextStyle narrow;
    // Left alignment starts the lines at x = 0, so the right edge of a quad can be held directly
    // against the width limit.
    narrow.align = TextAlign::Left;
    narrow.maxWidth = 4;
    const TextLayout wrapped = Lay("grow more trees for wood", narrow);
    EXPECT_GE(wrapped.lineCount, 3);
    for (float width : wrapped.lineWidths) EXPECT_LE(width, 4.0f);
    for (const TextGlyphQuad& q : wrapped.glyphs) EXPECT_LE(q.max.x, 4.0f + 1e-4f);
    // The five words have 4 + 4 + 5 + 3 + 4 = 20 letters; blanks draw nothing, wherever the lines
    // break.
    EXPECT_EQ(wrapped.glyphs.size(), 20u) << "wrapping loses no character";
    // A single word longer than the width stays whole on its line.
    EXPECT_EQ(Lay("unbreakablewordhere", narrow).lineCount, 1);
}

TEST_F(TextLayoutTest, ColourTagsAndSpritesTakeTheirLook) {
    TextStyle style;
    style.color = Color::White();
    // The last two hex digits are alpha: 0x80 is 128 of 255, about 0.502. The sprite inside the
    // tag takes the tag's colour as well, and the closing tag returns to the colour of the style.
    const TextLayout out = Lay("a<color=#FF000080>b<sprite=1></color>c", style);
    ASSERT_EQ(out.glyphs.size(), 3u);
    EXPECT_EQ(out.glyphs[0].color, Color::White());
    EXPECT_FLOAT_EQ(out.glyphs[1].color.r, 1.0f);
    EXPECT_FLOAT_EQ(out.glyphs[1].color.g, 0.0f);
    EXPECT_NEAR(out.glyphs[1].color.a, 0.5f, 0.01f);
    EXPECT_EQ(out.sprites[0].color, out.glyphs[1].color);
    // Sprites are kept in a list of their own, so index 2 is the "c" although a sprite stands
    // before it.
    EXPECT_EQ(out.glyphs[2].color, Color::White());
    // The log icon is twice as wide as tall, the coin square.
    const TextSpriteQuad logQuad = Lay("<sprite=1>").sprites[0], coinQuad = Lay("<sprite=0>").sprites[0];
    EXPECT_NEAR(logQuad.max.x - logQuad.min.x, 2 * (logQuad.max.y - logQuad.min.y), 1e-4f);
    EXPECT_NEAR(coinQuad.max.x - coinQuad.min.x, coinQuad.max.y - coinQuad.min.y, 1e-4f);
}

// A counter reads "<sprite=0>447K": the coin must not touch the number it counts.
TEST_F(TextLayoutTest, AnInlineSpriteLeavesAMarginBeforeTheTextAfterIt) {
    TextStyle style;
    style.fontSize = 10;
    // The digits differ in how far their shapes start from the left, so several are tried, and the
    // wide log as well. At font size 10 the gap must be at least 1.5.
    for (const char* text : {"<sprite=0>1", "<sprite=0>4", "<sprite=0>7", "<sprite=0>0", "<sprite=1>1.5K"}) {
        const TextLayout out = Lay(text, style);
        ASSERT_EQ(out.sprites.size(), 1u) << text;
        ASSERT_FALSE(out.glyphs.empty()) << text;
        const float gap = out.glyphs[0].min.x - out.sprites[0].max.x;
        EXPECT_GE(gap, 0.15f * style.fontSize) << text;
    }
}

TEST_F(TextLayoutTest, MeshesCarryTheQuadsWithAtlasUvs) {
    const TextLayout out = Lay("+ <sprite=0> 7");
    Mesh glyphs, icons;
    BuildGlyphMesh(out, glyphs);
    BuildSpriteMesh(out, *sprites, icons);
    // The plus and the 7 give two quads: 8 vertices and 4 triangles. The sprite is left to the
    // other mesh.
    EXPECT_EQ(glyphs.VertexCount(), 4 * out.glyphs.size());
    EXPECT_EQ(glyphs.TriangleCount(), 2 * out.glyphs.size());
    EXPECT_EQ(icons.VertexCount(), 4u);
    for (const Vector3& n : glyphs.Normals()) EXPECT_EQ(n, Vector3::Back());
    // Each glyph's uvs stay inside its atlas cell, top row at the top.
    for (size_t i = 0; i < out.glyphs.size(); ++i) {
        const TextGlyphQuad& q = out.glyphs[i];
        // Vertices i * 4 to i * 4 + 3 belong to glyph i. Whether a corner is upper or lower is
        // told from its y against the middle of the quad, so the order of corners within a quad
        // may change without breaking this.
        for (int k = 0; k < 4; ++k) {
            const Vector2 uv = glyphs.Uvs()[i * 4 + k];
            const float y = glyphs.Positions()[i * 4 + k].y;
            // In the atlas the top row of a glyph has the smaller v, while y grows upwards here,
            // so the upper corners must get uvMin.y. Swapped, the text would stand on its head.
            EXPECT_FLOAT_EQ(uv.y, y > (q.min.y + q.max.y) / 2 ? q.uvMin.y : q.uvMax.y);
        }
    }
    const Sprite& c = *sprites->Find(coin);
    // A u beyond these edges would sample pixels outside the coin's cell.
    for (const Vector2& uv : icons.Uvs()) {
        EXPECT_GE(uv.x, c.uvMin.x);
        EXPECT_LE(uv.x, c.uvMax.x);
    }
    // Screen-space layouts flip y but keep the glyph's top row at its top.
    TextStyle screen;
    screen.yDown = true;
    const TextLayout down = Lay("7", screen);
    Mesh flipped;
    BuildGlyphMesh(down, flipped);
    for (size_t k = 0; k < 4; ++k) {
        const float y = flipped.Positions()[k].y;
        // With y pointing down the upper corners have the smaller y, so the comparison turns round
        // while the uvs expected at the top stay the same.
        const bool top = y < (down.glyphs[0].min.y + down.glyphs[0].max.y) / 2;
        EXPECT_FLOAT_EQ(flipped.Uvs()[k].y, top ? down.glyphs[0].uvMin.y : down.glyphs[0].uvMax.y);
    }
}

TEST(SpriteAtlas, NumbersSpritesInOrderAndPaintsThem) {
    SpriteAtlas atlas(64);
    EXPECT_EQ(atlas.Add("coin", 24, 24, sprite_paint::Coin()), 0);
    EXPECT_EQ(atlas.Add("wood", 30, 15, sprite_paint::Log()), 1);
    // Wider than the 64 pixel atlas. A refused sprite uses up no id and is not counted, as the
    // total of 2 below shows.
    EXPECT_EQ(atlas.Add("too big", 80, 10, sprite_paint::Disc(Color::White())), -1);
    EXPECT_EQ(atlas.Add("nothing", 0, 10, sprite_paint::Disc(Color::White())), -1);
    EXPECT_EQ(atlas.IdOf("wood"), 1);
    EXPECT_EQ(atlas.IdOf("stone"), -1);
    EXPECT_EQ(atlas.Count(), 2u);

    // The coin's middle is opaque and yellow, its corner clear.
    const Sprite& coin = *atlas.Find(0);
    const Texture& tex = *atlas.GetTexture();
    // The mean of the two uv edges times the texture size is the middle of the cell in pixels: a
    // cell from column 0 to 24 would give 12.
    const int cx = int((coin.uvMin.x + coin.uvMax.x) / 2 * tex.Width());
    const int cy = int((coin.uvMin.y + coin.uvMax.y) / 2 * tex.Height());
    // The bytes run red, green, blue, alpha, so yellow shows as two high values and a low third.
    const uint8_t* middle = tex.PixelAt(cx + 2, cy + 2);
    EXPECT_EQ(middle[3], 255);
    EXPECT_GT(middle[0], 200);
    EXPECT_GT(middle[1], 150);
    EXPECT_LT(middle[2], 120);
    EXPECT_EQ(tex.PixelAt(int(coin.uvMin.x * tex.Width()), int(coin.uvMin.y * tex.Height()))[3], 0);

    // Sprites never overlap.
    const Sprite& wood = *atlas.Find(1);
    // Two boxes are apart if one lies wholly to the right, left, below or above the other.
    // Touching edges count as apart, since neighbouring cells may share a border.
    const bool apart = wood.uvMin.x >= coin.uvMax.x || wood.uvMax.x <= coin.uvMin.x || wood.uvMin.y >= coin.uvMax.y ||
                       wood.uvMax.y <= coin.uvMin.y;
    EXPECT_TRUE(apart);
    EXPECT_EQ(atlas.GetMaterial()->texture, atlas.GetTexture());
    EXPECT_EQ(atlas.GetMaterial()->shader, Shader::kSprite);
}

}  // namespace
}  // namespace mf
