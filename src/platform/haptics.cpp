/*
 * Turns haptic kinds into readable names, counts recorded requests of a kind, and finds the device
 * a scene's haptic requests should go to.
 */
#include "platform/haptics.h"

#include <algorithm>

#include "platform/scene.h"

namespace mf {

const char* HapticKindName(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection:
            return "Selection";
        case HapticKind::Success:
            return "Success";
        case HapticKind::Warning:
            return "Warning";
        case HapticKind::Failure:
            return "Failure";
        case HapticKind::LightImpact:
            return "LightImpact";
        case HapticKind::MediumImpact:
            return "MediumImpact";
        case HapticKind::HeavyImpact:
            return "HeavyImpact";
        case HapticKind::RigidImpact:
            return "RigidImpact";
        case HapticKind::SoftImpact:
            return "SoftImpact";
        case HapticKind::None:
            return "None";
    }
    // An int outside the list cast to HapticKind matches no case and lands here, so the result is
    // never null.
    return "Unknown";
}

size_t RecordingHapticDevice::CountOf(HapticKind kind) const {
    return static_cast<size_t>(std::count(played_.begin(), played_.end(), kind));
}

HapticDevice& HapticsOf(const Scene& scene) {
    // One static instance serves every scene without a device, so the returned reference stays
    // valid after the call.
    static SilentHapticDevice silence;
    HapticDevice* device = scene.Service<HapticDevice>();
    return device ? *device : silence;
}

}  // namespace mf
