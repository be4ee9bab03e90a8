#pragma once
// A mask on an element's object: the elements below it show (and take touches) only inside its
// rectangle, or only outside when they compare NotEqual (see ui_graphic.h). The masking shape is the
// rectangle of the UiRect on the same object (a mask without one masks nothing), cut to the shape of
// the sprite of the image on that object where it has one (a disc masks a round window); touches are
// tested against the rectangle. The mask's own image is drawn unless showGraphic is off.
#include "platform/component.h"

namespace mf {

class UiMask : public Component {
public:
    UiMask* AsUiMask() final { return this; }
    bool showGraphic = true;
};

}  // namespace mf
