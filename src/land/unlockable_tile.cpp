/*
 * Sells one piece of land for wood, block by block. OnCreated loads the saved progress, and Init,
 * which needs the price set by the tile manager, restores the placed blocks or the finished tile.
 * During a hold, Interacting fires ticks at shrinking intervals; each goes to BuildTile, which
 * spends wood, switches blocks on and saves. Full payment or the last block leads to Unlock, whose
 * routine reveals the tile, hands it to the tile manager and shrinks the blocks away.
 */
#include "land/unlockable_tile.h"

#include <algorithm>

#include "economy/inventory_manager.h"
#include "economy/ppfs.h"
#include "economy/resource.h"
#include "economy/saved_state_reader.h"
#include "land/tile.h"
#include "land/tile_manager.h"
#include "math/math_u_canvas.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/frame_time.h"
#include "platform/preferences_store.h"
#include "platform/renderers.h"
#include "platform/scene_object.h"
#include "platform/text_label.h"
#include "platform/ui_rect.h"
#include "presentation/in_game_ui_manager.h"
#include "presentation/vibration_manager.h"

namespace mf {

UnlockableTile::UnlockableTile()
    : funcBump(MathU::GetVector3EasingFunction(MathU::Ease::EaseInOutBack)),
      scaleFunc(MathU::GetVector3EasingFunction(MathU::Ease::EaseOutBack)),
      func(MathU::GetFloatEasingFunction(MathU::Ease::EaseOutSine)) {}

void UnlockableTile::OnCreated() {
    // Must come before Load, because each save key is built from Uid.
    if (const ObjectIdentity* identity = FindIdentity(Object())) Uid = identity->guid;
    Load();
}

std::string UnlockableTile::KeyFor(const char* suffix) const { return save_keys::LandPieceKey(Uid.ToString(), suffix); }

void UnlockableTile::Load() {
    SavedStateReader saved(Log());
    isUnlocked = saved.TextFlag(KeyFor(IS_UNLOCKED_SUFFIX));
    curGiven = saved.Amount(KeyFor(CURRENT_GIVEN_SUFFIX), 0);
    // The index later picks a child of the root object, so a negative saved number must not get
    // through.
    lastBuildIndex = saved.Int(KeyFor(LAST_BUILD_INDEX_SUFFIX), 0, SavedRange::NotNegative());
}

int UnlockableTile::BlockCount() const { return rootObject ? static_cast<int>(rootObject->ChildCount()) : 0; }

// The flag includes inactive objects, as the tile may still be switched off when Init looks for
// it.
Tile* UnlockableTile::PieceTile() const { return Object().GetComponentInChildren<Tile>(true); }

void UnlockableTile::HideOffer() {
    if (squareSprite) squareSprite->SetEnabled(false);
    if (textCanvas) textCanvas->SetActive(false);
    if (interactionCollider) interactionCollider->SetEnabled(false);
}

void UnlockableTile::Init() {
    // Taken before any bump has run, as BumpRoutine measures from this scale and returns to it.
    startScale = Object().LocalScale();
    if (isUnlocked) {
        HideOffer();
        for (const Handle<SceneObject>& decoration : toDisableOnUnlock)
            if (decoration) decoration->SetActive(false);
        if (Tile* tile = PieceTile()) {
            tile->Object().SetActive(true);
            // Tile saves nothing itself; its unlocked state is restored from the piece here, in
            // time for the manager's capacity count and ground.
            tile->isUnlocked = true;
            tile->Init();
        }
    } else if (rootObject) {
        // A saved index may exceed the blocks the piece has, so it is capped before it is used to
        // pick children.
        const int placed = std::min(lastBuildIndex, BlockCount());
        for (int i = 0; i < placed; ++i) rootObject->Child(static_cast<size_t>(i))->SetActive(true);
    }
    // The block count sets the price of one block: 100 wood over 20 blocks makes singleTileCost 5,
    // the least a tick asks for.
    totalTiles = BlockCount();
    // The scene gives every piece at least one block.
    singleTileCost = BigAmount((tileCost / static_cast<double>(totalTiles)).ToDouble());
    UpdateText();
}

void UnlockableTile::UpdateText() {
    BigAmount remaining(BigAmount(tileCost - curGiven).ToDouble());
    // The last tick can pay more than was left; the label then shows zero instead of a negative
    // amount.
    if (remaining.ToDouble() <= 0) remaining = BigAmount::Zero();
    if (tilecostText) tilecostText->SetText(remaining.ToString("F2") + "\n<sprite=0>");
}

void UnlockableTile::Save() {
    SetTextFlag(KeyFor(IS_UNLOCKED_SUFFIX), isUnlocked);
    PPFS::SetAlphabeticNotation(KeyFor(CURRENT_GIVEN_SUFFIX), curGiven);
    PreferencesStore::Current().SetInt(KeyFor(LAST_BUILD_INDEX_SUFFIX), lastBuildIndex);
}

// Runs at both ends of a hold, so the next one starts slow and small again instead of going on at
// the pace the last one reached.
void UnlockableTile::RestartRamp() {
    delayBetweenBuilds = kFirstTickDelay;
    startRequired = singleTileCost;
}

void UnlockableTile::OnInteract() { RestartRamp(); }

void UnlockableTile::OnStopInteracting() { RestartRamp(); }

void UnlockableTile::Interacting() {
    // Not reset between holds: what one hold leaves counts towards the next hold's first tick.
    t += Time().SmoothedDeltaTime();
    if (t > delayBetweenBuilds) {
        BuildTile(Resource(ResourceType::Wood, startRequired));
        t = 0;
    }
}

// The amount climbs by one block's price up to a quarter of the tile's cost, then swings around
// it. With a cost of 100 and blocks of 5, the ticks after RestartRamp ask for 10, 15, 20, 25, 20,
// 25.
void UnlockableTile::StepTickAmount() {
    if (startRequired < tileCost / 4.0)
        startRequired = startRequired + singleTileCost;
    else
        startRequired = startRequired - singleTileCost;
    // With few blocks, one block can cost more than that quarter: 100 over 2 blocks steps from 50
    // down to 0, and this brings it back to 50.
    if (startRequired < singleTileCost) startRequired = singleTileCost;
}

void UnlockableTile::BuildTile(const Resource& /*resource*/) {
    if (lastBuildIndex >= BlockCount()) return;
    UpdateText();
    StepTickAmount();
    InventoryManager* inventory = InventoryManager::Active.Get();
    // A refused spend ends the tick with nothing given, built or saved, although startRequired has
    // already moved a step.
    if (!inventory || !inventory->SpendResouce(ResourceType::Wood, startRequired)) return;
    StartRoutine(BumpRoutine(Handle<SceneObject>(&Object())));
    // Has to be raised before the loop, because BuildSingle compares it with tileCost to decide on
    // Unlock.
    curGiven = curGiven + startRequired;
    InGameUiManager* hud = InGameUiManager::Active.Get();
    if (hud) hud->BumpUI(hud->woodIcon.Get());
    const double blocksPaid = (startRequired / singleTileCost).ToDouble();
    // A part of a block counts as a whole one: 15 / 5 builds 3, and a ratio of 2.5 also builds 3.
    // BuildSingle ignores calls past the last block.
    for (int i = 0; blocksPaid > i; ++i) {
        BuildSingle();
        // Every block paid for shortens the pause before the next tick, down to kShortestDelay, so
        // a long hold builds faster and faster.
        delayBetweenBuilds = std::max(delayBetweenBuilds - kDelayStep, kShortestDelay);
    }
    if (VibrationManager* haptics = VibrationManager::Active.Get()) haptics->Haptic(HapticKind::LightImpact);
    Save();
}

// Needs a root object and an index below BlockCount. BuildSingle's first test covers both, since a
// missing root counts as zero blocks.
SceneObject* UnlockableTile::NextBlock() const { return rootObject->Child(static_cast<size_t>(lastBuildIndex)); }

void UnlockableTile::BuildSingle() {
    if (lastBuildIndex >= BlockCount()) return;
    SceneObject* block = NextBlock();
    StartRoutine(BounceBlockRoutine(Handle<SceneObject>(block), delayBetweenBuilds));
    block->SetActive(true);
    lastBuildIndex += 1;
    if (curGiven >= tileCost || lastBuildIndex >= BlockCount()) Unlock();
}

void UnlockableTile::Unlock() {
    // Once the price is met, BuildTile's loop may still place blocks, and each of them calls this
    // again; the guard keeps the routine and the event to a single run.
    if (isUnlocked) return;
    HideOffer();
    isUnlocked = true;
    for (const Handle<SceneObject>& decoration : toDisableOnUnlock)
        if (decoration) decoration->SetActive(false);
    StartRoutine(DisableChildren());
    if (VibrationManager* haptics = VibrationManager::Active.Get()) haptics->Haptic(HapticKind::MediumImpact);
    Save();
    OnTileUnlocked.Raise();
}

Routine UnlockableTile::BumpRoutine(Handle<SceneObject> target) {
    constexpr float kDuration = 0.125f, kHalf = kDuration / 2;
    // Both sizes come from startScale, not from the current scale, so overlapping bumps cannot add
    // up.
    const Vector3 swollen = startScale * 1.1f;
    float elapsed = 0;
    for (; elapsed < kHalf; elapsed += Time().SmoothedDeltaTime()) {
        if (!target) co_return;
        target->SetLocalScale(funcBump(startScale, swollen, elapsed / kHalf));
        co_await NextFrame{};
    }
    // Measured against the whole duration, so the way back starts from the middle of the ease.
    for (; elapsed < kDuration; elapsed += Time().SmoothedDeltaTime()) {
        if (!target) co_return;
        target->SetLocalScale(funcBump(swollen, startScale, elapsed / kDuration));
        co_await NextFrame{};
    }
    if (target) target->SetLocalScale(startScale);
}

Routine UnlockableTile::BounceBlockRoutine(Handle<SceneObject> targetTile, float delayInBuilds) {
    constexpr float kDuration = 0.55f;
    const Vector3 startSize = Vector3::One() * (0.1f * 0.25f), targetSize = Vector3::One() * 0.1f;
    if (!targetTile) co_return;
    // Read before the block is moved to the counter, as this is where the flight has to end.
    const Vector3 target = targetTile->Position();
    // Blocks leave from the wood counter; with no HUD or camera to start from they grow in place.
    Vector3 start = target;
    const InGameUiManager* hud = InGameUiManager::Active.Get();
    const Camera* camera = Camera::Main(GetScene());
    if (hud && camera)
        if (const UiRect* counter = hud->woodIconRectTransform.Get())
            start = MathU::CanvasToWorldPosition(*counter, *camera, kFlightStartDepth);
    targetTile->SetPosition(start);
    // BuildSingle switches the block on, so during the wait below it can be seen at the start
    // point, at a quarter of its final 0.1 scale.
    targetTile->SetLocalScale(startSize);
    co_await WaitSeconds(delayInBuilds);
    for (float timer = 0; timer < kDuration; timer += Time().SmoothedDeltaTime()) {
        if (!targetTile) co_return;
        const float e = func(0, 1, timer / kDuration);
        targetTile->SetPosition(Vector3::Slerp(start, target, e));
        targetTile->SetLocalScale(Vector3::Slerp(startSize, targetSize, e));
        co_await NextFrame{};
    }
    if (targetTile) targetTile->SetPosition(target);
}

Routine UnlockableTile::DisableChildren() {
    constexpr float kDuration = 0.75f;
    Handle<SceneObject> tileObject = singleTile;
    Handle<SceneObject> blocks = rootObject;
    if (!tileObject || !blocks) co_return;
    tileObject->SetActive(true);
    Tile* tile = tileObject->GetComponent<Tile>();
    // From here the tile counts for capacity, ground and the next offer, while it is still
    // growing.
    if (TileManager* land = TileManager::Active.Get(); land && tile) land->AddTile(tile);
    // Both sizes must be read before the tile is scaled to zero, or it would have no size to grow
    // back to.
    const Vector3 tileSize = tileObject->LocalScale();
    const Vector3 rootSize = blocks->LocalScale();
    tileObject->SetLocalScale(Vector3::Zero());
    for (float elapsed = 0; elapsed < kDuration; elapsed += Time().SmoothedDeltaTime()) {
        if (!tileObject || !blocks) co_return;
        tileObject->SetLocalScale(scaleFunc(Vector3::Zero(), tileSize, elapsed / kDuration));
        blocks->SetLocalScale(scaleFunc(rootSize, Vector3::Zero(), elapsed / kDuration));
        co_await NextFrame{};
    }
    if (blocks) blocks->SetActive(false);
    // A tile built during play gets its Init here, after the growth; one restored from a save gets
    // it in UnlockableTile::Init.
    if (tileObject)
        if (Tile* grown = tileObject->GetComponent<Tile>()) grown->Init();
}

}  // namespace mf
