#pragma once
// The marker under a merge candidate. One marker template serves every level, so the marker fits
// itself to the animal it is put under each time it is shown, and breathes gently while shown.
#include "math/easing.h"
#include "platform/component.h"
#include "platform/vector.h"

namespace mf {

class CandidateRing : public Component {
public:
    // How much wider than the animal's footprint the ring is drawn.
    float margin = 1.25f;
    // The breath: this share larger at its fullest, one breath every `breathSeconds`.
    float breath = 0.08f;
    float breathSeconds = 0.8f;

    CandidateRing();
    // The ring's half width, before the breath: fitted to the animal it stands under.
    float FittedHalfWidth() const { return fitted_; }

protected:
    void OnEnabled() override;
    void OnEveryFrame() override;

private:
    void FitToAnimal();

    MathU::FloatEasingFunction ease_;
    float fitted_ = 0.5f;
    float phase_ = 0;
};

}  // namespace mf
