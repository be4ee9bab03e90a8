#include "farm/reward_text_lanes.h"

#include <algorithm>
#include <cmath>

#include "platform/scene.h"
#include "platform/scene_object.h"

namespace mf {

namespace {
constexpr int kLanes = 4;  // past this the rewards are so many that the oldest lane is reused
constexpr size_t kUsualRising = 64;
}  // namespace

std::vector<RewardTextLanes*>& RewardTextLanes::Rising() {
    static std::vector<RewardTextLanes*> rising = [] {
        std::vector<RewardTextLanes*> v;
        v.reserve(kUsualRising);
        return v;
    }();
    return rising;
}

bool RewardTextLanes::IsNeighbourOf(const RewardTextLanes& other) const {
    if (&other.GetScene() != &GetScene()) return false;
    if (Time().Time() - other.startedAt_ > riseSeconds) return false;
    const Vector3 a = Object().Position(), b = other.Object().Position();
    return std::fabs(a.x - b.x) < neighbourWidth && std::fabs(a.z - b.z) < neighbourDepth;
}

int RewardTextLanes::FirstFreeLane() const {
    bool taken[kLanes] = {};
    for (const RewardTextLanes* other : Rising())
        if (other != this && IsNeighbourOf(*other)) taken[other->lane_ % kLanes] = true;
    for (int lane = 0; lane < kLanes; ++lane)
        if (!taken[lane]) return lane;
    return 0;
}

void RewardTextLanes::OnEnabled() {
    SceneObject* rising = text.Get();
    if (!rising) return;
    if (!baseKnown_) {
        baseHeight_ = rising->LocalPosition().y;
        baseKnown_ = true;
    }
    startedAt_ = Time().Time();
    lane_ = FirstFreeLane();
    Vector3 at = rising->LocalPosition();
    at.y = baseHeight_ + laneHeight * static_cast<float>(lane_);
    rising->SetLocalPosition(at);
    Rising().push_back(this);
}

void RewardTextLanes::OnDisabled() { std::erase(Rising(), this); }

void RewardTextLanes::OnDestroyed() { OnDisabled(); }

}  // namespace mf
