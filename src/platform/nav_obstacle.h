#pragma once
// Something on the walkable ground that does not walk (a crate, a post): the scene's crowd keeps
// walking agents out of a circle of `radius` round it while it is enabled.
#include "platform/component.h"

namespace mf {

class NavCrowd;

class NavObstacle : public Component {
public:
    float radius = 0.25f;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    NavCrowd* Crowd() const;
};

}  // namespace mf
