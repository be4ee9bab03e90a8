/*
 * Turns boxes and grid cells into mesh faces, each with four vertices of its own so that normals
 * and colours stay flat. Everything but the quad starts from the kFaces table and ends in
 * AppendFace. The box builder only collects boxes; they become geometry in BuildInto, or through a
 * VoxelRecipe holding a copy of the builder once a shared mesh is read. The grid instead keeps a
 * colour and a filled flag per cell and looks at neighbours while building to skip hidden faces.
 */
#include "platform/voxel_mesh.h"

#include <algorithm>
#include <cmath>

namespace mf {

namespace {

// One face of a unit box: outward normal and two edge directions with Cross(u, v) = normal, so the
// corner order -u-v, +u-v, +u+v, -u+v winds as mesh.h requires.
struct FaceFrame {
    Vector3 normal, u, v;
};
// Each normal has a single component of 1 or -1, so VoxelGrid can also use it as the integer step
// to the neighbouring cell. A changed entry must keep that as well as the cross-product rule.
constexpr FaceFrame kFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};
// Paired by index with the corner order: corner 0 (-u-v) gets (0, 1), and the +v edge has texture
// v = 0.
constexpr Vector2 kFaceUvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

Color Shade(Color c, float amount) {
    // The amount is a share of darkness: 0.25 turns a channel of 0.8 into 0.6. Clamping keeps an
    // amount above 1 from giving negative colours, and alpha is left alone.
    const float keep = 1 - std::clamp(amount, 0.0f, 1.0f);
    return {c.r * keep, c.g * keep, c.b * keep, c.a};
}

Color FaceColor(Color base, Vector3 normal, float sideShade, float bottomShade) {
    // Expects the normal after rotation, so a tipped box is shaded by where its faces really
    // point. The 0.5 limit counts a face as top when its normal is within 60 degrees of straight
    // up, and the bottom likewise.
    if (normal.y > 0.5f) return base;
    if (normal.y < -0.5f) return Shade(base, bottomShade);
    return Shade(base, sideShade);
}

// The four corners of a face, in the order mesh.h's winding wants them.
struct FaceCorners {
    Vector3 at[4];
};

FaceCorners CornersOf(Vector3 center, Vector3 u, Vector3 v) {
    // u and v are half edges, so opposite corners lie a full edge apart.
    return {{center - u - v, center + u - v, center + u + v, center - u + v}};
}

void AppendFace(Mesh& mesh, const FaceCorners& corners, Vector3 normal, Color color) {
    uint32_t first = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t index = mesh.AddVertex(corners.at[i], normal, color, kFaceUvs[i]);
        if (i == 0) first = index;
    }
    // Relies on AddVertex handing out consecutive indices, as only the first one is kept.
    mesh.AddQuad(first, first + 1, first + 2, first + 3);
}

Vector3 Half(Vector3 size) { return size * 0.5f; }

// Calls `face(corners, normal)` for each of a box's six faces in building order. Building and
// measuring a box both come through here, so they see the very same corners.
template <class FaceFn>
void ForEachBoxFace(const VoxelBox& box, FaceFn&& face) {
    const Vector3 half = Half(box.size);
    for (const FaceFrame& frame : kFaces) {
        // Only rotated, never scaled by the box size, so the normal keeps its unit length.
        const Vector3 normal = box.rotation * frame.normal;
        // For an unrotated box of size (2, 4, 6), half is (1, 2, 3); the +x face then has toFace
        // (1, 0, 0), u (0, 2, 0) and v (0, 0, 3), and its first corner is center + (1, -2, -3).
        const Vector3 toFace = box.rotation * Vector3::Scale(frame.normal, half);
        const Vector3 u = box.rotation * Vector3::Scale(frame.u, half);
        const Vector3 v = box.rotation * Vector3::Scale(frame.v, half);
        face(CornersOf(box.center + toFace, u, v), normal);
    }
}

// What BuildShared hands its mesh: the builder's boxes, built when the mesh is first read.
class VoxelRecipe final : public MeshRecipe {
public:
    // Copies the builder, so boxes added or cleared afterwards don't alter a mesh that is still
    // waiting to be built.
    explicit VoxelRecipe(const VoxelMeshBuilder& builder) : builder_(builder) {}
    void BuildInto(Mesh& mesh) const override { builder_.BuildInto(mesh); }
    void VisitPositions(const std::function<void(Vector3)>& visit) const override {
        ForEachCorner([&visit](Vector3 corner) { visit(corner); });
    }
    GrowingBounds Measure() const override {
        GrowingBounds measured;
        // Each box corner belongs to three faces and arrives three times, which doesn't change the
        // bounds.
        ForEachCorner([&measured](Vector3 corner) { measured.Add(corner); });
        return measured;
    }

private:
    template <class CornerFn>
    void ForEachCorner(CornerFn&& visit) const {
        for (const VoxelBox& box : builder_.Boxes())
            ForEachBoxFace(box, [&visit](const FaceCorners& corners, Vector3) {
                // Same corner order as AppendFace, so positions are visited in the order BuildInto
                // adds its vertices.
                for (const Vector3& corner : corners.at) visit(corner);
            });
    }

    VoxelMeshBuilder builder_;
};

}  // namespace

// Adds to whatever the mesh already holds and doesn't filter empty boxes; clearing is left to
// BuildInto and filtering to AddBox.
void AppendVoxelBox(Mesh& mesh, const VoxelBox& box, float sideShade, float bottomShade) {
    ForEachBoxFace(box, [&](const FaceCorners& corners, Vector3 normal) {
        AppendFace(mesh, corners, normal, FaceColor(box.color, normal, sideShade, bottomShade));
    });
}

VoxelMeshBuilder& VoxelMeshBuilder::AddBox(Vector3 center, Vector3 size, Color color) {
    return AddBox(VoxelBox{center, size, color, Quaternion::Identity()});
}

VoxelMeshBuilder& VoxelMeshBuilder::AddBox(const VoxelBox& box) {
    // A box with no volume draws nothing worth its 24 vertices.
    if (box.size.x > 0 && box.size.y > 0 && box.size.z > 0) boxes_.push_back(box);
    return *this;
}

VoxelMeshBuilder& VoxelMeshBuilder::AddBlockyCylinder(Vector3 baseCenter, float radius, float height, Color color,
                                                      int steps) {
    // Boxes are placed by their centre, so the base is raised by half the height.
    const Vector3 center = baseCenter + Vector3(0, height * 0.5f, 0);
    // Also catches zero and negative step counts before the division below.
    if (steps <= 1) return AddBox(center, {radius * 2, height, radius * 2}, color);
    // Crossed rectangles whose corners sit on the circle: together they outline a stepped disc.
    constexpr float kQuarterTurn = 1.5707963f;
    for (int k = 0; k < steps; ++k) {
        // Samples the middle of each equal slice of the quarter turn, so no box becomes a flat
        // sliver at 0 or 90 degrees. Three steps give 15, 45 and 75 degrees; with radius 1 the
        // half widths are about 0.97 x 0.26, 0.71 x 0.71 and 0.26 x 0.97. The boxes overlap and
        // all have the full height.
        const float angle = (k + 0.5f) / steps * kQuarterTurn;
        AddBox(center, {2 * radius * std::cos(angle), height, 2 * radius * std::sin(angle)}, color);
    }
    return *this;
}

VoxelMeshBuilder& VoxelMeshBuilder::AddBlockySphere(Vector3 center, float radius, Color color, int slices) {
    slices = std::max(1, slices);
    const float slab = 2 * radius / slices;
    for (int i = 0; i < slices; ++i) {
        // The height of the slab's middle, where the sphere's width is taken. Radius 1 with 5
        // slices gives slabs 0.4 thick at y = -0.8, -0.4, 0, 0.4 and 0.8, with r about 0.6, 0.92,
        // 1, 0.92 and 0.6.
        const float y = -radius + (i + 0.5f) * slab;
        const float r = std::sqrt(std::max(0.0f, radius * radius - y * y));
        // AddBlockyCylinder wants the bottom of the slab, hence the half slab taken off. With 2
        // steps, each slice costs two boxes.
        AddBlockyCylinder(center + Vector3(0, y - slab * 0.5f, 0), r, slab, color, 2);
    }
    return *this;
}

VoxelMeshBuilder& VoxelMeshBuilder::AddBlockyTube(Vector3 baseCenter, float outerHalfWidth, float wallThickness,
                                                  float height, Color color, int rings) {
    rings = std::max(1, rings);
    // A wall thicker than the half width would make inner negative. At exactly the half width the
    // two z walls fill the pipe and AddBox drops the x walls, whose inner length is 0.
    // outerHalfWidth must not be negative, since std::clamp needs ordered limits.
    wallThickness = std::clamp(wallThickness, 0.0f, outerHalfWidth);
    const float ringHeight = height / rings;
    const float outer = outerHalfWidth * 2;
    const float inner = outer - 2 * wallThickness;
    // Puts the wall's outer side on the pipe's outline: half width 1 and thickness 0.2 give 0.9,
    // so the wall covers 0.8 to 1.
    const float wallOffset = outerHalfWidth - wallThickness * 0.5f;
    for (int i = 0; i < rings; ++i) {
        const Vector3 c = baseCenter + Vector3(0, (i + 0.5f) * ringHeight, 0);
        // The z walls span the full width and own the corners; the x walls fit between them with
        // length inner, so no walls overlap.
        AddBox(c + Vector3(0, 0, wallOffset), {outer, ringHeight, wallThickness}, color);
        AddBox(c - Vector3(0, 0, wallOffset), {outer, ringHeight, wallThickness}, color);
        AddBox(c + Vector3(wallOffset, 0, 0), {wallThickness, ringHeight, inner}, color);
        AddBox(c - Vector3(wallOffset, 0, 0), {wallThickness, ringHeight, inner}, color);
    }
    return *this;
}

VoxelMeshBuilder& VoxelMeshBuilder::SetFaceShading(float side, float bottom) {
    // Read only when building, so it applies to all boxes, including those added earlier.
    sideShade_ = side;
    bottomShade_ = bottom;
    return *this;
}

void VoxelMeshBuilder::BuildInto(Mesh& mesh) const {
    mesh.Clear();
    // Six faces per box, each with 4 vertices and 6 indices.
    mesh.Reserve(boxes_.size() * 24, boxes_.size() * 36);
    for (const VoxelBox& box : boxes_) AppendVoxelBox(mesh, box, sideShade_, bottomShade_);
}

Mesh VoxelMeshBuilder::Build(std::string name) const {
    Mesh mesh(std::move(name));
    BuildInto(mesh);
    return mesh;
}

std::shared_ptr<Mesh> VoxelMeshBuilder::BuildShared(std::string name) const {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    // The recipe takes its own copy of the builder, which may therefore go away before the mesh is
    // read.
    mesh->BuildLater(std::make_shared<VoxelRecipe>(*this));
    return mesh;
}

// --- VoxelGrid -------------------------------------------------------------------------------------

VoxelGrid::VoxelGrid(int sizeX, int sizeY, int sizeZ, float cellSize, Vector3 origin)
    : sizeX_(std::max(0, sizeX)),
      sizeY_(std::max(0, sizeY)),
      sizeZ_(std::max(0, sizeZ)),
      cellSize_(cellSize),
      origin_(origin) {
    // Widening the first factor makes the whole product size_t, so big grids don't overflow int. A
    // negative size was raised to 0 and yields an empty grid.
    const size_t cells = static_cast<size_t>(sizeX_) * sizeY_ * sizeZ_;
    colors_.assign(cells, Color::White());
    filled_.assign(cells, 0);
}

bool VoxelGrid::InRange(int x, int y, int z) const {
    return x >= 0 && y >= 0 && z >= 0 && x < sizeX_ && y < sizeY_ && z < sizeZ_;
}

// x runs fastest, then y, then z: in a 4 x 3 x 2 grid, cell (1, 2, 1) is (1 * 3 + 2) * 4 + 1 = 21.
// There is no range check, so callers test InRange first.
size_t VoxelGrid::IndexOf(int x, int y, int z) const { return (static_cast<size_t>(z) * sizeY_ + y) * sizeX_ + x; }

bool VoxelGrid::IsFilled(int x, int y, int z) const { return InRange(x, y, z) && filled_[IndexOf(x, y, z)]; }

Color VoxelGrid::CellColor(int x, int y, int z) const {
    // An emptied cell still returns its last colour, and one never set returns white; use IsFilled
    // to tell whether a cell is there.
    return InRange(x, y, z) ? colors_[IndexOf(x, y, z)] : Color::Clear();
}

void VoxelGrid::Set(int x, int y, int z, Color color) {
    if (!InRange(x, y, z)) return;
    const size_t i = IndexOf(x, y, z);
    filled_[i] = 1;
    colors_[i] = color;
}

void VoxelGrid::ClearCell(int x, int y, int z) {
    if (InRange(x, y, z)) filled_[IndexOf(x, y, z)] = 0;
}

void VoxelGrid::Fill(int x0, int y0, int z0, int x1, int y1, int z1, Color color) {
    // Corners may come in either order. Sorting has to precede clipping, which treats the first as
    // the low end and the second as the high end.
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    if (z0 > z1) std::swap(z0, z1);
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), z0 = std::max(z0, 0);
    // A range wholly outside ends up reversed and fills nothing: x from 6 to 9 in a grid 4 wide
    // becomes 6..3.
    x1 = std::min(x1, sizeX_ - 1), y1 = std::min(y1, sizeY_ - 1), z1 = std::min(z1, sizeZ_ - 1);
    for (int z = z0; z <= z1; ++z)
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Set(x, y, z, color);
}

// Counts flags equal to 1, the value Set stores.
size_t VoxelGrid::FilledCount() const { return static_cast<size_t>(std::count(filled_.begin(), filled_.end(), 1)); }

Vector3 VoxelGrid::CellCenter(int x, int y, int z) const {
    return origin_ + Vector3(x + 0.5f, y + 0.5f, z + 0.5f) * cellSize_;
}

void VoxelGrid::BuildInto(Mesh& mesh) const {
    mesh.Clear();
    const float half = cellSize_ * 0.5f;
    for (int z = 0; z < sizeZ_; ++z)
        for (int y = 0; y < sizeY_; ++y)
            for (int x = 0; x < sizeX_; ++x) {
                if (!IsFilled(x, y, z)) continue;
                const Vector3 center = CellCenter(x, y, z);
                const Color color = colors_[IndexOf(x, y, z)];
                for (const FaceFrame& face : kFaces) {
                    const int nx = x + static_cast<int>(face.normal.x);
                    const int ny = y + static_cast<int>(face.normal.y);
                    const int nz = z + static_cast<int>(face.normal.z);
                    // IsFilled is false outside the grid, so border cells keep their outer faces.
                    // Two touching cells give 10 faces instead of 12.
                    if (IsFilled(nx, ny, nz)) continue;  // hidden between two cells
                    AppendFace(mesh, CornersOf(center + face.normal * half, face.u * half, face.v * half), face.normal,
                               color);
                }
            }
}

std::shared_ptr<Mesh> VoxelGrid::BuildShared(std::string name) const {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    // Builds at once, unlike VoxelMeshBuilder::BuildShared, so later changes to the grid don't
    // reach this mesh.
    BuildInto(*mesh);
    return mesh;
}

// --- single shapes ---------------------------------------------------------------------------------

std::shared_ptr<Mesh> MakeCubeMesh(float edge, Color color) { return MakeBoxMesh({edge, edge, edge}, color); }

std::shared_ptr<Mesh> MakeBoxMesh(Vector3 size, Color color) {
    auto mesh = std::make_shared<Mesh>("box");
    // Goes around AddBox and its volume test, so a size with a zero side still produces six faces.
    AppendVoxelBox(*mesh, VoxelBox{Vector3::Zero(), size, color, Quaternion::Identity()});
    return mesh;
}

std::shared_ptr<Mesh> MakeQuadMesh(Vector2 size, Color color) {
    auto mesh = std::make_shared<Mesh>("quad");
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    const Vector3 normal = Vector3::Back();
    // Lower-left, upper-left, upper-right, lower-right: clockwise as seen from the front (-z side).
    const uint32_t a = mesh->AddVertex({-hx, -hy, 0}, normal, color, {0, 1});
    mesh->AddVertex({-hx, hy, 0}, normal, color, {0, 0});
    mesh->AddVertex({hx, hy, 0}, normal, color, {1, 0});
    mesh->AddVertex({hx, -hy, 0}, normal, color, {1, 1});
    mesh->AddQuad(a, a + 1, a + 2, a + 3);
    return mesh;
}

}  // namespace mf
