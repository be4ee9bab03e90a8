/*
 * Lets a finger stretch a tree until it comes loose, then carry it to the shredder or let it go
 * home. Interacting moves a handle object and reshapes a deformation lattice to follow it; once
 * the handle reaches the pluck height, PluckTree sets isPlucked and the same calls carry the tree
 * instead. On release a ray chooses between SentToShreder and ResetToDefaultPos. ResetRoutine
 * springs the shape back, turning canPull off as it starts and on as it ends. Init must come
 * first, as it records the rest shape and place.
 */
#include "trees/tree_stretch.h"

#include <algorithm>
#include <cmath>

#include "input/input_manager.h"
#include "land/tile.h"
#include "math/math_u_interpolation.h"
#include "math/scalar_math.h"
#include "platform/camera.h"
#include "platform/deformation_lattice.h"
#include "platform/frame_time.h"
#include "platform/object_pool.h"
#include "platform/physics_world.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/touch.h"
#include "platform/wiring_check.h"
#include "presentation/vibration_manager.h"
#include "trees/shreader_tree.h"

namespace mf {
namespace {

constexpr int kBottomCentre = DeformationLattice::IndexOf(1, 0, 1);
constexpr int kTopCentre = DeformationLattice::IndexOf(1, 2, 1);
constexpr int kBottomCorner = DeformationLattice::IndexOf(0, 0, 0);
constexpr float kHandleDepthPerSideways = 0.5f;
constexpr float kFingerToHandle = 0.05f;
constexpr float kCarryLift = 0.025f;
constexpr float kPulseGrowth = 1.125f;
constexpr float kPluckDepth = 2;
constexpr float kShrinkStepSeconds = 0.15f;
constexpr float kSettleStepSeconds = 0.3f;
// The stretch (half height × offset) over which the ticks quicken and the tree thins.
constexpr float kRelaxedStretch = 0.27f, kFullStretch = 1.6f;
constexpr float kSlowestTick = 0.25f, kFastestTick = 0.025f;
constexpr float kWidestHalfWidth = 0.75f, kThinnestHalfWidth = 0.185f;

// Point indices run as 9x + 3y + z over a 3 × 3 × 3 lattice, with y as the layer: for index 16, 16
// / 3 is 5 and 5 % 3 is 2, the top.
int LayerOf(int index) { return (index / 3) % 3; }

void Haptic(DebugLog& log, HapticKind kind) {
    VibrationManager::Request(kind, log, "vibration manager, for a tree's haptics");
}

// An outer column goes to the side its stored point stands on; exactly 0 counts as the minus side.
float OuterCoordinate(float stored, float halfWidth) { return stored > 0 ? halfWidth : -halfWidth; }

// Init run again keeps the places it found the first time, as it always has.
void KeepFirst(TreeStretch::StoredPoints& stored, int index, Vector3 point) {
    // A repeated Init could read points that VertexCalc has already moved, so an index already
    // stored keeps its first point.
    const auto sameIndex = [index](const std::pair<int, Vector3>& entry) { return entry.first == index; };
    if (std::none_of(stored.begin(), stored.end(), sameIndex)) stored.emplace_back(index, point);
}

}  // namespace

TreeStretch::TreeStretch() : func(MathU::GetFloatEasingFunction(MathU::Ease::EaseOutBounce)) {}

// The more stretch, the thinner the tree: halfway through the range, at 0.935, the half width is
// 0.4675. Beyond either end it stays at that end's value.
float TreeStretch::HalfWidthAt(float stretch) {
    return MathU::RemapClamped(kRelaxedStretch, kFullStretch, kWidestHalfWidth, kThinnestHalfWidth, stretch);
}

void TreeStretch::Init(Tile* tile) {
    ownerTile = tile ? mf::Handle<Tile>(tile) : mf::Handle<Tile>();
    rend = mf::Handle<MeshRenderer>(GetComponent<MeshRenderer>());
    modifier = mf::Handle<DeformationLattice>(GetComponent<DeformationLattice>());
    startSize = Object().LocalScale();
    thisStartPos = Object().Position();
    ApplyMaterials(defMats);
    startRot = Object().Rotation();
    if (const DeformationLattice* lattice = modifier.Get()) {
        for (int i = 0; i < lattice->PointCount(); ++i) {
            // The bottom layer is not stored, so VertexCalc never moves it and the tree's foot
            // stays put.
            const int layer = LayerOf(i);
            if (layer == 2) KeepFirst(originalTopVertexPos, i, lattice->GetPoint(i));
            if (layer == 1) KeepFirst(originalMidVertexPos, i, lattice->GetPoint(i));
        }
    }
    // ResetRoutine returns to these values, so the lattice and the handle must be at rest when
    // Init runs.
    curMinMaxDistance = startingDistance = LatticeHalfHeight();
    startPos = HandlePosition();
    hasInitialized = true;
}

void TreeStretch::OnEnabled() {
    // The first activation passes without a puff; a later one, such as a shredded tree switched on
    // again, shows it.
    if (isFirstSpawn) {
        isFirstSpawn = false;
        return;
    }
    ShowPuff(Object().Position());
}

// ---- The pull ----------------------------------------------------------------------------------

void TreeStretch::OnInteract() {}

void TreeStretch::Interacting() {
    if (!hasInitialized) return;
    // Tested before canPull, so the tree can be carried at once while ResetRoutine still springs
    // its shape back.
    if (isPlucked) {
        CarryUpdate();
    } else if (canPull) {
        StretchUpdate();
    }
}

void TreeStretch::StretchUpdate() {
    // The height is measured from the lattice as it was last left, and the handle moves after the
    // reshape, so a finger's move shows in the shape one call later.
    curMinMaxDistance = LatticeHalfHeight();
    VertexCalc();
    TranslateChild();
}

void TreeStretch::CarryUpdate() {
    const Finger* finger = FirstFinger(GetScene());
    const PhysicsWorld* physics = GetScene().Service<PhysicsWorld>();
    const InputManager* input = InputManager::Active.Get();
    if (MF_EXPECT_WIRED(physics, Log(), "physics world, for the tree carry plane") &&
        MF_EXPECT_WIRED(input, Log(), "input manager, for the tree carry plane") &&
        MF_EXPECT_WIRED(!input->planeMask.IsEmpty(), Log(), "tree carry plane's layer in the input manager") &&
        finger) {
        RaycastHit hit;
        const std::optional<Ray> ray = finger->CameraRay();
        if (ray && physics->Raycast(*ray, hit, kRayDistance, input->planeMask))
            Object().SetPosition(hit.point + Vector3::Up() * kCarryLift);
    }
    // pongT runs from 0 to dur and back, so the scale swings between startSize and 1.125 times
    // that.
    pongT = PingPong(static_cast<float>(Time().Time()), dur);
    Object().SetLocalScale(Vector3::Slerp(startSize, startSize * kPulseGrowth, pongT / dur));
}

void TreeStretch::VertexCalc() {
    DeformationLattice* lattice = modifier.Get();
    const float s = curMinMaxDistance * offset;
    const float tickInterval = MathU::RemapClamped(kRelaxedStretch, kFullStretch, kSlowestTick, kFastestTick, s);
    const float halfWidth = HalfWidthAt(s);
    // t is the time since the last tick; at a stretch of 0.935 the interval is 0.1375 s.
    // ResetRoutine calls this method too, so ticks can also come during the spring-back.
    if (t > tickInterval) {
        Haptic(Log(), HapticKind::LightImpact);
        t = 0;
    } else {
        t += Time().SmoothedDeltaTime();
    }
    if (!lattice) return;
    // With the bottom at -1, D at 1 and the handle at height 2, the middle goes to 0 and the top
    // to 1. Raise the handle to 2.6 and the top goes to 1.6, then, as D is measured anew, to 1.3
    // and 1.45, closing in on 1.4.
    const float D = curMinMaxDistance;
    const float bottom = lattice->GetPoint(kBottomCorner).y;
    const Vector3 handle = HandlePosition();
    const auto reshape = [&](const StoredPoints& stored, bool top) {
        for (const auto& [index, original] : stored) {
            const int ix = index / 9, iz = index % 3;
            // Centre columns keep their stored coordinate and outer ones move to plus or minus the
            // half width. Only the top layer adds the handle's x and z, so the tree leans with the
            // pull while its middle stays over the base.
            const float x = ix == 1 ? original.x : OuterCoordinate(original.x, halfWidth);
            const float z = iz == 1 ? original.z : OuterCoordinate(original.z, halfWidth);
            lattice->SetPoint(index,
                              top ? Vector3{x + handle.x, handle.y - D, z + handle.z} : Vector3{x, bottom + D, z});
        }
    };
    reshape(originalMidVertexPos, false);
    reshape(originalTopVertexPos, true);
}

void TreeStretch::TranslateChild() {
    const Finger* finger = FirstFinger(GetScene());
    const InputManager* input = InputManager::Active.Get();
    if (!finger || !input) return;
    const Vector2 d = finger->scaledDelta;
    const float k = input->treePullSensitivity * Time().SmoothedDeltaTime() * kFingerToHandle;
    const Vector3 moved = HandlePosition() + Vector3{-d.x * k, d.y * k, 0};
    const float x = std::clamp(moved.x, -kMaxSideways, kMaxSideways);
    const float y = std::clamp(moved.y, kMinHeight, kPluckHeight);
    SetHandle({x, y, kHandleDepthPerSideways * x});
    // The clamp holds y at kPluckHeight at most, so the test must include equality or no pull
    // would ever pluck the tree.
    if (y >= kPluckHeight) PluckTree();
}

void TreeStretch::PluckTree() {
    Haptic(Log(), HapticKind::MediumImpact);
    // The puff marks where the tree stood, so it comes before the jump to the finger.
    ShowPuff(Object().Position());
    const Camera* camera = Camera::Main(GetScene());
    if (const Finger* finger = FirstFinger(GetScene()); camera && finger)
        Object().SetPosition(camera->ScreenToWorldPoint({finger->position.x, finger->position.y, kPluckDepth}));
    Object().SetRotation(Quaternion::Euler(25, -3, -16));
    // State is set before the events are raised, so listeners find isPlucked and isHoldingTree
    // already true.
    isPlucked = true;
    StartRoutine(ResetRoutine());
    InputManager* input = InputManager::Active.Get();
    if (input) input->isHoldingTree = true;
    ApplyMaterials(outlineMats);
    if (input) input->OnTreePickedUp.Raise();
    OnTreePlucked.Raise();
}

// ---- The release -------------------------------------------------------------------------------

void TreeStretch::OnStopInteracting() {
    if (!hasInitialized) return;
    const Finger* finger = FirstFinger(GetScene());
    const PhysicsWorld* physics = GetScene().Service<PhysicsWorld>();
    const InputManager* input = InputManager::Active.Get();
    const std::optional<Ray> ray = finger ? finger->CameraRay() : std::nullopt;
    RaycastHit hit;
    if (MF_EXPECT_WIRED(physics, Log(), "physics world, for the shredder's drop zone") &&
        MF_EXPECT_WIRED(input, Log(), "input manager, for the shredder's drop zone") && ray &&
        physics->Raycast(*ray, hit, kRayDistance, input->shrederMask)) {
        SentToShreder();
    } else {
        ResetToDefaultPos(false);
    }
}

void TreeStretch::SentToShreder() {
    // A tree that is still rooted can also be let go over the shredder; it springs home and yields
    // no wood.
    if (!isPlucked) {
        ResetToDefaultPos(false);
        return;
    }
    Tile* tile = ownerTile.Get();
    if (tile) tile->currentTrees -= 1;
    if (voxelizedObject) {
        // The copy takes over the carried position and rotation, so it must be made before
        // ResetToDefaultPos moves the tree home.
        SceneObject& copy = GetScene().Instantiate(*voxelizedObject, Object().Position(), Object().Rotation());
        if (ShreaderTree* shreader = copy.GetComponent<ShreaderTree>()) shreader->Init(static_cast<double>(treeReward));
    }
    InputManager* input = InputManager::Active.Get();
    if (input) {
        input->OnTreePutDown.Raise();
        input->isHoldingTree = false;
    }
    if (tile) tile->OnTreeShreded.Raise(this);
    OnSentToShredder.Raise();
    ResetToDefaultPos(true);
}

void TreeStretch::ResetToDefaultPos(bool disable) {
    Object().SetPosition(thisStartPos);
    ShowPuff(thisStartPos);
    Object().SetLocalScale(startSize);
    Object().SetRotation(startRot);
    isPlucked = false;
    StartRoutine(ResetRoutine());
    if (InputManager* input = InputManager::Active.Get()) {
        input->isHoldingTree = false;
        input->OnTreePutDown.Raise();
    }
    ApplyMaterials(defMats);
    Object().SetActive(!disable);
    OnTreeReseted.Raise();
}

// From rest, ResetRoutine alone makes the shake: a half height of 1 dips towards 0.8 and bounces
// back.
void TreeStretch::ShakeTree() { StartRoutine(ResetRoutine()); }

// Shrinks a little past the rest shape in the first step, then bounces back to it in the second.
Routine TreeStretch::ResetRoutine() {
    // This runs inside StartRoutine, so pulling is off before the caller goes on.
    canPull = false;
    float curDist = curMinMaxDistance;
    float elapsed = 0;
    Vector3 curPos = HandlePosition();
    SetHandle(startPos);
    while (elapsed < kShrinkStepSeconds) {
        const float u = elapsed / kShrinkStepSeconds;
        // The target lies below rest by a fifth of the starting value: stretched to 1.5 with rest
        // at 1, it heads for 0.7. The half height is eased here, not measured from the lattice.
        curMinMaxDistance = func(curDist, startingDistance - curDist / 5, u);
        SetHandle({func(curPos.x, startPos.x, u), func(curPos.y, startPos.y - curPos.y / 5, u),
                   func(curPos.z, startPos.z, u)});
        elapsed += Time().SmoothedDeltaTime();
        VertexCalc();
        co_await NextFrame{};
    }
    elapsed = 0;
    curDist = curMinMaxDistance;
    curPos = HandlePosition();
    while (elapsed < kSettleStepSeconds) {
        const float u = elapsed / kSettleStepSeconds;
        curMinMaxDistance = func(curDist, startingDistance, u);
        SetHandle({func(curPos.x, startPos.x, u), func(curPos.y, startPos.y, u), func(curPos.z, startPos.z, u)});
        elapsed += Time().SmoothedDeltaTime();
        VertexCalc();
        co_await NextFrame{};
    }
    curMinMaxDistance = startingDistance;
    SetHandle(startPos);
    canPull = true;
}

// ---- Helpers -----------------------------------------------------------------------------------

void TreeStretch::ApplyMaterials(const std::vector<MaterialRef>& set) {
    MeshRenderer* renderer = rend.Get();
    if (!renderer || set.empty()) return;
    // At most the first two slots are replaced in this list and written back together, so further
    // slots keep their materials.
    std::vector<MaterialRef> materials = renderer->SharedMaterials();
    if (materials.empty()) return;
    materials[0] = set[0];
    if (materials.size() > 1 && set.size() > 1) materials[1] = set[1];
    renderer->SetSharedMaterials(std::move(materials));
}

void TreeStretch::ShowPuff(Vector3 at) {
    ObjectPool* pool = GetScene().Service<ObjectPool>();
    if (!MF_EXPECT_WIRED(pool, Log(), "object pool, for a tree's puff") || !treePluckVfx) return;
    pool->Return(pool->Take(*treePluckVfx, at, Quaternion::Identity()), kPuffSeconds);
}

Vector3 TreeStretch::HandlePosition() const {
    const SceneObject* handle = currentObjectTracker.Get();
    return handle ? handle->LocalPosition() : Vector3::Zero();
}

void TreeStretch::SetHandle(Vector3 localPosition) {
    if (SceneObject* handle = currentObjectTracker.Get()) handle->SetLocalPosition(localPosition);
}

float TreeStretch::LatticeHalfHeight() const {
    const DeformationLattice* lattice = modifier.Get();
    // A stretch of 0 follows, which the clamped ranges turn into the slowest tick and the widest
    // shape.
    if (!lattice) return 0;
    return std::fabs(lattice->GetPoint(kBottomCentre).y - lattice->GetPoint(kTopCentre).y) * 0.5f;
}

}  // namespace mf
