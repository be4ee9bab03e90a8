#pragma once
// The component on every animal: its level, its coins every two seconds, and the drag the player
// does with it. Dropped on another animal of the same level it merges into one of the next level;
// dropped anywhere else it snaps back to where it was picked up.
#include <array>

#include "input/interactable.h"
#include "math/easing.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/material.h"
#include "platform/physics_world.h"
#include "platform/quaternion.h"
#include "platform/routine.h"
#include "platform/template.h"
#include "platform/vector.h"

namespace mf {

class AnimalAI;
class Animator;
class MeshRenderer;
class NavAgent;
class SceneObject;
class Tile;

class MergeAnimal final : public Component, public IInteractable {
public:
    static constexpr int kMaxRayHits = 20;
    static constexpr float kRayDistance = 25;
    static constexpr const char* kToonShaderName = "Toon";
    static constexpr const char* kOutlineShaderName = "Outline";

    // Editor-set effect templates; the farm owns them.
    const Template* mergeVfx = nullptr;
    const Template* mergeVfxTrail = nullptr;
    const Template* farmVfx = nullptr;

    // Run-time state.
    int mergeLevel = 0;
    Vector3 thisStartPos;
    Vector3 startSize = Vector3::One();
    Quaternion startRot;
    Handle<Animator> animator;
    Handle<MeshRenderer> rend;
    Handle<AnimalAI> animalAI;
    bool isPulled = false;
    ShaderId defShader;
    ShaderId outLineShader;
    std::array<RaycastHit, kMaxRayHits> rayHits{};
    Handle<Tile> ownerTile;
    float pongT = 0;
    float dur = 0.3f;
    MathU::Vector3EasingFunction mergeFunc = nullptr;

    MergeAnimal();

    int MergeLevel() const { return mergeLevel; }
    Tile* OwnerTile() const;

    void Setup(int level, Tile* t);

    void OnInteract() override;
    void Interacting() override;
    void OnStopInteracting() override;

    void SwitchMats(bool outline);
    // The merge rule: the same level. Whether the catalogue has a next level is the roster's call.
    static bool CheckForMerge(const MergeAnimal* current, const MergeAnimal* other);
    // Starts the merge with the animal on `other`; refused (false) when `other` carries none, is
    // this animal, or the catalogue has no level to merge into.
    bool Merge(SceneObject* other);
    void ResetToDefaultPos();

    bool IsMerging() const { return merging_; }

private:
    Routine FarmRoutine();
    Routine MergeRoutine(Handle<MergeAnimal> partner);
    Routine LiftRoutine(Handle<MergeAnimal> partner, Vector3 top);
    Routine SquashRoutine(Vector3 top, Vector3 b0);
    void StopBoth(MergeAnimal& partner);
    void HandOver(MergeAnimal& partner);
    void FinishMerge(Tile* tile, Vector3 spawnPoint);

    void PullUpdate();
    void LogFingerSpot(float u, float v) const;
    void PanAtScreenEdge(float u, float v);
    void FollowDragPlane(const Ray& ray);
    void Pulse();
    // The first animal under the finger that this one can merge with, or nullptr.
    MergeAnimal* FindPartnerUnderFinger();
    void FarmOnce();
    void SetWandering(bool on);
    void AbandonMerge(int ownLayer);

    bool merging_ = false;
};

}  // namespace mf
