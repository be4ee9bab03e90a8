#pragma once
// The bright card behind the new-animal turntable shows exactly while the showcase panel does, so
// the card never outlives the panel whoever opens or closes it.
#include "platform/component.h"
#include "platform/handle.h"

namespace mf {

class SceneObject;
class UiRect;

class ShowcaseCard : public Component {
public:
    Handle<UiRect> panel;
    Handle<SceneObject> card;

protected:
    void OnAfterFrame() override;
};

}  // namespace mf
