/*
 * Builds the pullable trees and the shredder that takes their voxel copies. TreeKit is made first
 * and prepares, per variant, a squeezed mesh, the scale that squeezed it and a recipe for the
 * copy. BuildTree undoes that scale on the object, so the tree shows at world size while its mesh
 * stays in lattice units. Trees and shredder keep raw pointers into the kit, so the kit must
 * outlive them and its vectors must not change once building starts.
 */
#include "farm/farm_trees.h"

#include <string>

#include "economy/big_amount.h"
#include "farm/farm_layers.h"
#include "farm/farm_models.h"
#include "farm/farm_tuning.h"
#include "platform/collider.h"
#include "platform/deformation_lattice.h"
#include "platform/matrix4x4.h"
#include "platform/particle_system.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/voxel_mesh.h"
#include "presentation/broken_chunk.h"
#include "trees/shreader_tree.h"
#include "trees/shreder_manager.h"
#include "trees/tree_stretch.h"

namespace mf::farm_trees {
namespace {

namespace tuning = farm_tuning;
constexpr int kTreeVariants = 2;

// The tree's world-sized model squeezed into its lattice units: as wide as the lattice stands at
// rest and kTreeLatticeHeight tall, so the first touch bends nothing.
float RestHalfWidth() {
    // With a height of 0.6 and a factor of 3, the width is sampled at 0.6 * 0.5 * 3 = 0.9.
    return TreeStretch::HalfWidthAt(tuning::kTreeLatticeHeight * 0.5f * tuning::kTreeStretchFactor);
}

// Factors per axis from world size to lattice size: a model 1.2 tall gets 0.6 / 1.2 = 0.5 in y.
// The model must have some extent on every axis, since each one is a divisor here.
Vector3 LatticeScaleOf(const Mesh& worldMesh) {
    const Vector3 size = worldMesh.GetBounds().Size();
    return {2 * RestHalfWidth() / size.x, tuning::kTreeLatticeHeight / size.y, 2 * RestHalfWidth() / size.z};
}

// Bakes the scale into the vertices of a new mesh and leaves the world-sized one as it was.
std::shared_ptr<Mesh> LatticeMesh(const Mesh& world, Vector3 latticeScale) {
    auto mesh = std::make_shared<Mesh>("tree");
    mesh->Append(world, Matrix4x4::TRS(Vector3::Zero(), Quaternion::Identity(), latticeScale));
    return mesh;
}

// The copy's voxel pieces are the tree's own blocks, each a child, so the shredder can tell when
// the last piece has gone.
Template TreeCopy(int variant) {
    // The variant is captured by value because the recipe runs long after this function has
    // returned.
    return {"Tree Copy " + std::to_string(variant), [variant](SceneObject& root) {
                root.SetLayer(Layers::NameToLayer(ShrederManager::kTreeVoxelLayer));
                root.SetLocalScale(Vector3::One() * tuning::kTreeCopyScale);
                root.AddComponent<ShreaderTree>();
                BoxCollider& body = root.AddComponent<BoxCollider>();
                // Half the box's height, so the body stands on the root's origin. The root's scale
                // of 0.6 shrinks it to 0.3 by 0.54 by 0.3.
                body.center = {0, 0.45f, 0};
                body.size = {0.5f, 0.9f, 0.5f};
                // Made once per copy and shared by its pieces.
                const MaterialRef look = MakeToonMaterial("tree copy");
                int index = 0;
                // Held in a named local so the boxes stay alive while the loop walks them.
                const VoxelMeshBuilder blocks = farm_models::TreeVoxels(variant);
                for (const VoxelBox& box : blocks.Boxes()) {
                    SceneObject& piece = root.GetScene().CreateObject("Piece " + std::to_string(index++), &root);
                    piece.SetLocalPosition(box.center);
                    // The piece's object already carries the box's position, so the mesh is built
                    // around zero; otherwise the offset would count twice.
                    VoxelBox centred = box;
                    centred.center = Vector3::Zero();
                    VoxelMeshBuilder one;
                    one.AddBox(centred);
                    piece.AddComponent<MeshRenderer>(one.BuildShared("tree piece"), look);
                }
            }};
}

Template WoodChunk() {
    return {"Wood Chunk", [](SceneObject& root) {
                root.AddComponent<MeshRenderer>(farm_models::WoodChunkMesh(), MakeToonMaterial("wood chunk"));
                root.AddComponent<BrokenChunk>();
            }};
}

// Chips thrown up out of the mouth while a copy goes through.
void AddChips(SceneObject& object) {
    ParticleSystem& chips = object.AddComponent<ParticleSystem>();
    // Silent until something starts it, then looping until it is stopped.
    chips.main.playOnAwake = false;
    chips.main.looping = true;
    chips.main.duration = 1;
    // At 60 chips a second living at most 0.6 s, about 36 are alive at once, so the cap does not
    // cut the stream.
    chips.main.maxParticles = 60;
    chips.main.startLifetime = FloatRange(0.35f, 0.6f);
    chips.main.startSpeed = FloatRange(1.2f, 2.2f);
    chips.main.startSize = FloatRange(0.05f, 0.1f);
    chips.main.startColor = ColorRange(Color::Hex(0xC8894A), Color::Hex(0xF0D29A));
    chips.main.gravityModifier = 0.5f;
    // Chips already in the air keep their own path when the shredder moves.
    chips.main.simulationSpace = ParticleSimulationSpace::World;
    chips.emission.rateOverTime = 60;
    chips.shape.shapeType = ParticleShapeType::Cone;
    chips.shape.radius = 0.3f;
    chips.shape.rotation = {-90, 0, 0};
}

SceneObject& Child(Scene& scene, const char* name, SceneObject& parent, Vector3 localPosition = {}) {
    SceneObject& child = scene.CreateObject(name, &parent);
    child.SetLocalPosition(localPosition);
    return child;
}

}  // namespace

// Fills the three per-variant vectors in step, so one index picks matching mesh, scale and copy.
// Only the address of the puff recipe is kept, so that recipe must outlive the kit.
TreeKit::TreeKit(const Template& puffTemplate) : woodChunk(WoodChunk()), puff(&puffTemplate) {
    for (int variant = 0; variant < kTreeVariants; ++variant) {
        const std::shared_ptr<Mesh> world = farm_models::TreeMesh(variant);
        latticeScales.push_back(LatticeScaleOf(*world));
        meshes.push_back(LatticeMesh(*world, latticeScales.back()));
        copies.push_back(TreeCopy(variant));
    }
    normalLook = {MakeToonMaterial("tree")};
    outlinedLook = {MakeOutlineMaterial("tree outlined", Color::White(), Color::Hex(0xFFFFFF), 0.035f)};
}

// Variants wrap round the two looks, so 3 gives look 1; the number must not be negative, as the
// remainder becomes an index.
TreeStretch& BuildTree(Scene& scene, SceneObject& holder, int variant, int layer, const TreeKit& kit) {
    const size_t look = static_cast<size_t>(variant % kTreeVariants);
    SceneObject& tree = Child(scene, "Tree", holder);
    tree.SetLayer(layer);
    const Vector3 toLattice = kit.latticeScales[look];
    // The inverse of the baked scale: mesh and object scale cancel out, and the tree gets its
    // world size back under an unscaled holder.
    const Vector3 toWorld{1 / toLattice.x, 1 / toLattice.y, 1 / toLattice.z};
    tree.SetLocalScale(toWorld);
    tree.AddComponent<MeshRenderer>(kit.meshes[look], kit.normalLook[0]);
    tree.AddComponent<DeformationLattice>();
    // A finger's touch box a little larger than the tree, in the tree's own units.
    BoxCollider& touch = tree.AddComponent<BoxCollider>();
    // Given in world units and converted, so after the object's scale the box measures 0.8 by 1.5
    // by 0.8 again, with its base on the ground.
    touch.size = Vector3::Scale({0.8f, 1.5f, 0.8f}, toLattice);
    touch.center = Vector3::Scale({0, 0.75f, 0}, toLattice);
    SceneObject& handle = Child(scene, "Pull Handle", tree, {0, tuning::kTreeLatticeHeight * 1.5f, 0});
    TreeStretch& stretch = tree.AddComponent<TreeStretch>();
    stretch.defMats = kit.normalLook;
    stretch.outlineMats = kit.outlinedLook;
    stretch.treeReward = BigAmount(tuning::kTreeReward);
    stretch.respawnTime = tuning::kTreeRespawnSeconds;
    stretch.offset = tuning::kTreeStretchFactor;
    stretch.currentObjectTracker = Handle<SceneObject>(&handle);
    stretch.voxelizedObject = &kit.copies[look];
    stretch.treePluckVfx = kit.puff;
    return stretch;
}

// The shredder is created inactive and switched on last, so its manager is fully wired before it
// becomes active.
ShrederManager& BuildShredder(Scene& scene, SceneObject& shredderGroup, SceneObject& shredderModel,
                              const TreeKit& kit) {
    const int layer = FarmLayers::Get().shredder;
    // A child of the group rather than of the shredder, so it stays put when the shredder object
    // itself moves.
    SceneObject& mouth = Child(scene, "Shred Position", shredderGroup, {0, 0.25f, 0});
    SceneObject& shredder = scene.CreateObject("Shredder", &shredderModel, false);
    shredder.SetLayer(layer);
    shredder.AddComponent<MeshRenderer>(farm_models::ShredderBodyMesh(), MakeToonMaterial("shredder"));
    // The propeller faces the player through the window on the front, turning about its own up.
    SceneObject& propeller = Child(scene, "Propeller", shredder, {0, -0.38f, -0.37f});
    propeller.SetLocalRotation(Quaternion::Euler(-90, 0, 0));
    propeller.AddComponent<MeshRenderer>(farm_models::PropellerMesh(), MakeToonMaterial("propeller"));
    SceneObject& chips = Child(scene, "Chips", shredder, {0, 0, 0});
    AddChips(chips);
    // The mouth's volume: a copy entering it pays out its wood, leaving it is gone.
    BoxCollider& volume = shredder.AddComponent<BoxCollider>();
    // A trigger reports the copy without blocking its way through.
    volume.isTrigger = true;
    volume.center = {0, -0.2f, 0};
    volume.size = {0.8f, 0.3f, 0.5f};
    // Where a carried tree may be let go: the whole machine and a margin around it.
    SceneObject& dropZone = Child(scene, "Drop Zone", shredder, {0, -0.3f, 0});
    dropZone.SetLayer(layer);
    // Reaches from 1.0 below the shredder's origin to 0.4 above it, so it encloses the mouth's
    // volume, which spans 0.35 to 0.05 below.
    dropZone.AddComponent<BoxCollider>().size = {1.8f, 1.4f, 1.0f};

    ShrederManager& manager = shredder.AddComponent<ShrederManager>();
    manager.ShredPosition = Handle<SceneObject>(&mouth);
    manager.propellerRoot = Handle<SceneObject>(&propeller);
    manager.targetPos = tuning::kShredderOutOfView;
    manager.shreddVFX = Handle<SceneObject>(&chips);
    manager.logObj = &kit.woodChunk;
    shredder.SetActive(true);
    return manager;
}

}  // namespace mf::farm_trees
