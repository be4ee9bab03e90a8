#pragma once
// While the player holds an animal, its level floats over it ("Lv 4"), so the player sees what
// they carry and which partners the outlines point at.
#include "platform/component.h"
#include "platform/handle.h"

namespace mf {

class MergeAnimal;
class TextLabel;

class HeldLevelBadge : public Component {
public:
    Handle<TextLabel> label;  // on its own object, hidden while nothing is held
    float clearance = 0.25f;  // above the held model's top

protected:
    void OnEveryFrame() override;

private:
    void Show(const MergeAnimal& animal);

    Handle<MergeAnimal> shown_;
    float modelTop_ = 0;
};

}  // namespace mf
