#pragma once
// A HUD text. The string is rich text as text_layout.h reads it: "<sprite=N>" draws the N-th image
// of the sprite set inline, "<color=#RRGGBB>" tints, "\n" breaks the line.
#include <memory>
#include <string>
#include <string_view>

#include "platform/text_layout.h"
#include "platform/ui_graphic.h"

namespace mf {

class Font;
class SpriteAtlas;

class UiText : public UiGraphic {
public:
    UiText() { raycastTarget = false; }  // labels let touches through unless asked otherwise
    explicit UiText(std::string initialText) : UiText() { text_ = std::move(initialText); }

    float fontSize = 36;  // canvas units per em
    TextAlign align = TextAlign::Center;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    bool wordWrap = true;                          // wrap at the rectangle's width
    std::shared_ptr<const Font> font;              // none: the default font
    std::shared_ptr<const SpriteAtlas> spriteSet;  // what "<sprite=N>" indexes into

    const std::string& Text() const { return text_; }
    // Copies into the text's own storage, which keeps its room: a counter rewritten every frame
    // does not allocate.
    void SetText(std::string_view text) { text_.assign(text); }

    // The style to lay the text out with inside a rectangle of that width, in canvas units.
    TextStyle StyleFor(float rectWidth) const;
    // Where in the rectangle (0…1 per axis, from the bottom-left) the laid-out origin goes.
    Vector2 AlignmentPoint() const;

private:
    std::string text_;
};

}  // namespace mf
