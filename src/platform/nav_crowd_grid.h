#pragma once
// A crowd's agents sorted into square cells of the ground, so that an agent looks only at the few
// others near enough to touch it instead of at the whole crowd. Built from where the agents stand
// at one moment, it finds every pair that can touch for as long as no agent has moved further than
// Slack() from where it stood then, frame after frame; past that it must be built again. Pairs and
// lists come in increasing agent order, the order the crowd settles them in. Allocates only while
// the crowd grows.
#include <cmath>
#include <compare>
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
    // Whether it was built for this many agents and at least this reach.
    bool Fits(std::size_t agents, float reach) const { return builtAt_.size() == agents && reach <= reach_; }
    // When true the grid knows nothing, and every agent must be tried with every other.
    bool EveryoneNear() const { return everyoneNear_; }

    struct Pair {
        std::uint32_t first, second;  // first < second
        auto operator<=>(const Pair&) const = default;
    };
    // Every pair of agents that may touch, first with first.
    const std::vector<Pair>& Pairs() const { return pairs_; }
    // Where the pairs after `pair` start.
    std::size_t PairsAfter(Pair pair) const;

    // The agents numbered `first` or more that may be near enough to touch `member`, into `near`.
    void NeighboursOf(std::size_t member, std::size_t first, std::vector<std::size_t>& near) const;
    // The agents that may come to stand within `radius` and their own radius of the spine from
    // `from` to `to`, for as long as the grid holds, in increasing order.
    void AlongSpine(Vector3 from, Vector3 to, float radius, std::vector<std::size_t>& near) const;
    // Counts the builds, so a holder of lists drawn from the grid can tell they are out of date.
    std::uint64_t BuildCount() const { return buildCount_; }

    float Slack() const { return slack_; }
    // Whether the agent, standing at `now`, is still where the cells expect it. Asked after every
    // push, so kept where the crowd's passes can inline it.
    bool StillHolds(std::size_t member, Vector3 now) const {
        if (everyoneNear_) return true;
        const Vector3 then = builtAt_[member];
        return std::fabs(now.x - then.x) <= slack_ && std::fabs(now.z - then.z) <= slack_;
    }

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

    void FindPairs();
    bool MayTouch(std::size_t first, std::size_t second) const;
    struct SpineBounds {
        Vector3 low, high;
        float room;
    };
    bool MayComeNear(std::size_t member, float radius, const SpineBounds& spine) const;

    std::vector<Vector3> builtAt_;
    std::vector<float> radii_;
    std::vector<Pair> pairs_;
    std::vector<std::size_t> near_;  // scratch
    float reach_ = 0;
    std::vector<Cell> cells_;  // per agent
    // The agents bucket by bucket, each bucket's in increasing order; a bucket holds the agents of
    // every cell that hashes to it, told apart by their cells.
    std::vector<std::size_t> bucketStarts_;  // one more than there are buckets
    std::vector<std::size_t> bucketed_;
    std::vector<std::size_t> scratchStarts_;
    std::size_t bucketMask_ = 0;
    float cellSize_ = 0;
    float slack_ = 0;
    bool everyoneNear_ = true;
    std::uint64_t buildCount_ = 0;
};

}  // namespace mf
