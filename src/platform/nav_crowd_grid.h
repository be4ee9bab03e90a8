#pragma once
// A crowd's agents sorted into square cells of the ground, so that an agent looks only at the few
// others near enough to touch it instead of at the whole crowd. Built from where the agents stand
// at one moment, it finds every agent that can touch another for as long as none of them has moved
// further than Slack() from where it stood then; past that it must be built again. Lists come in
// increasing agent order, the order the crowd settles them in. Allocates only while the crowd grows.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/vector.h"

namespace mf {

class NavCrowdGrid {
public:
    // `reach`: the furthest apart, along the ground, that two agents can touch (their two radii).
    // Where the cells cannot be trusted (no reach, a position off every scale) every agent is near
    // every other, which is slow but never wrong.
    void Build(std::span<const Vector3> positions, float reach);

    // The agents numbered `first` or more that may be near enough to touch `member`, into `near`.
    void NeighboursOf(std::size_t member, std::size_t first, std::vector<std::size_t>& near) const;
    // The agents numbered `first` or more that may stand within `reach` of the spine from `from` to `to`.
    void AlongSpine(Vector3 from, Vector3 to, float reach, std::size_t first, std::vector<std::size_t>& near) const;

    float Slack() const { return slack_; }
    // Whether the agent, standing at `now`, is still where the cells expect it.
    bool StillHolds(std::size_t member, Vector3 now) const;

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

    std::vector<Vector3> builtAt_;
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
};

}  // namespace mf
