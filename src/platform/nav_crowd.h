#pragma once
// The walking agents of a scene as one crowd: at the end of every frame, once everyone has taken
// their step, agents that stand closer than their two radii are pushed apart along the ground,
// each by half the overlap, and kept on the walkable surface. A walker shoulders an idle agent
// aside instead of walking through it, and agents put down on the same spot spread out, so no two
// ever stand inside each other. Obstacles (things on the ground that do not walk) push agents out
// of their circle and are never pushed themselves. A scene service (`scene.Service<NavCrowd>()`).
#include <vector>

#include "platform/nav_mesh.h"
#include "platform/scene.h"
#include "platform/vector.h"

namespace mf {

class NavAgent;
class NavObstacle;

class NavCrowd : public FrameSystem {
public:
    // Passes over every pair per frame: each pass settles most of what the pushes of the one
    // before stirred up among neighbours.
    static constexpr int kPasses = 4;
    // An agent this far above or below the walkable surface is off the ground, not in the crowd.
    static constexpr float kStandingTolerance = 0.1f;

    NavCrowd();
    void AttachTo(Scene& scene);

    // Agents join while enabled; joining twice or leaving when absent does nothing.
    void Join(NavAgent& agent);
    void Leave(NavAgent& agent);
    size_t Size() const { return agents_.size(); }
    void Add(NavObstacle& obstacle);
    void Remove(NavObstacle& obstacle);

    void KeepApart();
    void FrameEnded(double /*now*/) override { KeepApart(); }

private:
    void FindWhoStands(const NavMesh& mesh);
    bool PushPairApart(NavAgent& a, NavAgent& b, int pairNumber);
    bool PushOutOf(const NavObstacle& obstacle, NavAgent& agent, int pairNumber);
    void KeepOnSurface(size_t member, NavMesh& mesh);

    Scene* scene_ = nullptr;
    std::vector<NavAgent*> agents_;
    std::vector<char> standing_;       // per agent, this frame
    std::vector<NavPolygon> grounds_;  // per agent, where the surface last kept it
    std::vector<NavObstacle*> obstacles_;
};

}  // namespace mf
