/*
 * Turns TrueType bytes into a sorted glyph table and one Alpha8 atlas for drawing text. Opening
 * parses the font and scales its vertical metrics; baking rasterises the fixed code point ranges,
 * once per font, when EnsureBaked is first called. Load and FromMemory bake at once and give null
 * if that fails, while Default leaves it to the first glyph lookup. Kerning needs only the opened
 * font.
 */
#include "platform/text_font.h"

#include <algorithm>
#include <cmath>
#include <fstream>

// The only place the TrueType reader is compiled; static so nothing clashes with another user.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace mf {

struct Font::Impl {
    stbtt_fontinfo info{};
};

namespace {

struct CodepointRange {
    int first, count;
};
// Printable ASCII, Latin-1 letters and signs, and a few symbols the game's texts use.
constexpr CodepointRange kBakedRanges[] = {
    {0x20, 95},   // ' ' .. '~'
    {0xA0, 96},   // Latin-1 supplement
    {0x2022, 1},  // bullet
    {0x2026, 1},  // ellipsis
    {0x2190, 4},  // arrows
    {0x2713, 1},  // check mark
};

}  // namespace

// Defaulted after Impl's definition, since destroying an owned Impl needs its full type.
Font::~Font() = default;

std::shared_ptr<Font> Font::ReadFile(const std::string& path, float pixelHeight) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return nullptr;
    // Read in one go: a character at a time was a good part of the game's start.
    // A directory opens too, and reports an absurd size; no font is anywhere near this large.
    constexpr std::streamoff kMostFontBytes = 64 << 20;
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMostFontBytes) return nullptr;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return nullptr;
    return Open(std::move(bytes), pixelHeight);
}

std::shared_ptr<Font> Font::Open(std::vector<uint8_t> bytes, float pixelHeight) {
    // A font file's header alone takes 12 bytes. Written as !(pixelHeight > 0), the test refuses
    // NaN as well as zero and negatives.
    if (bytes.size() < 12 || !(pixelHeight > 0)) return nullptr;
    std::shared_ptr<Font> font(new Font());
    // The parsed info keeps pointing into these bytes, so they move into the font first and must
    // stay unchanged while it lives.
    font->bytes_ = std::move(bytes);
    font->impl_ = std::make_unique<Impl>();
    stbtt_fontinfo& info = font->impl_->info;
    const int offset = stbtt_GetFontOffsetForIndex(font->bytes_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, font->bytes_.data(), offset)) return nullptr;
    // Metrics, kerning and baking all follow the capped height: asking for 300 gives 256
    // throughout.
    font->pixelHeight_ = std::min(pixelHeight, 256.0f);
    font->scale_ = stbtt_ScaleForMappingEmToPixels(&info, font->pixelHeight_);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    font->ascent_ = ascent * font->scale_;
    font->descent_ = descent * font->scale_;
    font->lineGap_ = lineGap * font->scale_;
    return font;
}

std::shared_ptr<Font> Font::Load(const std::string& path, float pixelHeight) {
    std::shared_ptr<Font> font = ReadFile(path, pixelHeight);
    return font && font->EnsureBaked() ? font : nullptr;
}

std::shared_ptr<Font> Font::FromMemory(std::vector<uint8_t> bytes, float pixelHeight) {
    std::shared_ptr<Font> font = Open(std::move(bytes), pixelHeight);
    return font && font->EnsureBaked() ? font : nullptr;
}

// Read on the first call and shared from then on; a failed read is remembered as null and not
// retried.
std::shared_ptr<Font> Font::Default() {
    static const std::shared_ptr<Font> font = ReadFile(MF_FONT_PATH, 48);
    return font;
}

bool Font::EnsureBaked() const {
    // The result is kept even when baking fails, so later calls return the same false without
    // another try.
    std::call_once(bakeOnce_, [this] { baked_ = const_cast<Font*>(this)->Bake(); });
    return baked_;
}

// Rasterising every glyph is most of what opening the font costs, and only a picture needs it.
bool Font::Bake() {
    stbtt_fontinfo& info = impl_->info;
    const float pixelHeight = pixelHeight_;

    int total = 0;
    for (const CodepointRange& r : kBakedRanges) total += r.count;
    // The ranges below point into this vector, so it gets its full size (198 entries) up front and
    // must not grow.
    std::vector<stbtt_packedchar> packed(total);
    std::vector<stbtt_pack_range> ranges;
    int at = 0;
    for (const CodepointRange& r : kBakedRanges) {
        stbtt_pack_range range{};
        // Makes the size count per em, as scale_ does; a plain height would be measured from
        // ascent to descent and disagree with the metrics and kerning.
        range.font_size = STBTT_POINT_SIZE(pixelHeight);
        range.first_unicode_codepoint_in_range = r.first;
        range.num_chars = r.count;
        range.chardata_for_range = packed.data() + at;
        ranges.push_back(range);
        at += r.count;
    }

    // Grow the atlas until every glyph fits.
    for (int width = 512, height = 512; width <= 4096; (width == height ? width : height) *= 2) {
        // Width and height double in turn: 512×512, 1024×512, 1024×1024, up to 4096×4096. Each try
        // starts from blank pixels.
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, 0);
        stbtt_pack_context context;
        if (!stbtt_PackBegin(&context, pixels.data(), width, height, 0, 1, nullptr)) return false;
        const bool fits =
            stbtt_PackFontRanges(&context, bytes_.data(), 0, ranges.data(), static_cast<int>(ranges.size())) != 0;
        stbtt_PackEnd(&context);
        if (!fits) continue;

        atlas_ = std::make_shared<Texture>(width, height, TextureFormat::Alpha8);
        atlas_->EditPixels() = std::move(pixels);
        atlas_->MarkChanged();
        glyphs_.clear();
        glyphs_.reserve(total);
        int index = 0;
        // The index also advances past code points that are left out, which keeps it in step with
        // packed.
        for (const CodepointRange& r : kBakedRanges)
            for (int i = 0; i < r.count; ++i, ++index) {
                const char32_t cp = static_cast<char32_t>(r.first + i);
                // A code point the font lacks maps to its "missing" outline; leave it out so the
                // '?' fallback shows instead.
                if (cp != U' ' && stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0) continue;
                const stbtt_packedchar& pc = packed[index];
                Glyph g;
                g.codepoint = cp;
                g.advance = pc.xadvance;
                // The packer measures y downwards from the baseline, the glyph upwards: yoff -30
                // and yoff2 5 give a bottom edge at -5 and a height of 35.
                g.offset = {pc.xoff, -pc.yoff2};
                g.size = {pc.xoff2 - pc.xoff, pc.yoff2 - pc.yoff};
                g.uvMin = {pc.x0 / float(width), pc.y0 / float(height)};
                g.uvMax = {pc.x1 / float(width), pc.y1 / float(height)};
                glyphs_.push_back(g);
            }
        // HasGlyph and GetGlyph search by bisection and need this order.
        std::sort(glyphs_.begin(), glyphs_.end(),
                  [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
        // Without a '?' the fallback is the first glyph, the space, which is never left out above.
        fallbackIndex_ = 0;
        for (size_t i = 0; i < glyphs_.size(); ++i)
            if (glyphs_[i].codepoint == U'?') fallbackIndex_ = static_cast<int>(i);
        return !glyphs_.empty();
    }
    return false;
}

// False also for a character the font file has but the baked ranges do not.
bool Font::HasGlyph(char32_t codepoint) const {
    EnsureBaked();
    const auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), codepoint,
                                     [](const Glyph& g, char32_t cp) { return g.codepoint < cp; });
    return it != glyphs_.end() && it->codepoint == codepoint;
}

const Glyph& Font::GetGlyph(char32_t codepoint) const {
    static const Glyph kBlank{};
    // After a failed bake there may be no glyph for the fallback index to reach.
    if (!EnsureBaked()) return kBlank;
    const auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), codepoint,
                                     [](const Glyph& g, char32_t cp) { return g.codepoint < cp; });
    if (it != glyphs_.end() && it->codepoint == codepoint) return *it;
    return glyphs_[fallbackIndex_];
}

// The font stores kerning in its own units; scale_ turns them into pixels.
float Font::Kerning(char32_t left, char32_t right) const {
    return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right)) * scale_;
}

}  // namespace mf
