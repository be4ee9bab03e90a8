#pragma once
// The voxelized copy of a tree on its way through the shredder. It glides from where the tree was
// dropped into the shredder's mouth, then sinks through the shredder's trigger volume at a fixed
// step a frame; the shredder pays its wood out when it enters and destroys it when it leaves.
#include "platform/component.h"
#include "platform/routine.h"

namespace mf {

class ShreaderTree : public Component {
public:
    static constexpr float kGlideSeconds = 0.3f;
    // How far the copy sinks per frame, as a multiple of the fixed physics step.
    static constexpr float kSinkPerFixedStep = 0.55f;

    // The wood this copy yields.
    double amount = 0;

    void Init(double woodAmount);
    // The shredder takes the copy's wood once, as it enters the mouth; what is left to take is
    // credited at once if the game quits before then.
    double TakeWood();

protected:
    void OnQuitting() override;

private:
    bool woodTaken_ = false;
    Routine ShredRoutine();
};

}  // namespace mf
