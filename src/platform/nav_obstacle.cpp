/*
 * Keeps the obstacle listed with the scene's crowd from its enabled moment to its disabled or
 * destroyed one; without a crowd, nothing happens.
 */
#include "platform/nav_obstacle.h"

#include "platform/nav_crowd.h"
#include "platform/scene.h"

namespace mf {

NavCrowd* NavObstacle::Crowd() const { return GetScene().Service<NavCrowd>(); }

void NavObstacle::OnEnabled() {
    if (NavCrowd* crowd = Crowd()) crowd->Add(*this);
}

void NavObstacle::OnDisabled() {
    if (NavCrowd* crowd = Crowd()) crowd->Remove(*this);
}

void NavObstacle::OnDestroyed() { OnDisabled(); }

}  // namespace mf
