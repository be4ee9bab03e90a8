#pragma once
// The device that plays haptic feedback, behind an interface so the game runs (and is tested)
// without one. Provide one to the scene with `scene.Provide<HapticDevice>(&device)`; HapticsOf finds
// it and falls back to silence.
#include <cstddef>
#include <vector>

namespace mf {

class Scene;

// Numbered as phone haptic interfaces number their kinds; values outside the list pass through.
enum class HapticKind : int {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

const char* HapticKindName(HapticKind kind);

class HapticDevice {
public:
    virtual ~HapticDevice() = default;
    virtual void Play(HapticKind kind) = 0;
};

class SilentHapticDevice final : public HapticDevice {
public:
    void Play(HapticKind) override {}
};

// Keeps every request in order, for tests.
class RecordingHapticDevice final : public HapticDevice {
public:
    void Play(HapticKind kind) override { played_.push_back(kind); }
    const std::vector<HapticKind>& Played() const { return played_; }
    size_t CountOf(HapticKind kind) const;
    void Clear() { played_.clear(); }

private:
    std::vector<HapticKind> played_;
};

// The scene's device, or a silent one when none is provided.
HapticDevice& HapticsOf(const Scene& scene);

}  // namespace mf
