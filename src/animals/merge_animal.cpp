/*
 * Runs one animal's life on the farm: a routine pays coins every two seconds, while a drag carries
 * the animal about and may end in a merge. Setup comes first, since it fills the handles, shaders
 * and rest pose the other steps use. On release the animal either starts MergeRoutine or returns
 * to the spot OnInteract recorded. A merge goes through lift, hand-over, squash and finish, and
 * merging_ keeps both animals out of a second one meanwhile.
 */
#include "animals/merge_animal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "animals/animal_ai.h"
#include "animals/merge_manager.h"
#include "economy/inventory_manager.h"
#include "input/input_manager.h"
#include "land/tile.h"
#include "math/scalar_math.h"
#include "math/two_decimals.h"
#include "platform/animator.h"
#include "platform/layers.h"
#include "platform/nav_agent.h"
#include "platform/object_pool.h"
#include "platform/random.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/touch.h"
#include "platform/wiring_check.h"
#include "presentation/text_particle_controller.h"
#include "presentation/vibration_manager.h"

namespace mf {

namespace {

constexpr float kPulseGrowth = 1.125f;
constexpr float kEdgeMarginU = 0.3f;   // |u| − 0.1 beyond this pans: |u| > 0.4
constexpr float kEdgeMarginV = 0.35f;  // |v| > 0.45
constexpr float kLiftSeconds = 0.1f;
constexpr float kLiftHeight = 0.45f;
constexpr float kSquashSeconds = 0.4f;
constexpr float kModelDrop = 0.05f;
constexpr float kSpinDegrees = 22.5f;
constexpr float kMergeVfxSeconds = 2.0f;
constexpr float kFarmSeconds = 2.0f;
constexpr float kFirstFarmJitter = 1.25f;
constexpr float kFarmTextSeconds = 1.25f;
constexpr const char* kFarmTrigger = "Farm";

void Haptic(DebugLog& log, HapticKind kind) {
    VibrationManager::Request(kind, log, "vibration manager, for an animal's haptics");
}

}  // namespace

MergeAnimal::MergeAnimal() : mergeFunc(MathU::GetVector3EasingFunction(MathU::Ease::EaseInOutSine)) {}

Tile* MergeAnimal::OwnerTile() const { return ownerTile.Get(); }

void MergeAnimal::Setup(int level, Tile* t) {
    mergeLevel = level;
    animalAI = Handle<AnimalAI>(GetComponent<AnimalAI>());
    animator = Handle<Animator>(Object().GetComponentInChildren<Animator>(true));
    rend = Handle<MeshRenderer>(Object().GetComponentInChildren<MeshRenderer>(true));
    defShader = Shader::Find(kToonShaderName);
    outLineShader = Shader::Find(kOutlineShaderName);
    // Needs rend and both shaders, so it comes after the lines that find them.
    SwitchMats(false);
    SetWandering(true);
    ownerTile = t ? Handle<Tile>(t) : Handle<Tile>();
    // The size and rotation at this moment become the rest pose: Pulse grows from startSize, and
    // ResetToDefaultPos restores both. The animal must therefore already have its normal scale
    // when Setup is called.
    startSize = Object().LocalScale();
    thisStartPos = Object().Position();
    startRot = Object().Rotation();
    // Each call starts another paying routine, so calling Setup twice would pay the reward twice
    // per round.
    StartRoutine(FarmRoutine());
}

// Turning it off runs AnimalAI::OnDisabled, which straightens the model and clears the agent's
// path. Before Setup the handle is empty and nothing happens.
void MergeAnimal::SetWandering(bool on) {
    if (AnimalAI* ai = animalAI.Get()) ai->SetEnabled(on);
}

void MergeAnimal::SwitchMats(bool outline) {
    if (MeshRenderer* r = rend.Get()) r->OwnMaterial().SetShader(outline ? outLineShader : defShader);
}

// A null on either side is no match. An animal compared with itself does match, so callers have to
// rule that out themselves.
bool MergeAnimal::CheckForMerge(const MergeAnimal* current, const MergeAnimal* other) {
    return current && other && current->MergeLevel() == other->MergeLevel();
}

// ---- The drag ------------------------------------------------------------------------------------

void MergeAnimal::OnInteract() {
    // Recorded anew at each grab because the animal has wandered since Setup; a drag that finds no
    // partner returns it here.
    thisStartPos = Object().Position();
    Haptic(Log(), HapticKind::LightImpact);
}

void MergeAnimal::Interacting() {
    // While this is set FarmOnce still pays, but leaves the farm animation untriggered.
    isPulled = true;
    if (InputManager* input = InputManager::Active.Get()) {
        input->isHoldingAnimal = true;
        input->holdingAnimal = Handle<MergeAnimal>(this);
    }
    PullUpdate();
    SwitchMats(true);
}

void MergeAnimal::PullUpdate() {
    // Comes before the finger check, so the animal stops walking even on a frame that has no
    // finger.
    SetWandering(false);
    const Finger* finger = FirstFinger(GetScene());
    if (!finger) return;
    const ScreenInfo& screen = GetScene().Screen();
    // The screen's centre is 0 and its edges are ±0.5: on a screen 1080 wide, x = 972 gives u =
    // 0.4, exactly where panning has yet to begin.
    const float u = finger->position.x / screen.width - 0.5f;
    const float v = finger->position.y / screen.height - 0.5f;
    LogFingerSpot(u, v);
    PanAtScreenEdge(u, v);
    if (const std::optional<Ray> ray = finger->CameraRay()) FollowDragPlane(*ray);
    Pulse();
}

void MergeAnimal::LogFingerSpot(float u, float v) const {
    // "(u, v)" with two decimals each, cut at 47 characters as it always was; written every frame
    // of a drag, so without the general formatter.
    char first[kTwoDecimalsCapacity], second[kTwoDecimalsCapacity];
    const std::string_view parts[] = {"(", TwoDecimals(u, first), ", ", TwoDecimals(v, second), ")"};
    // The brackets and the separator take four characters, which fit in the eight spare ones
    // beside the two numbers.
    char line[2 * kTwoDecimalsCapacity + 8];
    std::size_t length = 0;
    for (const std::string_view part : parts) {
        std::memcpy(line + length, part.data(), part.size());
        length += part.size();
    }
    constexpr std::size_t kLongestLine = 47;
    Log().Write({line, std::min(length, kLongestLine)});
}

// Passing either margin sends both offsets, negated. With u = 0.45 and v = 0.2 the camera gets
// (-0.45, 0, -0.2), although v alone would not have panned.
void MergeAnimal::PanAtScreenEdge(float u, float v) {
    if (std::fabs(u) - 0.1f <= kEdgeMarginU && std::fabs(v) - 0.1f <= kEdgeMarginV) return;
    if (InputManager* input = InputManager::Active.Get()) input->UpdateCamPosition(Vector3{-u, 0, -v});
}

void MergeAnimal::FollowDragPlane(const Ray& ray) {
    const PhysicsWorld* physics = GetScene().Service<PhysicsWorld>();
    const InputManager* input = InputManager::Active.Get();
    if (!MF_EXPECT_WIRED(physics, Log(), "physics world, for the drag plane") ||
        !MF_EXPECT_WIRED(input, Log(), "input manager, for the drag plane") ||
        !MF_EXPECT_WIRED(!input->animalPlaneMask.IsEmpty(), Log(), "drag plane's layer in the input manager"))
        return;
    RaycastHit hit;
    // Only the drag plane's layer is tested. A ray that misses it leaves the animal where the last
    // hit put it.
    if (physics->Raycast(ray, hit, kRayDistance, input->animalPlaneMask)) Object().SetPosition(hit.point);
}

// Breathes between 100 % and 112.5 % of its size, a full breath every 2 × dur seconds.
void MergeAnimal::Pulse() {
    // PingPong climbs from 0 to dur and back, so the ratio below stays between 0 and 1; dur must
    // be above zero. It follows the game clock, not the start of the drag, so a drag can begin
    // mid-breath.
    pongT = PingPong(static_cast<float>(Time().Time()), dur);
    // Computed from startSize, not from the current scale, so the growth does not pile up from
    // frame to frame. A start size of 1 reaches 1.125 at the peak.
    Object().SetLocalScale(Vector3::Slerp(startSize, startSize * kPulseGrowth, pongT / dur));
}

void MergeAnimal::OnStopInteracting() {
    // The input manager lets go of the animal first, whether the release ends in a merge or not.
    if (InputManager* input = InputManager::Active.Get()) {
        input->isHoldingAnimal = false;
        input->holdingAnimal = Handle<MergeAnimal>();
    }
    // Once a merge has started, MergeRoutine owns the position and scale, so the reset below must
    // not run; the outline stays on as well.
    if (MergeAnimal* partner = FindPartnerUnderFinger(); partner && Merge(&partner->Object())) {
        isPulled = false;
        return;
    }
    ResetToDefaultPos();
    SwitchMats(false);
    isPulled = false;
}

MergeAnimal* MergeAnimal::FindPartnerUnderFinger() {
    const Finger* finger = FirstFinger(GetScene());
    const PhysicsWorld* physics = GetScene().Service<PhysicsWorld>();
    const InputManager* input = InputManager::Active.Get();
    if (!MF_EXPECT_WIRED(physics, Log(), "physics world, for the partner search") ||
        !MF_EXPECT_WIRED(input, Log(), "input manager, for the partner search"))
        return nullptr;
    if (!finger) return nullptr;
    const std::optional<Ray> ray = finger->CameraRay();
    if (!ray) return nullptr;
    const int count = physics->RaycastNonAlloc(*ray, rayHits, kRayDistance, input->animalMask);
    // The dragged animal's own collider is normally one of the hits, so one hit is no partner.
    if (count < 2) return nullptr;
    for (int i = 0; i < count; ++i) {
        SceneObject* hitObject = rayHits[i].Object();
        MergeAnimal* other = hitObject ? hitObject->GetComponent<MergeAnimal>() : nullptr;
        // The first match in buffer order wins; distances are not compared here.
        if (other && other != this && CheckForMerge(this, other)) return other;
    }
    return nullptr;
}

// Puts back position, scale and rotation together, since a drag changes the first two and
// wandering may have changed the last. Serves both a drag without a partner and an abandoned
// merge.
void MergeAnimal::ResetToDefaultPos() {
    Log().Write("Called");
    Object().SetPosition(thisStartPos);
    SetWandering(true);
    Object().SetLocalScale(startSize);
    Object().SetRotation(startRot);
    if (InputManager* input = InputManager::Active.Get()) {
        input->isHoldingTree = false;
        input->OnTreePutDown.Raise();
    }
}

// ---- The merge -----------------------------------------------------------------------------------

bool MergeAnimal::Merge(SceneObject* other) {
    MergeAnimal* partner = other ? other->GetComponent<MergeAnimal>() : nullptr;
    // False tells OnStopInteracting to send the animal back, so every refusal has to come before
    // anything is changed.
    if (!partner || partner == this || merging_ || partner->merging_) return false;
    // Two animals of the last catalogued level have nothing to become: both stay as they are.
    const MergeManager* roster = MergeManager::Active.Get();
    if (!MF_EXPECT_WIRED(roster, Log(), "merge manager, for a merge") || !roster->CanMergeLevel(mergeLevel))
        return false;
    // Both flags are set before the routine starts, so neither animal can be accepted into another
    // merge during the lift.
    merging_ = partner->merging_ = true;
    StartRoutine(MergeRoutine(Handle<MergeAnimal>(partner)));
    return true;
}

Routine MergeAnimal::MergeRoutine(Handle<MergeAnimal> partner) {
    // Read before StopBoth overwrites it, so that AbandonMerge can give the layer back.
    const int ownLayer = Object().Layer();
    StopBoth(*partner);
    // Taken before the lift moves the partner; the squash later sinks back to this spot.
    const Vector3 b0 = partner->Object().Position();
    const Vector3 top = b0 + Vector3::Up() * kLiftHeight;
    co_await LiftRoutine(partner, top);

    // Frames have passed since the last look, so the handle is resolved again instead of trusting
    // an earlier pointer.
    MergeAnimal* b = partner.Get();
    if (!b) {
        // The partner left the farm during the lift: one animal cannot merge alone, so it goes back.
        AbandonMerge(ownLayer);
        co_return;
    }
    // Tile and position are copied now because HandOver destroys the partner. The position is the
    // lifted one, up to 0.45 above b0.
    const Handle<Tile> tile = b->ownerTile;
    const Vector3 spawnPoint = b->Object().Position();
    HandOver(*b);
    co_await SquashRoutine(top, b0);
    FinishMerge(tile.Get(), spawnPoint);
}

void MergeAnimal::StopBoth(MergeAnimal& partner) {
    SetWandering(false);
    if (AnimalAI* partnerAI = partner.animalAI.Get()) partnerAI->SetEnabled(false);
    // From here the position is set by hand, so the agent must not steer as well. AbandonMerge
    // turns it on again.
    if (NavAgent* agent = GetComponent<NavAgent>()) agent->SetEnabled(false);
    // Off the animal layers, so no later ray picks either of them.
    Object().SetLayer(Layers::kDefault);
    partner.Object().SetLayer(Layers::kDefault);
}

// Both rise to a point above the partner.
Routine MergeAnimal::LiftRoutine(Handle<MergeAnimal> partner, Vector3 top) {
    SceneObject& self = Object();
    const Vector3 a0 = self.Position();
    const Vector3 b0 = partner->Object().Position();
    if (mergeVfxTrail) GetScene().Instantiate(*mergeVfxTrail, &self);
    // The loop ends before t reaches the full time, so the last eased step can fall short of the
    // top: with 0.04 s frames the fractions are 0, 0.4 and 0.8.
    for (float t = 0; t < kLiftSeconds; t += Time().SmoothedDeltaTime()) {
        // The partner can vanish between frames. This animal then keeps rising alone, and
        // MergeRoutine deals with the loss after the lift.
        if (MergeAnimal* b = partner.Get()) b->Object().SetPosition(mergeFunc(b0, top, t / kLiftSeconds));
        self.SetPosition(mergeFunc(a0, top, t / kLiftSeconds));
        co_await NextFrame{};
    }
}

// Both leave the roster and the farm's count drops by one; the partner goes at once.
void MergeAnimal::HandOver(MergeAnimal& partner) {
    if (MergeManager* roster = MergeManager::Active.Get()) {
        roster->RemoveAnimal(&partner);
        // Two animals leave but the merged one takes a place again, so the count drops by one: 10
        // becomes 9.
        roster->currentAnimals -= 1;
        roster->RemoveAnimal(this);
    }
    GetScene().Destroy(&partner.Object());
    if (Object().ChildCount() > 0) {
        SceneObject* model = Object().Child(0);
        model->SetPosition(model->Position() - Vector3::Up() * kModelDrop);
    }
}

// Squash, spin and sink back to where the partner stood.
Routine MergeAnimal::SquashRoutine(Vector3 top, Vector3 b0) {
    SceneObject& self = Object();
    const Vector3 axis = Vector3{1, 0, 1}.Normalized();
    // The scale peaks at 2 after 0.2 s, while the sinking runs over the whole 0.4 s.
    for (float t = 0; t < kSquashSeconds; t += Time().SmoothedDeltaTime()) {
        // The second half eases on from its midpoint (t ÷ 0.4 starts at 0.5), as the game always has.
        self.SetLocalScale(t <= kSquashSeconds / 2
                               ? mergeFunc(Vector3::One(), Vector3::One() * 2, t / (kSquashSeconds / 2))
                               : mergeFunc(Vector3::One() * 2, Vector3::One() * 0.45f, t / kSquashSeconds));
        // The angle is added to the current rotation, so the spin gathers speed: the frame at t =
        // 0.1 adds 5.625 degrees, the one at t = 0.2 adds 11.25.
        self.SetLocalRotation(self.LocalRotation() * Quaternion::AngleAxis(t * kSpinDegrees / kSquashSeconds, axis));
        self.SetPosition(mergeFunc(top, b0, t / kSquashSeconds));
        co_await NextFrame{};
    }
}

void MergeAnimal::FinishMerge(Tile* tile, Vector3 spawnPoint) {
    Haptic(Log(), HapticKind::MediumImpact);
    MergeManager* roster = MergeManager::Active.Get();
    if (ObjectPool* pool = GetScene().Service<ObjectPool>();
        MF_EXPECT_WIRED(pool, Log(), "object pool, for the merge burst") && mergeVfx && roster)
        pool->Return(pool->Take(*mergeVfx, spawnPoint, roster->TemplateRotation(*mergeVfx)), kMergeVfxSeconds);
    // Merge has already checked with CanMergeLevel that this level can merge. The last argument is
    // 0, where a popped box passes its waitDur.
    if (roster) roster->SpawnAnimal(mergeLevel + 1, tile, spawnPoint, 0);
    // Comes last, because the steps above still read this animal's level and effect template.
    GetScene().Destroy(&Object());
}

// Undoes StopBoth for this animal alone. Clearing merging_ lets it merge again later, and the
// reset takes it to where the drag began.
void MergeAnimal::AbandonMerge(int ownLayer) {
    Object().SetLayer(ownLayer);
    if (NavAgent* agent = GetComponent<NavAgent>()) agent->SetEnabled(true);
    merging_ = false;
    ResetToDefaultPos();
    SwitchMats(false);
}

// ---- Farming -------------------------------------------------------------------------------------

Routine MergeAnimal::FarmRoutine() {
    // A random head start keeps animals set up together from all paying on the same frame. The
    // first payment comes 2 to 3.25 seconds after Setup.
    co_await WaitSeconds(Rng().Range(0.0f, kFirstFarmJitter));
    for (;;) {
        co_await WaitSeconds(kFarmSeconds);
        FarmOnce();
    }
}

void MergeAnimal::FarmOnce() {
    MergeManager* roster = MergeManager::Active.Get();
    // Without a roster there is no reward to compute, so this round is skipped; FarmRoutine tries
    // again two seconds later.
    if (!MF_EXPECT_WIRED(roster, Log(), "merge manager, for an animal's reward")) return;
    // Levels are stored from 0 but the reward is asked for from 1, so an animal of level 0 earns
    // the value for 1.
    const BigAmount amount = roster->reward.GetAlphaNvalue(static_cast<float>(mergeLevel + 1));
    InventoryManager* inventory = InventoryManager::Active.Get();
    if (MF_EXPECT_WIRED(inventory, Log(), "inventory manager, for an animal's reward"))
        inventory->AddResource(ResourceType::Coins, amount);
    ObjectPool* pool = GetScene().Service<ObjectPool>();
    // The coins are already added, so a missing pool or template costs only the floating text.
    if (MF_EXPECT_WIRED(pool, Log(), "object pool, for the floating reward text") && farmVfx) {
        SceneObject& text = pool->Take(*farmVfx, Object().Position(), roster->TemplateRotation(*farmVfx));
        if (auto* floating = text.GetComponent<TextParticleController>()) floating->Init(amount);
        pool->Return(text, kFarmTextSeconds);
    }
    if (!isPulled)
        if (Animator* a = animator.Get()) a->SetTrigger(kFarmTrigger);
}

}  // namespace mf
