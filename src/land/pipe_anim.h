#pragma once
// The pipe that boxes come out of: one swell of its mesh for every box that leaves it. The swell
// itself is the bulge modifier's; this component only drives its amount and offset.
#include "math/easing.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/vector.h"

namespace mf {

class BulgeModifier;

class PipeAnim : public Component {
public:
    // A swell never runs longer than this, whatever `dur` says.
    static constexpr float kLongestSwellSeconds = 0.5f;
    static constexpr float kPeakOffsetY = -0.5f;

    // Editor-set.
    Handle<BulgeModifier> buldge;
    float dur = 0.4f;                                 // one swell and return, in seconds
    Vector2 offsetAmountMinMax{0, 0.5f};              // x: amount at rest, y: amount at the peak
    MathU::Ease easing = MathU::Ease::EaseInOutSine;  // any ease but EaseInOutCustomBack

    MathU::FloatEasingFunction func = nullptr;  // fetched from `easing` at the start of every swell

    // Starts one swell; a swell still running goes on beside it.
    void Spawn();

protected:
    void OnEveryFrame() override;

private:
    Routine BuldgeRoutine();
    void WriteSwell(float v);
};

}  // namespace mf
