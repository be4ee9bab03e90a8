/*
 * Places a floating reward once, when it is enabled: it picks a lane among the rewards still
 * rising nearby, lifts the text to it, then shifts it sideways past the patches to keep clear. Two
 * static lists carry the shared state, one of printed rewards and one of enabled patches. Both
 * span scenes, so their readers filter by scene, and objects must leave them when disabled or
 * destroyed.
 */
#include "farm/reward_text_lanes.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "presentation/text_particle_controller.h"

namespace mf {

namespace {
constexpr int kLanes = 4;
constexpr int kNoFreeLane = -1;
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

std::vector<RewardKeepClear*>& RewardKeepClear::Enabled() {
    static std::vector<RewardKeepClear*> enabled;
    return enabled;
}

void RewardKeepClear::OnEnabled() { Enabled().push_back(this); }

void RewardKeepClear::OnDisabled() { std::erase(Enabled(), this); }

// Erasing an absent entry does nothing, so running this after OnDisabled is harmless; it keeps a
// destroyed patch's pointer out of the list.
void RewardKeepClear::OnDestroyed() { OnDisabled(); }

float RewardTextLanes::StepAside(Vector3 textStart) const {
    const Camera* eye = Camera::Main(GetScene());
    if (!eye || RewardKeepClear::Enabled().empty()) return 0;
    const Vector3 from = eye->Object().Position();
    float shift = 0;
    for (const RewardKeepClear* patch : RewardKeepClear::Enabled()) {
        if (&patch->GetScene() != &GetScene()) continue;
        const Vector3 centre = patch->Object().Position();
        // How far along the ray from the eye through a point of the rise it meets the patch's level
        // (beyond the point: above 1; before it, for a patch standing higher than the point), or 0
        // when it never does.
        auto alongToGround = [&](Vector3 point) {
            // With the eye at height 10, a patch at 0 and a point at 2, this is -10 / -8 = 1.25. A
            // ray that is level or climbing gives 0, and the patch is skipped.
            const Vector3 ray = point - from;
            return ray.y < 0 && from.y > centre.y ? (centre.y - from.y) / ray.y : 0.0f;
        };
        // Starts from the shift gathered so far, so each patch is tested against the text as
        // earlier ones have already moved it.
        const Vector3 at = textStart + Vector3{shift, 0, 0};
        const Vector3 bottom = at - Vector3{0, halfHeight, 0}, top = at + Vector3{0, riseHeight + halfHeight, 0};
        const float alongBottom = alongToGround(bottom), alongTop = alongToGround(top);
        if (alongBottom <= 0 || alongTop <= 0) continue;
        const float nearZ = from.z + (bottom.z - from.z) * alongBottom;
        const float farZ = from.z + (top.z - from.z) * alongTop;
        if (std::max(nearZ, farZ) < centre.z - patch->halfSize.y ||
            std::min(nearZ, farZ) > centre.z + patch->halfSize.y)
            continue;
        // Across the view everything seen on that ground is `along` times its own size and offset.
        const float along = std::max(alongBottom, alongTop);
        const float x = from.x + (at.x - from.x) * along;
        const float reach = halfWidth * along + patch->halfSize.x + clearMargin;
        if (std::fabs(x - centre.x) >= reach) continue;
        // Moves to the nearer side, or right when centred. With the default sizes and along 1.25,
        // reach is 1.75 + 0.65 + 0.1 = 2.5; text seen 1 right of the centre needs 1.5 more on the
        // ground, which is 1.2 at the text's own depth.
        const float groundShift = x < centre.x ? (centre.x - reach) - x : (centre.x + reach) - x;
        shift += groundShift / along;
    }
    return shift;
}

bool RewardTextLanes::IsNeighbourOf(const RewardTextLanes& other) const {
    if (&other.GetScene() != &GetScene()) return false;
    // A reward older than its rise gives up its lane even if it is still enabled.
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
    return kNoFreeLane;
}

void RewardTextLanes::OnEnabled() {
    SceneObject* rising = text.Get();
    if (!rising) return;
    // Recorded on the first enabling only: later the text may still stand in its old lane, and
    // lifts would add up.
    if (!baseKnown_) {
        baseLocal_ = rising->LocalPosition();
        baseKnown_ = true;
    }
    startedAt_ = Time().Time();
    lane_ = FirstFreeLane();
    printed_ = lane_ != kNoFreeLane;
    if (TextParticleController* shown = GetComponent<TextParticleController>()) shown->SetShown(printed_);
    // An unprinted reward stays out of Rising, so it takes no lane from others.
    if (!printed_) {
        lane_ = 0;
        return;
    }
    Vector3 at = baseLocal_;
    at.y += laneHeight * static_cast<float>(lane_);
    rising->SetLocalPosition(at);
    // Measured after the lane lift, since a higher text is seen over different ground.
    const float aside = StepAside(rising->Position());
    if (aside != 0) {
        // The step is along the world's x, so it is turned into the rotated parent's space.
        rising->SetLocalPosition(at + Object().Rotation().Inverse() * Vector3{aside, 0, 0});
    }
    Rising().push_back(this);
}

void RewardTextLanes::OnDisabled() { std::erase(Rising(), this); }

void RewardTextLanes::OnDestroyed() { OnDisabled(); }

}  // namespace mf
