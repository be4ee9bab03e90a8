#pragma once
// Blocky models built in code. Two builders:
// - VoxelMeshBuilder: free-standing coloured boxes (any centre and size), each with six flat faces.
//   Good for animals, trees and props assembled from a few dozen blocks.
// - VoxelGrid: unit cells on an integer grid; faces between two filled cells are left out, so a
//   solid lump of cells costs only its outer skin.
// Both produce one mesh with flat normals and per-vertex colours. The look is bright and blocky:
// colours are used as given (the toon shader does the shading), with an optional gentle darkening
// of the lower faces that keeps blocks readable without lighting.
#include <memory>
#include <string>
#include <vector>

#include "platform/mesh.h"
#include "platform/quaternion.h"

namespace mf {

struct VoxelBox {
    Vector3 center;
    Vector3 size = Vector3::One();
    Color color = Color::White();
    Quaternion rotation;  // about the box's own centre
};

class VoxelMeshBuilder {
public:
    VoxelMeshBuilder& AddBox(Vector3 center, Vector3 size, Color color);
    VoxelMeshBuilder& AddBox(const VoxelBox& box);
    VoxelMeshBuilder& AddCube(Vector3 center, float edge, Color color) {
        return AddBox(center, {edge, edge, edge}, color);
    }
    // A round column standing on `baseCenter`, drawn as stacked boxes of shrinking width (a stepped
    // disc seen from above). `steps` boxes per quarter outline; 1 gives a plain square column.
    VoxelMeshBuilder& AddBlockyCylinder(Vector3 baseCenter, float radius, float height, Color color, int steps = 3);
    // A ball of boxes: `slices` horizontal slabs, each a blocky disc of the sphere's width there.
    VoxelMeshBuilder& AddBlockySphere(Vector3 center, float radius, Color color, int slices = 5);
    // A hollow square pipe along y made of `rings` stacked rings of four wall boxes each. Rings give
    // a deformer vertices to work with along the pipe's length.
    VoxelMeshBuilder& AddBlockyTube(Vector3 baseCenter, float outerHalfWidth, float wallThickness, float height,
                                    Color color, int rings = 8);

    // Darkens side faces by `side` and bottom faces by `bottom` (0 = as given). Off by default.
    VoxelMeshBuilder& SetFaceShading(float side, float bottom);

    size_t BoxCount() const { return boxes_.size(); }
    const std::vector<VoxelBox>& Boxes() const { return boxes_; }
    void Clear() { boxes_.clear(); }

    // 24 vertices and 36 indices per box.
    void BuildInto(Mesh& mesh) const;
    Mesh Build(std::string name = "voxel") const;
    // A mesh that builds these boxes when it is first read (see Mesh::BuildLater); its bounds are
    // measured from the boxes without building.
    std::shared_ptr<Mesh> BuildShared(std::string name = "voxel") const;

private:
    std::vector<VoxelBox> boxes_;
    float sideShade_ = 0, bottomShade_ = 0;
};

// A dense grid of cells, each empty or filled with a colour. Cell (x, y, z) spans
// origin + cellSize * [x, x+1] (and likewise on y and z).
class VoxelGrid {
public:
    VoxelGrid(int sizeX, int sizeY, int sizeZ, float cellSize = 0.1f, Vector3 origin = {});

    int SizeX() const { return sizeX_; }
    int SizeY() const { return sizeY_; }
    int SizeZ() const { return sizeZ_; }
    float CellSize() const { return cellSize_; }
    bool InRange(int x, int y, int z) const;
    bool IsFilled(int x, int y, int z) const;  // false outside the grid
    Color CellColor(int x, int y, int z) const;
    // Out-of-range cells are ignored.
    void Set(int x, int y, int z, Color color);
    void ClearCell(int x, int y, int z);
    // Fills the inclusive cell range [x0..x1] x [y0..y1] x [z0..z1], clipped to the grid.
    void Fill(int x0, int y0, int z0, int x1, int y1, int z1, Color color);
    size_t FilledCount() const;
    // The centre of a cell in mesh space: where a separate block for it would stand.
    Vector3 CellCenter(int x, int y, int z) const;

    // Only faces that border an empty cell (or the grid's edge) are emitted: 4 vertices, 6 indices each.
    void BuildInto(Mesh& mesh) const;
    std::shared_ptr<Mesh> BuildShared(std::string name = "voxel grid") const;

private:
    size_t IndexOf(int x, int y, int z) const;

    int sizeX_, sizeY_, sizeZ_;
    float cellSize_;
    Vector3 origin_;
    std::vector<Color> colors_;
    std::vector<uint8_t> filled_;
};

// Appends the six faces of one box, flat normals; the box is rotated about its centre.
void AppendVoxelBox(Mesh& mesh, const VoxelBox& box, float sideShade = 0, float bottomShade = 0);

// Shared meshes for the common single-block cases, centred on the origin.
std::shared_ptr<Mesh> MakeCubeMesh(float edge, Color color);
std::shared_ptr<Mesh> MakeBoxMesh(Vector3 size, Color color);
// A flat quad in the x-y plane facing -z (towards a camera looking along +z), uvs 0..1 with v = 0 at
// the top edge. Used for billboards and sprites.
std::shared_ptr<Mesh> MakeQuadMesh(Vector2 size, Color color = Color::White());

}  // namespace mf
