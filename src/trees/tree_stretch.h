#pragma once
// A tree the player pulls. While a finger drags it, a pull handle follows the finger and the tree's
// mesh is bent through its deformation lattice: it stretches up towards the handle and grows
// thinner, with light haptic ticks that come faster the further it is stretched. When the handle
// reaches the top of its range the tree is plucked: it jumps under the finger, tilts, is drawn
// outlined and is carried across an invisible plane while it pulses. Dropped on the shredder it
// hands a voxelized copy with its wood to the shredder and hides until its tile regrows it; dropped
// anywhere else it goes home. A tree let go before it is plucked springs back with a bounce.
#include <utility>
#include <vector>

#include "economy/big_amount.h"
#include "input/interactable.h"
#include "math/easing.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/handle.h"
#include "platform/material.h"
#include "platform/quaternion.h"
#include "platform/routine.h"
#include "platform/template.h"
#include "platform/vector.h"

namespace mf {

class DeformationLattice;
class MeshRenderer;
class SceneObject;
class Tile;

class TreeStretch final : public Component, public IInteractable {
public:
    static constexpr int kExecutionOrder = 10;
    // The handle's range, in the mesh's local units; reaching kPluckHeight plucks the tree.
    static constexpr float kMinHeight = 0.27f;
    static constexpr float kPluckHeight = 1.6f;
    static constexpr float kMaxSideways = 0.5f;
    // How far the carry and drop rays reach.
    static constexpr float kRayDistance = 25;
    static constexpr float kPuffSeconds = 2;

    // Editor-set.
    std::vector<MaterialRef> defMats;
    std::vector<MaterialRef> outlineMats;
    BigAmount treeReward;
    float respawnTime = 10;
    Handle<SceneObject> currentObjectTracker;  // the pull handle, a child in the tree's own space
    float offset = 1;                          // 0.1 to 8: how strongly a stretch thins the tree
    const Template* voxelizedObject = nullptr;
    const Template* treePluckVfx = nullptr;

    // Run-time state.
    Handle<MeshRenderer> rend;
    Handle<DeformationLattice> modifier;
    // Point index to its place as Init found it, in ascending index order: flat, since a reset walks
    // both every frame.
    using StoredPoints = std::vector<std::pair<int, Vector3>>;
    StoredPoints originalTopVertexPos;
    StoredPoints originalMidVertexPos;
    MathU::FloatEasingFunction func = nullptr;
    float curMinMaxDistance = 0;
    float startingDistance = 0;
    Vector3 startPos;
    Vector3 thisStartPos;
    Quaternion startRot;
    bool isPlucked = false;
    Vector3 startSize = Vector3::One();
    Handle<Tile> ownerTile;
    bool isFirstSpawn = true;
    bool hasInitialized = false;
    bool canPull = true;
    float pongT = 0;
    float dur = 0.3f;
    float t = 0;

    Event<> OnTreePlucked;
    Event<> OnSentToShredder;
    Event<> OnTreeReseted;

    TreeStretch();
    // The half width the lattice's outer columns take at a stretch of `stretch` (half height ×
    // offset): the more stretched, the thinner.
    static float HalfWidthAt(float stretch);
    int ExecutionOrder() const override { return kExecutionOrder; }

    // Called once by the owning tile when it joins the farm.
    void Init(Tile* tile);

    void OnInteract() override;
    void Interacting() override;
    void OnStopInteracting() override;

    void TranslateChild();
    void PluckTree();
    void ResetToDefaultPos(bool disable);
    // The spring-back a regrown tree settles with.
    void ShakeTree();

protected:
    void OnEnabled() override;

private:
    void CarryUpdate();
    void StretchUpdate();
    void VertexCalc();
    void SentToShreder();
    Routine ResetRoutine();
    void ApplyMaterials(const std::vector<MaterialRef>& set);
    void ShowPuff(Vector3 at);
    Vector3 HandlePosition() const;
    void SetHandle(Vector3 localPosition);
    float LatticeHalfHeight() const;
};

}  // namespace mf
