#pragma once
// A crowd's agents sorted into square cells of the ground, so that an agent looks only at the few
// others near enough to touch it instead of at the whole crowd. Each agent is filed where it stood
// at one moment, and the grid finds every pair that can touch for as long as no agent has moved
// further than its own slack from where it was filed, frame after frame; an agent that goes past
// it is filed again on its own, where it stands then, and the rest of the crowd stays as it was.
// Neighbours come in increasing agent order, the order the crowd settles them in. Allocates only
// while the crowd grows or crowds closer than it ever has.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/vector.h"

namespace mf {

class NavCrowdGrid {
public:
    // `reach`: the furthest apart, along the ground, that two agents can touch (their two radii),
    // and `radii` each agent's own, which must stay as they are for as long as the grid is used.
    // Where the cells cannot be trusted (no reach, a position off every scale) every agent is near
    // every other, which is slow but never wrong.
    void Build(std::span<const Vector3> positions, std::span<const float> radii, float reach);
    // Files one agent again where it stands `now`, as a build would have filed it, and finds its
    // neighbours anew. A position off every scale leaves every agent near every other.
    void Refile(std::size_t member, Vector3 now);
    // Whether it was built for this many agents and at least this reach.
    bool Fits(std::size_t agents, float reach) const { return filedAt_.size() == agents && reach <= reach_; }
    // When true the grid knows nothing, and every agent must be tried with every other.
    bool EveryoneNear() const { return everyoneNear_; }

    // The agents numbered after `member` that may touch it, in increasing order.
    const std::vector<std::uint32_t>& Later(std::size_t member) const { return later_[member]; }

    // The agents that may come to stand within `radius` and their own radius of the spine from
    // `from` to `to`, for as long as the grid holds, in increasing order. False when that is
    // every agent, the grid or the spine being off every scale.
    bool AlongSpine(Vector3 from, Vector3 to, float radius, std::vector<std::size_t>& near) const;
    // What AlongSpine tests each agent against, for a spine from `from` to `to` and `radius`; it
    // holds until the grid is built again.
    struct SpineBounds {
        Vector3 low, high;
        float room;
        float margin;
    };
    SpineBounds BoundsOfSpine(Vector3 from, Vector3 to, float radius) const;
    // Whether one agent, as it is filed now, is among those AlongSpine would give for the spine.
    bool MayComeNear(std::size_t member, float radius, const SpineBounds& spine) const;
    // Counts the builds, and the refilings that left every agent near every other, so a holder of
    // lists drawn from the grid can tell they are out of date.
    std::uint64_t BuildCount() const { return buildCount_; }

    // How far the agent may move, along either axis, from where it was filed.
    float SlackOf(std::size_t member) const { return slacks_[member]; }
    // Whether the agent, standing at `now`, is still where the cells expect it. Asked after every
    // push, so kept where the crowd's passes can inline it.
    bool StillHolds(std::size_t member, Vector3 now) const {
        if (everyoneNear_) return true;
        const Vector3 then = filedAt_[member];
        const float slack = slacks_[member];
        return std::fabs(now.x - then.x) <= slack && std::fabs(now.z - then.z) <= slack;
    }
    // The first agent from `member` on that, standing at `now`, is no longer where the cells
    // expect it; as many as there are if none.
    std::size_t FirstAway(std::span<const Vector3> now, std::size_t member) const;

private:
    struct Cell {
        std::int64_t x = 0, z = 0;
        bool operator==(const Cell&) const = default;
    };
    struct CellRange {
        std::int64_t x0, x1, z0, z1;
    };
    bool CellOf(Vector3 p, Cell& cell) const;
    std::size_t BucketOf(Cell cell) const;
    void Collect(CellRange range, std::size_t first, std::vector<std::size_t>& near) const;
    void Everyone(std::size_t first, std::vector<std::size_t>& near) const;
    void KnowNothing();
    void Unfile(std::size_t member);
    void FindNeighbours(std::size_t member);

    bool MayTouch(std::size_t first, std::size_t second) const;
    static SpineBounds BoundsOf(Vector3 from, Vector3 to, float reach);

    std::vector<Vector3> filedAt_;
    std::vector<float> radii_;
    std::vector<float> slacks_;
    // Per agent, the agents that may touch it, numbered before it and after it. Kept as long as
    // the most agents the grid has held, so that a smaller crowd frees nothing it will need again.
    std::vector<std::vector<std::uint32_t>> earlier_, later_;
    std::vector<std::size_t> found_;  // scratch
    float reach_ = 0;
    float largestSlack_ = 0;
    std::vector<Cell> cells_;  // per agent
    // The agents of every cell that hashes to a bucket, in no order, told apart by their cells;
    // as many buckets as the largest crowd needed, of which the mask says how many are in use.
    std::vector<std::vector<std::uint32_t>> buckets_;
    std::size_t bucketMask_ = 0;
    float cellSize_ = 0;
    bool everyoneNear_ = true;
    std::uint64_t buildCount_ = 0;
};

}  // namespace mf
