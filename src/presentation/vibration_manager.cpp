#include "presentation/vibration_manager.h"

#include "platform/scene.h"
#include "platform/single_instance.h"
#include "platform/wiring_check.h"

namespace mf {

void VibrationManager::OnCreated() { RegisterActive(Active, this); }

void VibrationManager::Haptic(HapticKind hapticType) {
    if (!canRumble) return;
    HapticsOf(GetScene()).Play(hapticType);
    StartRoutine(ResetRoutine());
}

void VibrationManager::Haptic(int hapticType) { Haptic(static_cast<HapticKind>(hapticType)); }

void VibrationManager::Request(HapticKind hapticType, DebugLog& log, const char* forWhat) {
    VibrationManager* haptics = Active.Get();
    if (MF_EXPECT_WIRED(haptics, log, forWhat)) haptics->Haptic(hapticType);
}

Routine VibrationManager::ResetRoutine() {
    // The first step runs inside Haptic, so a second request in the same frame is already dropped.
    canRumble = false;
    co_await WaitSeconds(rumbleInterval);
    canRumble = true;
}

}  // namespace mf
