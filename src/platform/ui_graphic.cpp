/*
 * Decides from a stencil comparison and mask coverage whether an element shows at a point, and
 * finds the rectangle beside a graphic.
 */
#include "platform/ui_graphic.h"

#include "platform/scene_object.h"
#include "platform/ui_rect.h"

namespace mf {

bool StencilPasses(StencilCompare compare, bool insideEveryMask) {
    // Inside every mask the stencil equals the reference; elsewhere it is lower.
    switch (compare) {
        case StencilCompare::Never:
        // Less needs a reference below the stencil; under two masks the reference is 2 and the
        // stencil at most 2.
        case StencilCompare::Less:
            return false;
        case StencilCompare::Equal:
        case StencilCompare::LessEqual:
            return insideEveryMask;
        case StencilCompare::Greater:
        case StencilCompare::NotEqual:
            return !insideEveryMask;
        case StencilCompare::GreaterEqual:
        case StencilCompare::Always:
            return true;
    }
    return true;
}

UiRect* UiGraphic::Rect() const { return RectOf(Object()); }

}  // namespace mf
