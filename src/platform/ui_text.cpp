/*
 * Turns a label's settings into a layout style, and its alignment into a 0…1 anchor point with y
 * pointing up.
 */
#include "platform/ui_text.h"

namespace mf {

TextStyle UiText::StyleFor(float rectWidth) const {
    TextStyle style;
    style.fontSize = fontSize;
    style.color = color;
    style.align = align;
    style.verticalAlign = verticalAlign;
    // With wrapping off, or without a positive rectangle width, the style gets maxWidth 0.
    style.maxWidth = wordWrap && rectWidth > 0 ? rectWidth : 0;
    return style;
}

Vector2 UiText::AlignmentPoint() const {
    Vector2 point{0.5f, 0.5f};
    if (align == TextAlign::Left) point.x = 0;
    if (align == TextAlign::Right) point.x = 1;
    if (verticalAlign == TextVerticalAlign::Top) point.y = 1;
    if (verticalAlign == TextVerticalAlign::Bottom || verticalAlign == TextVerticalAlign::Baseline) point.y = 0;
    return point;
}

}  // namespace mf
