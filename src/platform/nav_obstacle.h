#pragma once
// Something on the walkable ground that does not walk (a crate, a post): the scene's crowd keeps
// walking agents out of a circle of `radius` round it while it is enabled. With a `stretch` the
// circle is swept along the ground from the obstacle to the obstacle plus `stretch`, so agents also
// keep off a strip beside it (the line a viewer sees it along, say).
#include "platform/component.h"
#include "platform/vector.h"

namespace mf {

class NavCrowd;

class NavObstacle : public Component {
public:
    float radius = 0.25f;
    Vector3 stretch;  // along the ground; its height is ignored

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    NavCrowd* Crowd() const;
};

}  // namespace mf
