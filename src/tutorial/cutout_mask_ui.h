#pragma once
// The dimming around a highlight: an image that draws everywhere except inside the masks above it.
// Put under a hole image that masks, it darkens the whole screen but for a clear window where the
// hole is. It takes no touches, so a player is never kept from the farm by the darkness around a
// step.
#include "platform/ui_image.h"

namespace mf {

class CutoutMaskUI : public UiImage {
public:
    CutoutMaskUI() {
        stencilOverride = StencilCompare::NotEqual;
        raycastTarget = false;
    }
};

}  // namespace mf
