/*
 * Draws chart shapes and text into an RGBA image in memory, with smooth edges. Rectangles, lines
 * and glyphs are broken down into pixels with a coverage, and these go through Blend, which mixes
 * the colour into the image and drops whatever lies outside it. Line hands its two points to
 * Polyline, which cuts the path into dashes where asked and draws the pieces with Segment. Later
 * drawing covers earlier drawing, so the order of calls decides what lies on top.
 */
#include "app/chart_canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/text_font.h"

namespace mf::app {

ChartCanvas::ChartCanvas(int width, int height, Rgba background) {
    image_.width = width;
    image_.height = height;
    image_.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < image_.rgba.size(); i += 4) {
        image_.rgba[i] = background.r;
        image_.rgba[i + 1] = background.g;
        image_.rgba[i + 2] = background.b;
        // The image is opaque from the start, whatever alpha the background has, and Blend leaves
        // this byte alone.
        image_.rgba[i + 3] = 255;
    }
}

void ChartCanvas::Blend(int x, int y, Rgba colour, float coverage) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height || coverage <= 0) return;
    // Coverage is cut at 1, so alpha stays between 0 and 1 and the result between the old and the
    // new colour, which fits a byte. Half coverage of an opaque 200 over 100 gives 150.
    const float alpha = std::min(1.0f, coverage) * colour.a / 255.0f;
    uint8_t* pixel = &image_.rgba[(static_cast<size_t>(y) * image_.width + x) * 4];
    const uint8_t source[3] = {colour.r, colour.g, colour.b};
    for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>(std::lround(pixel[c] + (source[c] - pixel[c]) * alpha));
}

void ChartCanvas::FillRect(float x0, float y0, float x1, float y1, Rgba colour) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    // Partly covered edge pixels blend by how much of them the rectangle covers, so thin bands
    // stay visible and neighbouring rectangles meet without seams.
    for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y) {
        // The overlap of the pixel with the rectangle along y. Along x, a span from 2.25 to 4.5
        // covers pixels 2, 3 and 4 by 0.75, 1 and 0.5.
        const float coverY = std::min(y1, y + 1.0f) - std::max(y0, static_cast<float>(y));
        for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) {
            const float coverX = std::min(x1, x + 1.0f) - std::max(x0, static_cast<float>(x));
            Blend(x, y, colour, coverX * coverY);
        }
    }
}

// Measures from each pixel's centre to the nearest point of the segment, which also rounds the
// ends. Coverage fades over one pixel at the rim: at width 2 a distance of 0.5 gives 1, 1.0 gives
// 0.5 and 1.5 gives 0. The box of pixels visited is clipped to the image, so a line reaching far
// outside costs no extra time.
void ChartCanvas::Segment(float x0, float y0, float x1, float y1, Rgba colour, float width) {
    const float half = width / 2;
    const float dx = x1 - x0, dy = y1 - y0;
    const float lengthSquared = dx * dx + dy * dy;
    const int left = static_cast<int>(std::floor(std::min(x0, x1) - half - 1));
    const int right = static_cast<int>(std::ceil(std::max(x0, x1) + half + 1));
    const int top = static_cast<int>(std::floor(std::min(y0, y1) - half - 1));
    const int bottom = static_cast<int>(std::ceil(std::max(y0, y1) + half + 1));
    for (int y = std::max(top, 0); y <= std::min(bottom, image_.height - 1); ++y)
        for (int x = std::max(left, 0); x <= std::min(right, image_.width - 1); ++x) {
            const float px = x + 0.5f - x0, py = y + 0.5f - y0;
            // Clamping keeps the nearest point between the two ends. A segment of no length uses
            // its start point and becomes a round dot.
            const float along = lengthSquared > 0 ? std::clamp((px * dx + py * dy) / lengthSquared, 0.0f, 1.0f) : 0;
            const float distance = std::hypot(px - along * dx, py - along * dy);
            Blend(x, y, colour, half + 0.5f - distance);
        }
}

void ChartCanvas::Line(float x0, float y0, float x1, float y1, Rgba colour, float width, float dash) {
    Polyline({{x0, y0}, {x1, y1}}, colour, width, dash);
}

void ChartCanvas::Polyline(const std::vector<Vector2>& points, Rgba colour, float width, float dash) {
    float phase = 0;  // how far into the current dash-and-gap period the line has come
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vector2 from = points[i], to = points[i + 1];
        const float length = std::hypot(to.x - from.x, to.y - from.y);
        if (dash <= 0) {
            Segment(from.x, from.y, to.x, to.y, colour, width);
            continue;
        }
        // A repeated point has no direction, and dividing by its length would fail; the phase
        // carries on unchanged.
        if (length <= 0) continue;
        const float ux = (to.x - from.x) / length, uy = (to.y - from.y) / length;
        for (float at = 0; at < length;) {
            const bool drawing = phase < dash;
            // Stops at the end of the dash, of the gap or of this piece, whichever comes first.
            // With dash 4, phase 3 and 10 pixels to go, the steps are 1 drawn, 4 gap, 4 drawn and
            // 1 gap, leaving phase 5 for the next piece.
            const float step = std::min(length - at, (drawing ? dash : 2 * dash) - phase);
            if (drawing)
                Segment(from.x + ux * at, from.y + uy * at, from.x + ux * (at + step), from.y + uy * (at + step),
                        colour, width);
            at += step;
            phase = std::fmod(phase + step, 2 * dash);
        }
    }
}

float ChartCanvas::TextWidth(const Font& font, const std::string& text) {
    float width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast keeps bytes above 127 from turning negative where char is signed. Kerning
        // applies between neighbours, so the last glyph adds none.
        width += font.GetGlyph(static_cast<unsigned char>(text[i])).advance;
        if (i + 1 < text.size())
            width += font.Kerning(static_cast<unsigned char>(text[i]), static_cast<unsigned char>(text[i + 1]));
    }
    return width;
}

void ChartCanvas::Text(const Font& font, float x, float baseline, const std::string& text, Rgba colour,
                       TextAlign align) {
    // Moves the start left by half the width for centred text and by all of it for right-aligned
    // text. The pen below advances by the same sums as TextWidth.
    if (align != TextAlign::Left) x -= TextWidth(font, text) / (align == TextAlign::Centre ? 2 : 1);
    const Texture& atlas = *font.Atlas();
    float pen = std::round(x);
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph& glyph = font.GetGlyph(static_cast<unsigned char>(text[i]));
        if (glyph.HasBitmap()) {
            const int atlasX = static_cast<int>(std::lround(glyph.uvMin.x * atlas.Width()));
            const int atlasY = static_cast<int>(std::lround(glyph.uvMin.y * atlas.Height()));
            const int left = static_cast<int>(std::lround(pen + glyph.offset.x));
            // The image's y grows downwards, while the glyph's offset and height count upwards
            // from the baseline, so both are subtracted to reach its top row.
            const int top = static_cast<int>(std::lround(baseline - glyph.offset.y - glyph.size.y));
            const int w = static_cast<int>(std::lround((glyph.uvMax.x - glyph.uvMin.x) * atlas.Width()));
            const int h = static_cast<int>(std::lround((glyph.uvMax.y - glyph.uvMin.y) * atlas.Height()));
            for (int gy = 0; gy < h; ++gy)
                for (int gx = 0; gx < w; ++gx)
                    Blend(left + gx, top + gy, colour, *atlas.PixelAt(atlasX + gx, atlasY + gy) / 255.0f);
        }
        pen += glyph.advance;
        if (i + 1 < text.size())
            pen += font.Kerning(static_cast<unsigned char>(text[i]), static_cast<unsigned char>(text[i + 1]));
    }
}

}  // namespace mf::app
