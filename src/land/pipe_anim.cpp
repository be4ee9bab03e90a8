/*
 * Plays a swell on the pipe's bulge modifier: a routine turns elapsed time into a rise and fall,
 * eases it and writes it frame by frame. Each Spawn starts a routine of its own, and routines that
 * overlap write to the same modifier, so the last write in a frame is the one that stays.
 */
#include "land/pipe_anim.h"

#include <algorithm>

#include "math/math_u_interpolation.h"
#include "math/scalar_math.h"
#include "platform/bulge_modifier.h"
#include "platform/frame_time.h"
#include "platform/keyboard.h"
#include "platform/scene.h"

namespace mf {

void PipeAnim::Spawn() { StartRoutine(BuldgeRoutine()); }

void PipeAnim::OnEveryFrame() {
    if (GetScene().Keys().GetKeyDown(Key::A)) Spawn();
}

Routine PipeAnim::BuldgeRoutine() {
    func = MathU::GetFloatEasingFunction(easing);
    if (!func) co_return;  // EaseInOutCustomBack has no float form
    float t = 0;
    while (t < dur) {
        const float half = dur * 0.5f;
        // With dur 0.4, half is 0.2: t = 0.1 gives 0.5, 0.2 gives 1 and 0.3 gives 0.5 again.
        const float rise = MathU::Remap(0, half, 0, 1, PingPong(t, half));
        WriteSwell(func(0, 1, rise));
        t += Time().SmoothedDeltaTime();
        if (t > kLongestSwellSeconds) co_return;
        co_await NextFrame{};
    }
}

void PipeAnim::WriteSwell(float v) {
    BulgeModifier* bulge = buldge.Get();
    if (!bulge) return;
    // An ease that overshoots its end must not push the pipe past its peak.
    const float factor = std::clamp(v, 0.0f, 1.0f);
    const float amount = MathU::Lerp(offsetAmountMinMax.x, offsetAmountMinMax.y, factor);
    bulge->amount.x = amount;
    bulge->amount.z = amount;
    bulge->offset.y = MathU::Lerp(0, kPeakOffsetY, factor);
}

}  // namespace mf
