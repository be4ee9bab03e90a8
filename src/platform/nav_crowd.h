#pragma once
// The walking agents of a scene as one crowd: at the end of every frame, once everyone has taken
// their step, agents that stand closer than their two radii are pushed apart along the ground,
// each by half the overlap, and kept on the walkable surface. A walker shoulders an idle agent
// aside instead of walking through it, and agents put down on the same spot spread out, so no two
// ever stand inside each other. Obstacles (things on the ground that do not walk) push agents out
// of their circle and are never pushed themselves. A scene service (`scene.Service<NavCrowd>()`).
#include <cstdint>
#include <vector>

#include "platform/nav_crowd_grid.h"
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
    // Whether an agent stands on the ground this frame is asked only of agents that something
    // pushes, and at most once a frame: the surface query is the dearest step of the crowd.
    enum class Stance : char { Unasked, Standing, Lifted };
    // Where the surface last kept an agent, so an agent that has not moved since, or is still over
    // the same polygon, needs no search of the surface to stay on it.
    struct Footing {
        NavPolygon ground;
        Vector3 settledAt;
        Vector3 settledWithin;  // the search extents it was settled with
        int settledOnBuild = 0;
        // Floor round where it last stayed put: while it is pushed about inside it, the surface
        // need not be asked whether it stays put or stands.
        NavFloorPatch patch;
    };

    bool PushPairs(const NavMesh& mesh, bool firstPass);
    bool PushOutOfObstacles(const NavMesh& mesh);
    void KeepEveryoneOnSurface(NavMesh& mesh);
    void BuildGrid();
    void BringGridUpToDate();
    bool StillInGrid(size_t member) const { return grid_.StillHolds(member, at_[member]); }
    // Asked after every push, so the usual answer, that the agent is still in its place, is inline.
    bool RefileIfAway(size_t member) {
        if (StillInGrid(member)) return false;
        Refile(member);
        return true;
    }
    void Refile(size_t member);
    bool PushEveryPairAfter(size_t first, size_t second, const NavMesh& mesh);
    // Asked of both agents of every pair that touches, so the usual answer, already known, is inline.
    bool Stands(size_t member, const NavMesh& mesh) {
        if (stances_[member] == Stance::Unasked) AskStance(member, mesh);
        return stances_[member] == Stance::Standing;
    }
    void AskStance(size_t member, const NavMesh& mesh);
    int PairNumber(size_t first, size_t second, const NavMesh& mesh);
    int ObstaclePairNumber(size_t obstacle, size_t member, const NavMesh& mesh);
    void RankWhoStands(const NavMesh& mesh);
    static size_t FirstTouching(const std::uint32_t* row, size_t count, size_t k, Vector3 from, float radius,
                                const Vector3* at, const float* radii);
    bool PushPairApart(size_t first, size_t second, const NavMesh& mesh);
    // An obstacle's swept circle's spine.
    struct Spine {
        Vector3 from, along;
        float length2;
    };
    // Read once a frame: nothing the crowd moves carries an obstacle, so it stands still while the
    // crowd is kept apart.
    struct ObstacleShape {
        Spine spine;
        float radius;
    };
    void ReadObstacles();
    static Spine SpineOf(const NavObstacle& obstacle);
    static Vector3 NearestOn(const Spine& spine, Vector3 at);
    static bool Near(const Spine& spine, Vector3 at, float apart);
    static size_t FirstNear(const size_t* listed, size_t count, size_t k, const ObstacleShape& shape, const Vector3* at,
                            const float* radii);
    bool PushOutOf(size_t obstacle, size_t member, const NavMesh& mesh);
    // Asked of every obstacle every pass, so the usual answer, the list as it was drawn, is inline.
    const std::vector<size_t>& NeighboursOf(size_t obstacle) {
        ObstacleNeighbours& kept = obstacleNeighbours_[obstacle];
        if (kept.known && kept.gridBuild == grid_.BuildCount()) return kept.agents;
        return DrawNeighbours(obstacle);
    }
    const std::vector<size_t>& DrawNeighbours(size_t obstacle);
    // The usual answer, that the agent needs no word with the surface to stay on it, asked first.
    bool StaysOnSurface(size_t member, const NavMesh& mesh);
    void KeepOnSurface(size_t member, NavMesh& mesh);
    bool IsSettled(size_t member, Vector3 at, const NavMesh& mesh) const;
    void Settle(size_t member, Vector3 at, const NavMesh& mesh);
    bool StaysInPatch(size_t member, Vector3 at, const NavMesh& mesh) const;
    void TakeStock();
    // An object without a parent stands exactly where it is put, so it is told once, when the crowd
    // is done with it; under a parent the object's own arithmetic decides where it ends up, and that
    // is read back at once.
    void MoveTo(size_t member, Vector3 to) {
        movedSinceKept_[member] = true;
        if (!rooted_[member]) return MoveUnderParent(member, to);
        at_[member] = to;
        unwritten_[member] = true;
    }
    void MoveUnderParent(size_t member, Vector3 to);
    void WriteBack();

    Scene* scene_ = nullptr;
    std::vector<NavAgent*> agents_;
    std::vector<Footing> footings_;     // per agent, kept from frame to frame
    std::vector<Stance> stances_;       // per agent, this frame
    std::vector<char> movedSinceKept_;  // per agent, this frame: moved since it was last kept on the surface
    std::vector<char> unwritten_;       // per agent, this frame: moved, and its object not yet told where to
    std::vector<int> standingRanks_;    // per agent, this frame: its place among those standing, once needed
    int standingCount_ = -1;            // this frame, once needed
    std::vector<NavObstacle*> obstacles_;
    std::vector<ObstacleShape> shapes_;  // per obstacle, this frame
    NavCrowdGrid grid_;
    bool gridStale_ = true;  // agents joined or left since it was built
    // Per agent, this frame: where it stands and how much ground it takes up, read once and kept
    // up to date with every move, so the dense passes read them without walking to the objects.
    std::vector<Vector3> at_;
    std::vector<float> radii_;
    std::vector<Vector3> extents_;  // each agent's search extents
    std::vector<char> rooted_;      // the agent's object has no parent
    // Per obstacle: the agents the grid found near it, and what they were found for.
    struct ObstacleNeighbours {
        bool known = false;
        bool everyone = false;  // the grid could not narrow it down
        std::uint64_t gridBuild = 0;
        Spine spine{};
        float radius = 0;
        NavCrowdGrid::SpineBounds bounds{};
        std::vector<size_t> agents;
    };
    std::vector<ObstacleNeighbours> obstacleNeighbours_;
    void KeepInList(ObstacleNeighbours& kept, size_t member) const;
    float largestRadius_ = 0;
};

}  // namespace mf
