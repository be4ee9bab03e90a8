/*
 * Builds the farm's scene objects and joins them by handles, handing back plain pointers to the
 * parts a caller works with. BuildLand walks kLandPlan and gives each plot its blocks, offer and
 * tile while the piece is still inactive. BuildShowcase hangs its objects under the rig it is
 * given, so the camera rig comes first, and both take their view direction from CameraFacing. The
 * pipe, the drag planes and the sea stand on their own, placed through PlotCentre.
 */
#include "farm/farm_layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "farm/farm_icons.h"
#include "farm/farm_layers.h"
#include "farm/farm_models.h"
#include "farm/farm_trees.h"
#include "farm/farm_tuning.h"
#include "farm/reward_text_lanes.h"
#include "land/object_identity.h"
#include "land/pipe_anim.h"
#include "land/tile.h"
#include "land/unlockable_tile.h"
#include "platform/bulge_modifier.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/sprite_atlas.h"
#include "platform/text_label.h"
#include "presentation/chunk_sorter.h"

namespace mf::farm_layout {
namespace {

namespace tuning = farm_tuning;
namespace models = farm_models;

constexpr float kGroundThickness = 0.2f;
constexpr float kPriceTextSize = 0.42f;
// A land price lies on the ground in the middle of its dashed square, just above it, as if painted
// there: from any zoom and any pan it is seen inside the dashes, never over them. A price wider
// than kLandPriceWidth ("12.50K") shrinks to it, which leaves a margin of a tenth of the square's
// side to the dashes on either hand.
constexpr float kLandPriceLift = 0.01f;
constexpr float kLandPriceSize = 0.42f;
constexpr float kLandPriceWidth = 1.3f;
// Tree spots on a tree tile, as offsets from its centre.
constexpr std::array<Vector3, tuning::kTreesPerTreeTile> kTreeSpots{{{-0.45f, 0, 0.4f}, {0.48f, 0, -0.35f}}};

SceneObject& Child(Scene& scene, std::string name, SceneObject& parent, Vector3 localPosition = {},
                   bool active = true) {
    SceneObject& child = scene.CreateObject(std::move(name), &parent, active);
    child.SetLocalPosition(localPosition);
    return child;
}

// Without a material the object gets a toon material under its own name; the blocks pass one in so
// that they share it.
MeshRenderer& AddLook(SceneObject& object, std::shared_ptr<Mesh> mesh, MaterialRef material = nullptr) {
    return object.AddComponent<MeshRenderer>(std::move(mesh),
                                             material ? std::move(material) : MakeToonMaterial(object.Name()));
}

// The blocks of a piece are laid out in rows and then put into the reveal order they are built in.
void AddBlocks(Scene& scene, SceneObject& piece, UnlockableTile& unlockable, const std::shared_ptr<Mesh>& blockMesh,
               const MaterialRef& material) {
    SceneObject& blocks = Child(scene, "Blocks", piece);
    const int side = tuning::kBlocksPerSide;
    const float pitch = models::kTileSize / static_cast<float>(side);
    // Centres the grid on the piece: with four blocks a side, half is 1.5 and the rows stand at
    // -1.5, -0.5, 0.5 and 1.5 pitches.
    const float half = (static_cast<float>(side) - 1) * 0.5f;
    for (int x = 0; x < side; ++x)
        for (int z = 0; z < side; ++z) {
            // A block's top sits at ground level; its mesh is 2.5 mesh units tall around its origin.
            const Vector3 at{(static_cast<float>(x) - half) * pitch, -0.125f, (static_cast<float>(z) - half) * pitch};
            SceneObject& block = Child(scene, "Block " + std::to_string(x * side + z), blocks, at, false);
            block.SetLocalScale(Vector3::One() * tuning::kBlockRestingScale);
            AddLook(block, blockMesh, material);
        }
    // Added once the blocks hang under their parent, and recalculated only after the order is set,
    // since the sort depends on both.
    ChunkSorter& order = blocks.AddComponent<ChunkSorter>();
    order.order = tuning::kLandPieceRevealOrder;
    order.Recalculate();
    unlockable.rootObject = Handle<SceneObject>(&blocks);
}

void AddOffer(Scene& scene, SceneObject& piece, UnlockableTile& unlockable, const std::shared_ptr<SpriteAtlas>& coinSet,
              const std::shared_ptr<SpriteAtlas>& woodSet) {
    SceneObject& square = Child(scene, "Price Square", piece, {0, -models::kWildGroundDrop + 0.02f, 0});
    square.SetLocalRotation(Quaternion::Euler(90, 0, 0));
    SpriteRenderer& sprite = square.AddComponent<SpriteRenderer>();
    sprite.atlas = coinSet;
    sprite.spriteId = coinSet->IdOf(farm_icons::kPriceSquare);
    sprite.size = Vector2::One() * (models::kTileSize * 0.9f);
    // The offer starts switched off in three places: this sprite and the touch box are disabled,
    // and the price object is inactive. The unlockable receives a handle to each of them.
    sprite.SetEnabled(false);
    unlockable.squareSprite = Handle<SpriteRenderer>(&sprite);

    SceneObject& price =
        Child(scene, "Price Text", piece, square.LocalPosition() + Vector3::Up() * kLandPriceLift, false);
    price.SetLocalRotation(square.LocalRotation());
    TextLabel& label = price.AddComponent<TextLabel>();
    label.SetSpriteSet(woodSet);
    // This is a copy of the label's style, so the changes count only once SetStyle hands them
    // back.
    TextStyle style = label.Style();
    style.fontSize = kLandPriceSize;
    style.fitWidth = kLandPriceWidth;
    label.SetStyle(style);
    label.GetMaterial()->textOutline = tuning::kWorldTextOutline;
    // Rewards rising in front of the price step aside rather than print over it.
    price.AddComponent<RewardKeepClear>().halfSize = {kLandPriceWidth * 0.5f, kLandPriceSize * 1.25f};
    unlockable.textCanvas = Handle<SceneObject>(&price);
    unlockable.tilecostText = Handle<TextLabel>(&label);

    BoxCollider& touch = piece.AddComponent<BoxCollider>();
    touch.size = {models::kTileSize, 0.3f, models::kTileSize};
    // With a height of 0.3 the box reaches from 0.25 below the piece's origin to 0.05 above it. It
    // sits on the piece itself, the object that carries the landPiece layer.
    touch.center = {0, -0.1f, 0};
    touch.SetEnabled(false);
    unlockable.interactionCollider = Handle<Collider>(&touch);
}

// The trees of a tree tile, laid out as their regrowth expects: container → holder → tree, and a
// hidden countdown display beside the holder.
void AddTrees(Scene& scene, SceneObject& tileObject, Quaternion textFacing, const farm_trees::TreeKit& trees) {
    const FarmLayers& layers = FarmLayers::Get();
    for (size_t i = 0; i < kTreeSpots.size(); ++i) {
        SceneObject& container = Child(scene, "Tree Spot " + std::to_string(i), tileObject, kTreeSpots[i]);
        SceneObject& holder = Child(scene, "Holder", container);
        farm_trees::BuildTree(scene, holder, static_cast<int>(i), layers.tree, trees);
        SceneObject& countdown = Child(scene, "Countdown", container, {0, 0.7f, 0}, false);
        SceneObject& text = Child(scene, "Countdown Text", countdown);
        // textFacing is a world rotation; it works as a local one because the objects above this
        // text aren't turned here.
        text.SetLocalRotation(textFacing);
        TextLabel& label = text.AddComponent<TextLabel>();
        label.SetFontSize(kPriceTextSize);
        label.GetMaterial()->textOutline = tuning::kWorldTextOutline;  // read over the pale tree tile too
        // "06:73" standing half a line tall; rewards from the tile in front rise beside it.
        text.AddComponent<RewardKeepClear>().halfSize = {kPriceTextSize * 1.6f, kPriceTextSize};
    }
    SceneObject& bush = Child(scene, "Bush", tileObject, {0.7f, 0, 0.72f});
    AddLook(bush, models::EdgeBushMesh());
}

Tile& AddTile(Scene& scene, SceneObject& piece, const LandPlot& plot, int variant, Quaternion textFacing,
              const farm_trees::TreeKit& trees) {
    // Only a starting tile is active from the outset; the unlockable gets hold of the tile through
    // singleTile.
    SceneObject& tileObject = Child(scene, "Tile", piece, {}, plot.starting);
    tileObject.SetLayer(FarmLayers::Get().ground);
    AddLook(tileObject, models::TileMesh(plot.type, variant));
    Tile& tile = tileObject.AddComponent<Tile>();
    tile.isUnlocked = plot.starting;
    tile.tileType = plot.type;
    tile.tileAnimalCapacity = tuning::kAnimalTileCapacity;
    tile.tileTreeCapacity = tuning::kTreesPerTreeTile;
    // Must agree with AddTrees, which plants one tree per entry of kTreeSpots, an array of
    // kTreesPerTreeTile spots.
    tile.currentTrees = plot.type == TileType::Tree ? tuning::kTreesPerTreeTile : 0;
    tile.tileBounds = Bounds(Vector3::Zero(), {models::kTileSize, kGroundThickness, models::kTileSize});
    tile.offset = tuning::kPlacementMargin;
    if (plot.type == TileType::Tree) AddTrees(scene, tileObject, textFacing, trees);
    return tile;
}

}  // namespace

// Plot (0, 0) is the world's origin and negative indexes are fine: column -1, row 3 lies one tile
// towards -x and three towards +z.
Vector3 PlotCentre(int column, int row) {
    return {static_cast<float>(column) * models::kTileSize, 0, static_cast<float>(row) * models::kTileSize};
}

FarmLand BuildLand(Scene& scene, std::shared_ptr<SpriteAtlas> coinSet, std::shared_ptr<SpriteAtlas> woodSet,
                   Quaternion textFacing, const farm_trees::TreeKit& trees) {
    const FarmLayers& layers = FarmLayers::Get();
    const std::shared_ptr<Mesh> blockMesh = models::BuildBlockMesh(tuning::kBlocksPerSide);
    const MaterialRef blockMaterial = MakeToonMaterial("build block");
    FarmLand land;
    for (size_t i = 0; i < kLandPlan.size(); ++i) {
        const LandPlot& plot = kLandPlan[i];
        // Alternates the two looks like a chessboard. The bit test also suits negative sums: -1 &
        // 1 is 1, where -1 % 2 would be -1.
        const int variant = (plot.column + plot.row) & 1;
        // Created inactive and switched on near the end of the loop body, so the piece isn't live
        // until its identity, blocks, offer and tile are in place.
        SceneObject& piece = scene.CreateObject("Land Piece " + std::to_string(i), nullptr, false);
        piece.SetPosition(PlotCentre(plot.column, plot.row));
        piece.SetLayer(layers.landPiece);
        // A text that doesn't parse falls back to the default Guid, and two such pieces would
        // share one identity.
        piece.AddComponent<ObjectIdentity>(Guid::Parse(plot.guid).value_or(Guid{}));
        UnlockableTile& unlockable = piece.AddComponent<UnlockableTile>();
        AddBlocks(scene, piece, unlockable, blockMesh, blockMaterial);
        AddOffer(scene, piece, unlockable, coinSet, woodSet);
        if (!plot.starting) {
            SceneObject& wild = Child(scene, "Wild Ground", piece);
            AddLook(wild, models::WildGroundMesh(variant));
            unlockable.toDisableOnUnlock.push_back(Handle<SceneObject>(&wild));
        }
        Tile& tile = AddTile(scene, piece, plot, variant, textFacing, trees);
        unlockable.singleTile = Handle<SceneObject>(&tile.Object());
        piece.SetActive(true);
        // Both lists grow together, so index i means the same plot in either.
        land.tiles.push_back(&tile);
        land.pieces.push_back(&unlockable);
    }
    return land;
}

FarmPipe BuildPipe(Scene& scene) {
    SceneObject& pad = scene.CreateObject("Pipe Pad");
    pad.SetPosition(PlotCentre(kPipeColumn, kPipeRow));
    AddLook(pad, models::PipePadMesh());

    // The pipe stands at the pad's far corner and aims its spout across the pad at the farm.
    SceneObject& pipe = scene.CreateObject("Pipe", nullptr, false);
    pipe.SetPosition(PlotCentre(kPipeColumn, kPipeRow) + Vector3{0.3f, 0, 0.3f});
    // A turn of 225 degrees points the pipe's +z to (-0.71, 0, -0.71), from plot (1, 1) towards
    // plot (0, 0). The mouth sits out along that axis.
    pipe.SetLocalRotation(Quaternion::Euler(0, 225, 0));
    AddLook(Child(scene, "Elbow", pipe), models::PipeElbowMesh());
    SceneObject& tube = Child(scene, "Tube", pipe, {0, models::kPipeTubeBottom, 0});
    AddLook(tube, models::PipeTubeMesh(1.3f));
    BulgeModifier& bulge = tube.AddComponent<BulgeModifier>();
    bulge.extent = tuning::kPipeSwellExtent;
    SceneObject& mouth = Child(scene, "Mouth", pipe, {0, models::kPipeCentreHeight, models::kPipeSpoutLength});
    PipeAnim& anim = mouth.AddComponent<PipeAnim>();
    // The animation sits on the mouth but swells the tube, so it needs this handle across to its
    // sibling.
    anim.buldge = Handle<BulgeModifier>(&bulge);
    anim.dur = tuning::kPipeSwellSeconds;
    anim.offsetAmountMinMax = tuning::kPipeSwellAmount;
    anim.easing = tuning::kPipeSwellEase;
    pipe.SetActive(true);
    return {&anim, &bulge};
}

Quaternion CameraFacing() {
    // Pitch tips the view down from +z: 30 degrees gives the direction (0, -0.5, 0.866). It must
    // stay under 90, where the view would line up with the vertical and leave the roll undefined.
    const float pitch = tuning::kCameraPitchDegrees * 3.14159265f / 180.0f;
    return Quaternion::LookRotation({0, -std::sin(pitch), std::cos(pitch)});
}

FarmCameraRig BuildCameraRig(Scene& scene) {
    const Quaternion facing = CameraFacing();
    const Vector3 forward = facing * Vector3::Forward();
    FarmCameraRig rig;
    // Stepping back from the focus against the view direction puts the focus in the middle of the
    // picture.
    rig.start = tuning::kCameraFocus - forward * tuning::kCameraDistance;
    rig.rig = &scene.CreateObject("Camera Rig");
    rig.rig->SetPosition(rig.start);
    SceneObject& eye = Child(scene, "Main Camera", *rig.rig);
    // Only the eye is tilted, not the rig, so the rig's other children, such as the showcase, can
    // be placed with world directions.
    eye.SetLocalRotation(facing);
    rig.camera = &eye.AddComponent<Camera>();
    rig.camera->fieldOfView = tuning::kStartFieldOfView;
    rig.camera->farPlane = 150;
    // The shredder's mount rides with the view; the shredder itself arrives with the trees.
    rig.shredderGroup = &Child(scene, "Shredder Group", eye, tuning::kShredderMountZoomedIn);
    rig.shredderModel = &Child(scene, "Shredder Model", *rig.shredderGroup);
    return rig;
}

FarmShowcase BuildShowcase(Scene& scene, SceneObject& rig, const std::vector<std::shared_ptr<Mesh>>& animalMeshes,
                           std::shared_ptr<SpriteAtlas> cardSet) {
    constexpr float kDistance = 3.6f, kShownSize = 0.8f, kCardBehind = 0.8f, kCardSize = 2.45f;
    const Quaternion facing = CameraFacing();
    const Vector3 forward = facing * Vector3::Forward();
    // Lowered by half a model, so the model's middle sits in the middle of the view.
    SceneObject& showcase = Child(scene, "Showcase", rig, forward * kDistance - Vector3{0, kShownSize * 0.5f, 0});
    SceneObject& turntable = Child(scene, "Turntable", showcase);
    const std::shared_ptr<Mesh> plate = models::ShowcasePlateMesh();
    for (size_t level = 0; level < animalMeshes.size(); ++level) {
        const Mesh& mesh = *animalMeshes[level];
        SceneObject& shown = Child(scene, std::string(mesh.Name()), turntable, {}, false);
        AddLook(Child(scene, "Plate", shown), plate);
        SceneObject& model = Child(scene, "Model", shown);
        const Vector3 size = mesh.GetBounds().Size();
        // The longest side comes out at kShownSize: a mesh of 1.6 × 1 × 0.5 is scaled by 0.5. The
        // mesh must have some extent, or this divides by zero.
        model.SetLocalScale(Vector3::One() * (kShownSize / std::max({size.x, size.y, size.z})));
        // At 180 degrees the model's +z would point straight back towards the camera's side; the
        // extra 20 degrees show some of its flank.
        model.SetLocalRotation(Quaternion::Euler(0, 200, 0));
        AddLook(model, animalMeshes[level]);
    }
    // Raising the card by half a model cancels the showcase's lowering, so its middle sits on the
    // view axis, 3.6 + 0.8 = 4.4 units from the eye. It is created after the turntable to be the
    // second child.
    SceneObject& card =
        Child(scene, "Backdrop", showcase, forward * kCardBehind + Vector3{0, kShownSize * 0.5f, 0}, false);
    card.SetLocalRotation(facing);
    SpriteRenderer& sprite = card.AddComponent<SpriteRenderer>();
    sprite.atlas = std::move(cardSet);
    // Reads the set through the sprite, because cardSet is empty after the move.
    sprite.spriteId = sprite.atlas->IdOf(farm_icons::kCard);
    sprite.color = Color::Hex(0xFFF1C1);
    sprite.size = Vector2::One() * kCardSize;
    return {&showcase, &card};
}

void BuildDragPlanes(Scene& scene) {
    const FarmLayers& layers = FarmLayers::Get();
    // Columns run from -1 to 1 and rows from -1 to 3, so this is the island's middle.
    const Vector3 middle = PlotCentre(0, 1);
    SceneObject& animalPlane = scene.CreateObject("Animal Drag Plane");
    animalPlane.SetLayer(layers.animalPlane);
    animalPlane.SetPosition(middle + Vector3{0, tuning::kAnimalDragPlaneHeight, 0});
    // The box reaches 30 units either way and has no renderer, so it isn't drawn. A layer of its
    // own lets a ray cast pick this plane and ignore the tree plane.
    animalPlane.AddComponent<BoxCollider>().size = {60, 0.02f, 60};
    SceneObject& treePlane = scene.CreateObject("Tree Carry Plane");
    treePlane.SetLayer(layers.treePlane);
    treePlane.SetPosition(middle + Vector3{0, tuning::kTreeCarryPlaneHeight, 0});
    treePlane.AddComponent<BoxCollider>().size = {60, 0.02f, 60};
}

void BuildSea(Scene& scene) {
    SceneObject& sea = scene.CreateObject("Sea");
    // Lies 0.45 below the height the plots stand at, centred like the drag planes.
    sea.SetPosition(PlotCentre(0, 1) + Vector3{0, -0.45f, 0});
    AddLook(sea, models::WaterMesh(160));
}

}  // namespace mf::farm_layout
