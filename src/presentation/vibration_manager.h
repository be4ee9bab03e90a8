#pragma once
// The one gate for haptic feedback. A request that comes while the last one is still in its quiet
// time is dropped, not queued, so the first request of a burst wins.
#include "platform/component.h"
#include "platform/debug_log.h"
#include "platform/handle.h"
#include "platform/haptics.h"
#include "platform/routine.h"

namespace mf {

class VibrationManager : public Component {
public:
    static inline Handle<VibrationManager> Active;

    // Seconds of quiet after each accepted request.
    float rumbleInterval = 0.1f;
    bool canRumble = true;

    void Haptic(HapticKind hapticType);
    void Haptic(int hapticType);
    // The one way the game asks for a haptic: through the live manager, which the scene set-up
    // guarantees, or a wiring report naming who asked (`forWhat`).
    static void Request(HapticKind hapticType, DebugLog& log, const char* forWhat);

protected:
    void OnCreated() override;

private:
    Routine ResetRoutine();
};

}  // namespace mf
