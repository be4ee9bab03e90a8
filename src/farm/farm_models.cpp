/*
 * Builds the farm's props by adding coloured boxes, and for a few props tubes and discs, to a
 * voxel builder that is then baked into a named shared mesh. The helpers in the unnamed namespace
 * append to a builder passed in, so ground, paving, tufts and flowers can be layered in one mesh.
 * No state is kept between calls: shape and colour depend on the arguments and the constants here.
 * Details laid on a surface stand out from it by a few thousandths or hundredths of a unit,
 * because faces in the same plane would flicker.
 */
#include "farm/farm_models.h"

#include <array>

#include "platform/voxel_mesh.h"

namespace mf::farm_models {
namespace {

// The grass layer's share of kGroundDepth; at top height 0 the dirt below takes the remaining 0.5.
constexpr float kGrassDepth = 0.16f;

// One palette per kind of ground. AddGround picks grass or grassShade by the variant's parity;
// tuft is for AddTufts, which gets it from the caller.
struct GroundColours {
    Color grass, grassShade, dirt, dirtSpeck, tuft;
};

constexpr GroundColours kFarmGround{Color::Hex(0x8EE05A), Color::Hex(0x82D34F), Color::Hex(0xA8703C),
                                    Color::Hex(0x8C5A2E), Color::Hex(0x5DBB3A)};
constexpr GroundColours kGroveGround{Color::Hex(0x74CF4C), Color::Hex(0x6AC444), Color::Hex(0xA06A38),
                                     Color::Hex(0x84552B), Color::Hex(0x4AA32F)};
constexpr GroundColours kWildGround{Color::Hex(0x5E9E3A), Color::Hex(0x579536), Color::Hex(0x8A5A32),
                                    Color::Hex(0x714926), Color::Hex(0x3F7E27)};

// Scattered details come from a fixed table, so every tile of a kind looks the same on every run.
constexpr std::array<Vector2, 8> kEdgeSpots{{{-0.82f, -0.7f},
                                             {0.78f, -0.84f},
                                             {0.86f, 0.62f},
                                             {-0.7f, 0.86f},
                                             {-0.88f, 0.1f},
                                             {0.1f, 0.9f},
                                             {0.9f, -0.15f},
                                             {-0.2f, -0.9f}}};

// A square of ground: grass over dirt, grass dripping over the edges, specks in the dirt.
void AddGround(VoxelMeshBuilder& b, float top, const GroundColours& c, int variant) {
    const float half = kTileSize * 0.5f;
    const Color grass = variant % 2 == 0 ? c.grass : c.grassShade;
    // Adding top keeps the underside at -kGroundDepth however low the surface is. For wild ground
    // top is -0.12, so the dirt is 0.38 deep and ends at -0.12 - 0.16 - 0.38 = -0.66, level with a
    // farm tile whose dirt is 0.5 deep.
    const float dirtDepth = kGroundDepth - kGrassDepth + top;
    b.AddBox({0, top - kGrassDepth * 0.5f, 0}, {kTileSize, kGrassDepth, kTileSize}, grass);
    b.AddBox({0, top - kGrassDepth - dirtDepth * 0.5f, 0}, {kTileSize - 0.02f, dirtDepth, kTileSize - 0.02f}, c.dirt);
    // Drips of grass and specks of darker dirt on all four sides.
    const std::array<float, 3> along{-0.55f, 0.1f, 0.62f};
    // Sides 0 and 1 face +z and -z, sides 2 and 3 face +x and -x. Each side gets three drips and
    // three specks.
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        const float sign = side % 2 == 0 ? 1.0f : -1.0f;
        for (size_t i = 0; i < along.size(); ++i) {
            // The side number rotates the table, so drip lengths fall differently while the three
            // positions stay the same. On side 0 the drip at 0.1 is the long one (0.10) and its
            // neighbours are 0.06; on side 1 those at -0.55 and 0.1 are both long.
            const float a = along[(i + static_cast<size_t>(side)) % along.size()];
            const float drip = 0.06f + 0.04f * static_cast<float>((i + static_cast<size_t>(side)) % 2);
            // The dirt's face is at 0.99 and a drip spans 0.985 to 1.005, so it is rooted in the
            // dirt and stands just proud of the grass edge.
            const Vector3 at = alongX ? Vector3{a, top - kGrassDepth - drip * 0.5f, sign * (half - 0.005f)}
                                      : Vector3{sign * (half - 0.005f), top - kGrassDepth - drip * 0.5f, a};
            const Vector3 size = alongX ? Vector3{0.28f, drip, 0.02f} : Vector3{0.02f, drip, 0.28f};
            b.AddBox(at, size, grass);
            // Mirroring and shrinking the offset keeps specks from lining up with the drips: a
            // drip at 0.62 goes with a speck at about -0.5.
            const Vector3 speckAt = alongX ? Vector3{-a * 0.8f, top - 0.42f, sign * (half - 0.005f)}
                                           : Vector3{sign * (half - 0.005f), top - 0.42f, -a * 0.8f};
            const Vector3 speck = alongX ? Vector3{0.12f, 0.08f, 0.02f} : Vector3{0.02f, 0.08f, 0.12f};
            b.AddBox(speckAt, speck, c.dirtSpeck);
        }
    }
}

// Adds count pairs of blades, taking consecutive spots from kEdgeSpots starting at variant and
// wrapping round. Up to 8 pairs get a spot of their own; more would repeat spots. The variant must
// not be negative, since a negative remainder cast to size_t would index far outside the table.
void AddTufts(VoxelMeshBuilder& b, float top, Color tuft, int count, float height, int variant) {
    for (int i = 0; i < count; ++i) {
        const Vector2 spot = kEdgeSpots[static_cast<size_t>((i + variant) % static_cast<int>(kEdgeSpots.size()))];
        b.AddBox({spot.x, top + height * 0.5f, spot.y}, {0.05f, height, 0.05f}, tuft);
        // The shorter blade is 0.7 of the height, so its centre is at 0.35 of the height to keep
        // its foot on the ground.
        b.AddBox({spot.x + 0.06f, top + height * 0.35f, spot.y + 0.03f}, {0.05f, height * 0.7f, 0.05f}, tuft);
    }
}

// Adds three flowers on ground whose top is at y = 0, as the heights are fixed. The variant must
// not be negative, for the same reason as in AddTufts.
void AddFlowers(VoxelMeshBuilder& b, int variant) {
    constexpr std::array<Color, 3> petals{Color::Hex(0xFFFFFF), Color::Hex(0xFFE14D), Color::Hex(0xFF8FB1)};
    for (int i = 0; i < 3; ++i) {
        // Steps of 3 through 8 spots spread the flowers out and never hit one twice in three:
        // variant 0 uses spots 1, 4 and 7, with white, yellow and pink petals.
        const Vector2 spot =
            kEdgeSpots[static_cast<size_t>((i * 3 + variant + 1) % static_cast<int>(kEdgeSpots.size()))];
        const Color petal = petals[static_cast<size_t>((i + variant) % 3)];
        b.AddBox({spot.x, 0.05f, spot.y}, {0.02f, 0.1f, 0.02f}, Color::Hex(0x3E9B2A));
        b.AddBox({spot.x, 0.11f, spot.y}, {0.08f, 0.04f, 0.08f}, petal);
        b.AddBox({spot.x, 0.13f, spot.y}, {0.03f, 0.02f, 0.03f}, Color::Hex(0xFFB400));
    }
}

// Lays a 4 by 4 grid of stones on a darker slab, for ground with its top at y = 0. The stones are
// 0.31 wide at a pitch of 0.35, so 0.04 of the slab shows between them as joints, and 0.02 around
// the outside.
void AddPaving(VoxelMeshBuilder& b) {
    const Color stone = Color::Hex(0xD9D4C3), joint = Color::Hex(0xB7B09B);
    b.AddBox({0, 0.01f, 0}, {1.4f, 0.02f, 1.4f}, joint);
    for (int x = 0; x < 4; ++x)
        for (int z = 0; z < 4; ++z) {
            const float px = -0.525f + 0.35f * static_cast<float>(x), pz = -0.525f + 0.35f * static_cast<float>(z);
            b.AddBox({px, 0.03f, pz}, {0.31f, 0.03f, 0.31f}, stone);
        }
}

// The outer width is twice outerHalf, and height is measured along the ring's axis, so with alongZ
// it becomes the depth in z.
void AddRing(VoxelMeshBuilder& b, Vector3 centre, float outerHalf, float thickness, float height, Color color,
             bool alongZ = false) {
    // Four walls around an axis along y (or z): a square ring.
    const float wall = outerHalf - thickness * 0.5f;
    // The second pair of walls fits between the first, so the corners don't overlap. With
    // outerHalf 1 and thickness 0.14 the walls are centred at 0.93 and the inner pair is 1.72
    // long.
    const float inner = outerHalf * 2 - thickness * 2;
    if (!alongZ) {
        b.AddBox(centre + Vector3{0, 0, wall}, {outerHalf * 2, height, thickness}, color);
        b.AddBox(centre - Vector3{0, 0, wall}, {outerHalf * 2, height, thickness}, color);
        b.AddBox(centre + Vector3{wall, 0, 0}, {thickness, height, inner}, color);
        b.AddBox(centre - Vector3{wall, 0, 0}, {thickness, height, inner}, color);
    } else {
        b.AddBox(centre + Vector3{0, wall, 0}, {outerHalf * 2, thickness, height}, color);
        b.AddBox(centre - Vector3{0, wall, 0}, {outerHalf * 2, thickness, height}, color);
        b.AddBox(centre + Vector3{wall, 0, 0}, {thickness, inner, height}, color);
        b.AddBox(centre - Vector3{wall, 0, 0}, {thickness, inner, height}, color);
    }
}

constexpr Color kPipeBlue = Color::Hex(0x3FA7F5);
constexpr Color kPipeBand = Color::Hex(0x2A7FC8);
constexpr Color kPipeRim = Color::Hex(0xFFD23F);
constexpr Color kPipeInside = Color::Hex(0x173656);
// Half the pipe's outer width, used by both tube and elbow so that they line up. With walls of
// 0.09 the opening is 0.6 - 0.18 = 0.42 wide.
constexpr float kPipeHalf = 0.3f;
constexpr float kPipeWall = 0.09f;

}  // namespace

std::shared_ptr<Mesh> TileMesh(TileType type, int variant) {
    VoxelMeshBuilder b;
    switch (type) {
        case TileType::Tree:
            AddGround(b, 0, kGroveGround, variant);
            AddTufts(b, 0, kGroveGround.tuft, 5, 0.1f, variant);
            break;
        case TileType::Building:
            AddGround(b, 0, kFarmGround, variant);
            AddPaving(b);
            AddTufts(b, 0, kFarmGround.tuft, 3, 0.08f, variant);
            break;
        case TileType::Animal:
        // Types without a case of their own also get the flowered animal ground, so a new tile
        // type still has a mesh.
        default:
            AddGround(b, 0, kFarmGround, variant);
            AddTufts(b, 0, kFarmGround.tuft, 3, 0.08f, variant);
            AddFlowers(b, variant);
            break;
    }
    return b.BuildShared("tile");
}

std::shared_ptr<Mesh> WildGroundMesh(int variant) {
    VoxelMeshBuilder b;
    AddGround(b, -kWildGroundDrop, kWildGround, variant);
    // Eight tufts use every edge spot once, so the variant changes their order but not the
    // pattern. At 0.16 tall from a surface at -0.12, they reach 0.04 above a farm tile.
    AddTufts(b, -kWildGroundDrop, kWildGround.tuft, 8, 0.16f, variant);
    b.AddBox({0.35f, -kWildGroundDrop + 0.04f, -0.3f}, {0.16f, 0.08f, 0.12f}, Color::Hex(0x9A9A92));
    b.AddBox({-0.4f, -kWildGroundDrop + 0.03f, 0.45f}, {0.1f, 0.06f, 0.1f}, Color::Hex(0xA8A89F));
    return b.BuildShared("wild ground");
}

std::shared_ptr<Mesh> BuildBlockMesh(int blocksPerSide) {
    // Mesh units are ten times world units, since a block rests at scale 0.1.
    const float width = kTileSize / static_cast<float>(blocksPerSide) * 10 - 0.1f;
    constexpr float kGrass = 0.6f, kDirt = 1.9f;
    VoxelMeshBuilder b;
    // Half the total height of 2.5, which centres the block on its origin.
    const float top = (kGrass + kDirt) * 0.5f;
    b.AddBox({0, top - kGrass * 0.5f, 0}, {width, kGrass, width}, kFarmGround.grass);
    b.AddBox({0, top - kGrass - kDirt * 0.5f, 0}, {width - 0.1f, kDirt, width - 0.1f}, kFarmGround.dirt);
    return b.BuildShared("build block");
}

// Returns the builder before baking, so the caller can use the boxes themselves; AnimalBoxMesh
// bakes the same shape. Posts, ribbon and bow scale with edge, while the small offsets between
// layers are fixed.
VoxelMeshBuilder AnimalBoxVoxels(float edge, float restHeight) {
    const Color board = Color::Hex(0xF4A63A), frame = Color::Hex(0xC8761C), ribbon = Color::Hex(0xE63946);
    // The crate's centre is half an edge above its floor, which puts the floor at -restHeight.
    const Vector3 c{0, edge * 0.5f - restHeight, 0};
    const float half = edge * 0.5f, post = edge * 0.16f;
    VoxelMeshBuilder b;
    b.AddCube(c, edge, board);
    for (const float x : {-1.0f, 1.0f})
        for (const float z : {-1.0f, 1.0f})
            b.AddBox(c + Vector3{x * (half - post * 0.5f + 0.004f), 0, z * (half - post * 0.5f + 0.004f)},
                     {post, edge + 0.004f, post}, frame);
    // Each band wraps the crate in one direction, and the two cross on the top.
    b.AddBox(c, {edge * 0.22f, edge + 0.012f, edge + 0.012f}, ribbon);
    b.AddBox(c, {edge + 0.012f, edge + 0.012f, edge * 0.22f}, ribbon);
    const float top = c.y + half;
    // The bow is two loops tilted 25 degrees in opposite directions, with a brighter knot over the
    // place where they meet.
    b.AddBox(VoxelBox{{-edge * 0.16f, top + edge * 0.08f, 0},
                      {edge * 0.3f, edge * 0.16f, edge * 0.1f},
                      ribbon,
                      Quaternion::Euler(0, 0, 25)});
    b.AddBox(VoxelBox{{edge * 0.16f, top + edge * 0.08f, 0},
                      {edge * 0.3f, edge * 0.16f, edge * 0.1f},
                      ribbon,
                      Quaternion::Euler(0, 0, -25)});
    b.AddCube({0, top + edge * 0.06f, 0}, edge * 0.14f, Color::Hex(0xFF5D6C));
    return b;
}

std::shared_ptr<Mesh> AnimalBoxMesh(float edge, float restHeight) {
    return AnimalBoxVoxels(edge, restHeight).BuildShared("animal box");
}

std::shared_ptr<Mesh> PipeTubeMesh(float height) {
    VoxelMeshBuilder b;
    b.AddBlockyTube({0, 0, 0}, kPipeHalf, kPipeWall, height, kPipeBlue, 14);
    // The bands sit at fractions of the height and move with it, while the rim and the dark plate
    // below keep fixed distances from the top. Each band's inner face is at 0.28, sunk 0.02 into
    // the tube's wall so no gap shows.
    for (const float y : {height * 0.3f, height * 0.62f})
        AddRing(b, {0, y, 0}, kPipeHalf + 0.03f, 0.05f, 0.07f, kPipeBand);
    AddRing(b, {0, height - 0.06f, 0}, kPipeHalf + 0.06f, 0.12f, 0.14f, kPipeRim);
    // Closes the opening just below the mouth with a dark plate of its exact width, so the tube
    // looks deep and hollow.
    b.AddBox({0, height - 0.2f, 0}, {kPipeHalf * 2 - kPipeWall * 2, 0.04f, kPipeHalf * 2 - kPipeWall * 2}, kPipeInside);
    return b.BuildShared("pipe tube");
}

std::shared_ptr<Mesh> PipeElbowMesh() {
    const float y = kPipeCentreHeight;
    VoxelMeshBuilder b;
    b.AddCube({0, y, 0}, 0.64f, kPipeBlue);
    AddRing(b, {0, y + 0.34f, 0}, kPipeHalf + 0.04f, 0.06f, 0.06f, kPipeBand);
    // The spout: four walls along +z, dark inside, a bright rim at the mouth.
    const float start = 0.3f, end = kPipeSpoutLength;
    const float length = end - start, mid = (start + end) * 0.5f;
    const float wall = kPipeHalf - kPipeWall * 0.5f;
    b.AddBox({0, y + wall, mid}, {kPipeHalf * 2, kPipeWall, length}, kPipeBlue);
    b.AddBox({0, y - wall, mid}, {kPipeHalf * 2, kPipeWall, length}, kPipeBlue);
    b.AddBox({wall, y, mid}, {kPipeWall, kPipeHalf * 2 - kPipeWall * 2, length}, kPipeBlue);
    b.AddBox({-wall, y, mid}, {kPipeWall, kPipeHalf * 2 - kPipeWall * 2, length}, kPipeBlue);
    // The plate spans z from 0.34 to 0.38, just in front of the cube's blue face, which would
    // otherwise show at the end of the spout.
    b.AddBox({0, y, start + 0.06f}, {kPipeHalf * 2 - kPipeWall * 2, kPipeHalf * 2 - kPipeWall * 2, 0.04f}, kPipeInside);
    // Centred 0.05 behind the mouth with a depth of 0.1, the rim ends exactly at kPipeSpoutLength.
    AddRing(b, {0, y, end - 0.05f}, kPipeHalf + 0.05f, 0.1f, 0.1f, kPipeRim, true);
    return b.BuildShared("pipe elbow");
}

std::shared_ptr<Mesh> PipePadMesh() {
    VoxelMeshBuilder b;
    // AddGround takes its colours from the palette, so stone shades turn the same tile shape into
    // a pad. Variant 0 selects the first colour for the top.
    GroundColours stone{Color::Hex(0xC9C4B2), Color::Hex(0xC2BDAA), Color::Hex(0x9E9888), Color::Hex(0x857F70),
                        Color::Hex(0x5DBB3A)};
    AddGround(b, 0, stone, 0);
    AddPaving(b);
    for (const Vector2 bolt : {Vector2{-0.8f, -0.8f}, Vector2{0.8f, -0.8f}, Vector2{-0.8f, 0.8f}, Vector2{0.8f, 0.8f}})
        b.AddBox({bolt.x, 0.04f, bolt.y}, {0.1f, 0.08f, 0.1f}, Color::Hex(0x8A8A8A));
    return b.BuildShared("pipe pad");
}

VoxelMeshBuilder TreeVoxels(int variant) {
    const Color bark = Color::Hex(0x8B5A2B);
    const Color leaves = variant % 2 == 0 ? Color::Hex(0x3FBF5F) : Color::Hex(0x2FAA52);
    const Color light = variant % 2 == 0 ? Color::Hex(0x63D67A) : Color::Hex(0x4CC468);
    // Odd variants are 0.12 taller. The trunk grows by lift and its centre rises by half of it, so
    // its foot stays at 0 while the crown moves up whole: the tree is 1.4 or 1.52 high.
    const float lift = variant % 2 == 0 ? 0.0f : 0.12f;
    VoxelMeshBuilder b;
    b.AddBox({0, 0.28f + lift * 0.5f, 0}, {0.18f, 0.56f + lift, 0.18f}, bark);
    // The crown starts 0.01 below the trunk's top, and each higher block also dips slightly into
    // the one beneath, so no gaps open.
    b.AddBox({0, 0.8f + lift, 0}, {0.76f, 0.5f, 0.76f}, leaves);
    b.AddBox({0, 1.14f + lift, 0}, {0.54f, 0.26f, 0.54f}, light);
    b.AddBox({0, 1.33f + lift, 0}, {0.28f, 0.14f, 0.28f}, light);
    // The crown's sides are at 0.38, so these red boxes, 0.02 thick and centred at 0.385, show
    // 0.015 outside the leaves. They must move if the crown's width changes.
    b.AddBox({0.22f, 0.84f + lift, 0.385f}, {0.1f, 0.1f, 0.02f}, Color::Hex(0xE63946));
    b.AddBox({-0.385f, 0.72f + lift, -0.1f}, {0.02f, 0.1f, 0.1f}, Color::Hex(0xE63946));
    return b;
}

std::shared_ptr<Mesh> TreeMesh(int variant) { return TreeVoxels(variant).BuildShared("tree"); }

std::shared_ptr<Mesh> WoodChunkMesh() {
    VoxelMeshBuilder b;
    b.AddBox({0, 0, 0}, {0.16f, 0.08f, 0.08f}, Color::Hex(0x9C6630));
    // The pale ends are smaller than the log's section, leaving a rim of bark, and stand 0.006
    // beyond it.
    b.AddBox({0.081f, 0, 0}, {0.01f, 0.06f, 0.06f}, Color::Hex(0xE8C07D));
    b.AddBox({-0.081f, 0, 0}, {0.01f, 0.06f, 0.06f}, Color::Hex(0xE8C07D));
    return b.BuildShared("wood chunk");
}

std::shared_ptr<Mesh> ShredderBodyMesh() {
    const Color paint = Color::Hex(0xE8743B), trim = Color::Hex(0xF6B042), dark = Color::Hex(0x3B3B46);
    VoxelMeshBuilder b;
    b.AddBox({0, -0.36f, 0}, {1.0f, 0.56f, 0.7f}, paint);
    // The hopper: a wider rim around a dark mouth.
    b.AddBox({0, -0.03f, 0.3f}, {1.2f, 0.14f, 0.12f}, trim);
    b.AddBox({0, -0.03f, -0.3f}, {1.2f, 0.14f, 0.12f}, trim);
    b.AddBox({0.54f, -0.03f, 0}, {0.12f, 0.14f, 0.48f}, trim);
    b.AddBox({-0.54f, -0.03f, 0}, {0.12f, 0.14f, 0.48f}, trim);
    // Fills the opening between the trims and covers the painted top at -0.08. Its surface is 0.09
    // below the trims' top, so the hopper reads as sunken.
    b.AddBox({0, -0.07f, 0}, {0.96f, 0.04f, 0.48f}, dark);
    // The propeller's window on the front and the feet.
    b.AddBox({0, -0.38f, -0.355f}, {0.5f, 0.4f, 0.02f}, dark);
    // The feet touch the body's underside at -0.64 and reach down to -0.72, the lowest point of
    // the model.
    for (const float x : {-0.38f, 0.38f}) b.AddBox({x, -0.68f, 0}, {0.16f, 0.08f, 0.6f}, dark);
    return b.BuildShared("shredder");
}

std::shared_ptr<Mesh> PropellerMesh() {
    const Color steel = Color::Hex(0xD9DEE6);
    VoxelMeshBuilder b;
    // Both blades and the hub are centred on the y axis, so turning the mesh about y doesn't make
    // it wobble.
    b.AddBox({0, 0, 0}, {0.42f, 0.03f, 0.08f}, steel);
    b.AddBox({0, 0, 0}, {0.08f, 0.03f, 0.42f}, steel);
    b.AddBox({0, 0.01f, 0}, {0.1f, 0.04f, 0.1f}, Color::Hex(0xF6B042));
    return b.BuildShared("propeller");
}

std::shared_ptr<Mesh> EdgeBushMesh() {
    VoxelMeshBuilder b;
    b.AddBox({0, 0.1f, 0}, {0.3f, 0.2f, 0.26f}, Color::Hex(0x3FAE4A));
    b.AddBox({0.06f, 0.22f, 0.02f}, {0.18f, 0.1f, 0.16f}, Color::Hex(0x55C45E));
    // The flowers are partly sunk into the leaves, so they show as small blobs on the surface.
    b.AddCube({-0.08f, 0.2f, 0.13f}, 0.05f, Color::Hex(0xFFFFFF));
    b.AddCube({0.1f, 0.26f, -0.08f}, 0.05f, Color::Hex(0xFFE14D));
    return b.BuildShared("bush");
}

std::shared_ptr<Mesh> CandidateRingMesh() {
    VoxelMeshBuilder b;
    AddRing(b, {0, 0.025f, 0}, 1.0f, 0.14f, 0.05f, Color::Hex(0xFFE14D));
    for (const float x : {-1.0f, 1.0f})
        for (const float z : {-1.0f, 1.0f})
            b.AddBox({x * 0.93f, 0.04f, z * 0.93f}, {0.2f, 0.08f, 0.2f}, Color::White());
    return b.BuildShared("candidate ring");
}

std::shared_ptr<Mesh> ShowcasePlateMesh() {
    VoxelMeshBuilder b;
    b.AddBlockyCylinder({0, -0.1f, 0}, 0.5f, 0.1f, Color::Hex(0xFFE9A8), 4);
    // The larger, darker disc is set lower and shows as a border around the first.
    b.AddBlockyCylinder({0, -0.14f, 0}, 0.55f, 0.06f, Color::Hex(0xE0A93B), 4);
    return b.BuildShared("showcase plate");
}

std::shared_ptr<Mesh> WaterMesh(float size) {
    VoxelMeshBuilder b;
    // The surface is at the mesh's own y = 0, so the object's height is the water level.
    b.AddBox({0, -0.05f, 0}, {size, 0.1f, size}, Color::Hex(0x56C6F2));
    return b.BuildShared("water");
}

}  // namespace mf::farm_models
