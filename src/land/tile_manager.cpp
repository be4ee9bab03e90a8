/*
 * Keeps the farm's prices, capacity, walkable ground and placements in step with which tiles are
 * unlocked. Start-up prices and initialises the tiles, then offers the next piece, counts capacity
 * and builds the ground; AddTile repeats those last three when a piece is built. Boxes and animals
 * share one path: the tile order is shuffled, unsuitable tiles are skipped and FindSpot decides
 * whether a tile can take one. The spawn routine and ReduceSpawnTimer work on the same
 * animalTimer, so a tap shortens the wait.
 */
#include "land/tile_manager.h"

#include <cmath>

#include "animals/animal_box_container.h"
#include "animals/merge_animal.h"
#include "animals/merge_manager.h"
#include "input/input_manager.h"
#include "land/pipe_anim.h"
#include "land/tile.h"
#include "land/unlockable_tile.h"
#include "math/math_u_collections.h"
#include "math/math_u_scene.h"
#include "platform/collider.h"
#include "platform/nav_mesh.h"
#include "platform/physics_world.h"
#include "platform/renderers.h"
#include "platform/single_instance.h"
#include "platform/wiring_check.h"
#include "presentation/in_game_ui_manager.h"
#include "presentation/vibration_manager.h"

namespace mf {

TileManager::TileManager()
    : func(MathU::GetVector3EasingFunction(MathU::Ease::EaseOutBounce)),
      funcD(MathU::GetVector3EasingFunction(MathU::Ease::EaseOutBounce)),
      funcSpring(MathU::GetVector3EasingFunction(MathU::Ease::EaseInCubic)),
      funcFloat(MathU::GetFloatEasingFunction(MathU::Ease::EaseOutBounce)),
      funcFloatExpo(MathU::GetFloatEasingFunction(MathU::Ease::EaseInOutQuad)) {}

void TileManager::OnCreated() { RegisterActive(Active, this); }

void TileManager::OnFirstFrame() {
    tileIndexes.clear();
    // Placement shuffles these indexes and leaves `tiles` alone, since the order of `tiles` sets
    // the prices, the next offer and the capacity count.
    for (int i = 0; i < static_cast<int>(tiles.size()); ++i) tileIndexes.push_back(i);
    // Has to come first: the pieces read their saves here and may unlock their tiles, and the
    // three steps below go by isUnlocked.
    PriceAndInitialiseTiles();
    DrawSprites();
    SyncCapacity();
    RebuildNavigation();
}

void TileManager::PriceAndInitialiseTiles() {
    const int last = static_cast<int>(tiles.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        Tile* tile = tiles[static_cast<size_t>(i)];
        UnlockableTile* piece = tile->OwningPiece();
        const BigAmount cost(tileCost.GetValue(static_cast<float>(i)));
        // Needed before piece->Init() below, which divides this cost by the number of blocks.
        if (piece) piece->tileCost = cost;
        if (i == last) Log().Write("maxCost : " + cost.ToString());
        if (tile->isUnlocked) tile->Init();
        // Every piece reads its saved state here; a piece saved as built unlocks its tile.
        if (piece) piece->Init();
    }
}

void TileManager::SyncCapacity() {
    int capacity = 0;
    for (const Tile* tile : tiles) {
        // Counting ends at the first locked tile, so an unlocked one behind it adds nothing:
        // animal tiles of 5 and 5, a locked one, then another 5 give 10.
        if (!tile->isUnlocked) break;
        if (tile->tileType == TileType::Animal) capacity += tile->tileAnimalCapacity;
    }
    if (MergeManager* roster = MergeManager::Active.Get()) roster->animalCapacity = capacity;
}

void TileManager::DrawSprites() {
    for (Tile* tile : tiles) {
        if (tile->isUnlocked) continue;
        if (UnlockableTile* piece = tile->OwningPiece()) {
            if (piece->squareSprite) piece->squareSprite->SetEnabled(true);
            if (piece->textCanvas) piece->textCanvas->SetActive(true);
            if (piece->interactionCollider) piece->interactionCollider->SetEnabled(true);
        }
        // Ends at the first locked tile, so one call puts at most one piece on offer.
        return;
    }
}

NavMesh* TileManager::Surface() const { return surface ? surface : GetScene().Service<NavMesh>(); }

void TileManager::RebuildNavigation() {
    NavMesh* mesh = Surface();
    if (!mesh) return;
    std::vector<NavGroundPiece> ground;
    ground.reserve(tiles.size());
    for (const Tile* tile : tiles) {
        // A locked tile adds no ground, and unlocking it changes nothing here until the next
        // rebuild.
        if (!tile->isUnlocked) continue;
        const Bounds block = tile->WorldGround();
        ground.push_back({block.center, block.extents});
    }
    mesh->Build(ground);
}

void TileManager::AddTile(Tile* t) {
    // The flag goes first because the three calls below read it; otherwise the piece just built
    // would be offered again.
    t->isUnlocked = true;
    SyncCapacity();
    DrawSprites();
    RebuildNavigation();
}

void TileManager::UnlockNewTile(Tile* t) { t->isUnlocked = true; }

bool TileManager::SpawnBox(int animalIndexPlusOne) {
    return PlaceOnRandomAnimalTile(&TileManager::SpawnBoxOnTile, animalIndexPlusOne);
}

void TileManager::SpawnAnimal(int animalIndexPlusOne) {
    (void)PlaceOnRandomAnimalTile(&TileManager::SpawnAnimalOnTile, animalIndexPlusOne);
}

bool TileManager::PlaceOnRandomAnimalTile(PlaceOnTile place, int animalIndexPlusOne) {
    MathU::Shuffle(tileIndexes, Rng());
    for (const int index : tileIndexes) {
        Tile* tile = tiles[static_cast<size_t>(index)];
        if (!tile->isUnlocked || tile->tileType != TileType::Animal) continue;
        // A tile that refuses passes the turn to the next in the shuffled order, so false means no
        // unlocked animal tile took the placement.
        if ((this->*place)(tile, animalIndexPlusOne)) return true;
    }
    return false;
}

std::optional<Vector3> TileManager::FindSpot(const Tile& t) {
    const MergeManager* roster = MergeManager::Active.Get();
    if (!MF_EXPECT_WIRED(roster, Log(), "merge manager, for the spot search")) return std::nullopt;
    if (roster->currentAnimals >= roster->animalCapacity) return std::nullopt;
    const PhysicsWorld* physics = GetScene().Service<PhysicsWorld>();
    if (!MF_EXPECT_WIRED(physics, Log(), "physics world, for the spot search")) return std::nullopt;
    // The input manager publishes the layers a new box must keep clear of.
    const InputManager* input = InputManager::Active.Get();
    if (!MF_EXPECT_WIRED(input, Log(), "input manager, for the spot search's obstacles")) return std::nullopt;
    const LayerMask obstacles = input->treeMask | input->animalMask | input->boxMask;
    return MathU::GetNoOverlappingPositionInBounds(t.Object().Position(), t.tileBounds, kSpotCheckRadius, t.offset,
                                                   obstacles, *physics, Rng());
}

bool TileManager::SpawnBoxOnTile(Tile* t, int animalIndexPlusOne) {
    const std::optional<Vector3> spot = FindSpot(*t);
    if (!spot) return false;
    // FindSpot gives a spot only when the merge manager is there, so it can be dereferenced
    // without another test.
    MergeManager& roster = *MergeManager::Active.Get();
    // The farm's one pipe, kept once found: a search of the whole scene for it cost more than the
    // rest of a box's spawn.
    PipeAnim* pipe = FindActive<PipeAnim>(GetScene());
    // With no pipe in the scene the box appears directly on its spot.
    const Vector3 mouth = pipe ? pipe->Object().Position() : *spot;
    SceneObject& box = GetScene().Instantiate(*roster.boxTemplate, mouth, Quaternion::Identity());
    if (pipe) pipe->Spawn();
    AnimalBoxContainer* container = box.GetComponent<AnimalBoxContainer>();
    // Setup gets the final spot as well, because the box itself still stands at the pipe.
    if (container) container->Setup(animalIndexPlusOne, t, *spot);
    StartRoutine(SpawnBoxFromPipeRoutine(Handle<SceneObject>(&box), *spot));
    if (InGameUiManager* hud = InGameUiManager::Active.Get()) hud->UpdateAnimals();
    OnBoxSpawned.Raise(container);
    return true;
}

bool TileManager::SpawnAnimalOnTile(Tile* t, int animalIndexPlusOne) {
    const std::optional<Vector3> spot = FindSpot(*t);
    if (!spot) return false;
    MergeManager& roster = *MergeManager::Active.Get();
    // Callers count levels from one and the database from zero: 1 picks entry 0, while 0 gives -1
    // and is refused below.
    const int level = animalIndexPlusOne - 1;
    // A level from a damaged save may have no template; such an animal takes no place.
    if (level < 0 || level >= static_cast<int>(roster.animalDatabase.size()) ||
        !roster.animalDatabase[static_cast<size_t>(level)])
        return false;
    SceneObject& animalObject =
        GetScene().Instantiate(*roster.animalDatabase[static_cast<size_t>(level)], *spot, Quaternion::Identity());
    MergeAnimal* animal = animalObject.GetComponent<MergeAnimal>();
    if (animal) animal->Setup(level, t);
    // FindSpot compares this count with the capacity, so the next placement already sees the place
    // as taken.
    roster.currentAnimals += 1;
    if (animal) roster.AddAnimal(animal);
    if (InGameUiManager* hud = InGameUiManager::Active.Get()) hud->UpdateAnimals();
    return true;
}

void TileManager::ReduceSpawnTimer() {
    animalTimer += reduceInSeconds;
    // Vibration comes only with the tap that takes the timer past the cooldown: with a cooldown of
    // 10 and taps of 1, 8.5 becomes 9.5 silently and 9.5 becomes 10.5 with a pulse. The box is
    // left to CheckForAnimalRoutine.
    if (animalTimer <= animalCooldown) return;
    VibrationManager::Request(HapticKind::MediumImpact, Log(), "vibration manager, for the spawn button's haptics");
}

Routine TileManager::CheckForAnimalRoutine() {
    for (;;) {
        if (animalTimer < animalCooldown) {
            animalTimer += Time().SmoothedDeltaTime();
            // Reaching the cooldown exactly is enough to end the wait, since the test above lets
            // only smaller values continue.
            if (animalTimer > animalCooldown) animalTimer = animalCooldown;
            co_await AddUpFrameTimes{animalTimer, animalCooldown, true};
        } else {
            // Set to zero rather than reduced by the cooldown, so a timer tapped up to 10.5 does
            // not carry 0.5 over. It also happens whether or not SpawnBox finds room, so a full
            // farm waits a whole cooldown before the next try.
            animalTimer = 0;
            SpawnBox(1);
            // A cooldown of zero or less would spawn forever inside one frame and hang the game;
            // then it drops one box per frame instead.
            if (animalCooldown <= 0) co_await NextFrame{};
        }
    }
}

}  // namespace mf
