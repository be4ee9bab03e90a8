/*
 * Sizes a ring to the footprint of the animal it is parented to and makes it pulse. Enabling
 * restarts the pulse and measures the model once; each drawn frame then scales from that stored
 * width, so the swell cannot build up.
 */
#include "farm/candidate_ring.h"

#include <algorithm>

#include "animals/merge_animal.h"
#include "math/scalar_math.h"
#include "platform/frame_time.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace mf {

CandidateRing::CandidateRing() : ease_(MathU::GetFloatEasingFunction(MathU::Ease::EaseInOutSine)) {}

void CandidateRing::OnEnabled() {
    phase_ = 0;
    FitToAnimal();
}

void CandidateRing::FitToAnimal() {
    const SceneObject* animal = Object().Parent();
    const MergeAnimal* merge = animal ? animal->GetComponent<MergeAnimal>() : nullptr;
    const MeshRenderer* model = merge ? merge->rend.Get() : nullptr;
    if (!model || !model->mesh) return;
    const Vector3 extents = model->mesh->GetBounds().extents;
    const Vector3 scale = model->Object().LocalScale();
    fitted_ = std::max(extents.x * scale.x, extents.z * scale.z) * margin;
    Object().SetLocalScale({fitted_, 1, fitted_});
}

void CandidateRing::OnEveryFrame() {
    phase_ += Time().SmoothedDeltaTime();
    // The ring's breath is only looked at.
    if (!GetScene().IsDrawn()) return;
    // PingPong over half the period rises and falls once per breath: 0.2 s into 0.8 s gives 0.2 /
    // 0.4 = 0.5, so the ring is 1.04 times its fitted width.
    const float half = breathSeconds * 0.5f;
    const float swell = ease_(0, breath, PingPong(phase_, half) / half);
    const float width = fitted_ * (1 + swell);
    Object().SetLocalScale({width, 1, width});
}

}  // namespace mf
