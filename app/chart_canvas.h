#pragma once
// A picture drawn point by point in memory, for charts: filled rectangles, smooth lines of any
// width (solid or dashed) and text in the game's own font. Colours blend over what is there.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/pixel_image.h"
#include "platform/vector.h"

namespace mf {
class Font;
}

namespace mf::app {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    Rgba WithAlpha(uint8_t alpha) const { return {r, g, b, alpha}; }
};

enum class TextAlign { Left, Centre, Right };

class ChartCanvas {
public:
    ChartCanvas(int width, int height, Rgba background);

    void FillRect(float x0, float y0, float x1, float y1, Rgba colour);
    // `dash` > 0 draws dashes and gaps of that many pixels.
    void Line(float x0, float y0, float x1, float y1, Rgba colour, float width, float dash = 0);
    // Joined lines through the points; dashes run on across the joins, so a line of many short
    // pieces still reads as dashed.
    void Polyline(const std::vector<Vector2>& points, Rgba colour, float width, float dash = 0);
    // `baseline` is the y of the text's baseline; the font decides the size.
    void Text(const Font& font, float x, float baseline, const std::string& text, Rgba colour,
              TextAlign align = TextAlign::Left);
    static float TextWidth(const Font& font, const std::string& text);

    int Width() const { return image_.width; }
    int Height() const { return image_.height; }
    const PixelImage& Image() const { return image_; }

private:
    void Blend(int x, int y, Rgba colour, float coverage);
    void Segment(float x0, float y0, float x1, float y1, Rgba colour, float width);

    PixelImage image_;
};

}  // namespace mf::app
