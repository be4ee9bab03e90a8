#pragma once
// Fine square cells over the plan of a surface, each naming the polygon that the whole of the cell
// lies clearly inside of, if one does. Most questions about a point are asked well inside a
// polygon, and the cell under it answers them with a lookup instead of a test against every edge;
// a cell near an edge names nothing, and the point is tested as before. Allocates only while laid.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mf {

class NavDeepCells {
public:
    static constexpr std::uint16_t kNone = 0xffff;
    // How far each cell is grown before it is tried: more than the rounding of the lookup's
    // arithmetic, for a point no further out than kFarthest.
    static constexpr float kGrowth = 1e-3f;
    static constexpr float kFarthest = 1000.0f;

    // Cells over the plan from (minX, minZ) to (maxX, maxZ), none naming a polygon yet.
    void Lay(float minX, float minZ, float maxX, float maxZ);
    void Clear();

    // Names `polygon` in every cell within the bounds for which `deepAcross(minX, maxX, minZ, maxZ)`
    // vouches that the cell, grown by kGrowth, lies clearly inside it, unless another was named first.
    template <class DeepAcross>
    void Name(std::uint16_t polygon, float minX, float maxX, float minZ, float maxZ, DeepAcross deepAcross) {
        std::size_t x0, x1, z0, z1;
        if (!CellsAcross(minX, maxX, originX_, cellsX_, x0, x1) || !CellsAcross(minZ, maxZ, originZ_, cellsZ_, z0, z1))
            return;
        for (std::size_t z = z0; z <= z1; ++z) {
            for (std::size_t x = x0; x <= x1; ++x) {
                std::uint16_t& cell = cells_[z * cellsX_ + x];
                if (cell != kNone) continue;
                const float lowX = originX_ + static_cast<float>(x) * size_,
                            lowZ = originZ_ + static_cast<float>(z) * size_;
                if (deepAcross(lowX - kGrowth, lowX + size_ + kGrowth, lowZ - kGrowth, lowZ + size_ + kGrowth))
                    cell = polygon;
            }
        }
    }

    // The polygon named by the cell under (x, z), or kNone.
    std::uint16_t PolygonAt(float x, float z) const {
        const float fx = (x - originX_) * perCell_, fz = (z - originZ_) * perCell_;
        if (!(fx >= 0 && fx < static_cast<float>(cellsX_) && fz >= 0 && fz < static_cast<float>(cellsZ_))) return kNone;
        return cells_[static_cast<std::size_t>(fz) * cellsX_ + static_cast<std::size_t>(fx)];
    }

    // The widest run of cells along x through the one under (x, z), then as many rows of that run
    // as also name the polygon, when the cell under the point names it; a few cells each way at most.
    struct Box {
        float minX, maxX, minZ, maxZ;
    };
    bool BoxAround(std::uint16_t polygon, float x, float z, Box& box) const;

private:
    bool Names(std::size_t x0, std::size_t x1, std::size_t z, std::uint16_t polygon) const;
    bool CellsAcross(float low, float high, float origin, std::size_t cells, std::size_t& first,
                     std::size_t& last) const;

    std::vector<std::uint16_t> cells_;
    float originX_ = 0, originZ_ = 0, size_ = 1, perCell_ = 1;
    std::size_t cellsX_ = 0, cellsZ_ = 0;
};

}  // namespace mf
