/*
 * Opens a save, builds the farm on it and keeps this session's totals until the game quits. Open
 * takes the save's lock, moves an old save aside if a new game is wanted, then creates the store,
 * the world and the farm, and subscribes the counters last. Those handlers fill the totals during
 * play, while Summary and ProgressLine read balances and animals from the active managers when
 * called, so both need the world alive.
 */
#include "app/game_session.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>

#include "animals/merge_animal.h"
#include "animals/merge_manager.h"
#include "animals/shop_ui_item.h"
#include "economy/inventory_manager.h"
#include "farm/default_farm.h"
#include "land/idle_building.h"
#include "land/tile.h"
#include "land/tile_manager.h"
#include "land/unlockable_tile.h"
#include "platform/frame_time.h"
#include "platform/game_world.h"
#include "platform/save_location.h"
#include "platform/sqlite_preferences_store.h"
#include "presentation/in_game_ui_manager.h"
#include "trees/tree_stretch.h"
#include "tutorial/tutorial_manager.h"

namespace mf::app {
namespace {

// A steady clock does not jump when the system time is changed; its zero point is arbitrary, so
// only differences between two readings mean anything.
double WallClockSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One 32-bit draw fills the upper half and another the lower; the clock's ticks are mixed in so
// that starts still differ where random_device repeats its sequence.
uint64_t FreshSeed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device() ^
           static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// A dash stands for a missing inventory or resource, which keeps it apart from a real balance of
// zero.
std::string Balance(ResourceType type) {
    InventoryManager* inventory = InventoryManager::Active.Get();
    if (!inventory) return "-";
    ResourceData* data = inventory->GetResource(type);
    return data ? data->CurrentResourceCount().ToString("F2") : "-";
}

// When each step of the first launch's tutorial ended, in seconds of game time.
std::string TutorialLine() {
    const TutorialManager* tutorial = TutorialManager::Active.Get();
    if (!tutorial) return "tutorial: -";
    if (tutorial->CurrentStep() == TutorialStep::Off) return "tutorial: not shown, the game has run before";
    // The names are matched to StepEndTimes by index, so they must stay in step order; a missing
    // name would leave a null pointer here.
    static constexpr const char* kStepNames[TutorialManager::kStepCount] = {"spawn button", "box",  "merge",
                                                                            "land",         "tree", "shredder"};
    std::ostringstream out;
    out << "tutorial:";
    const auto& ends = tutorial->StepEndTimes();
    for (int i = 0; i < TutorialManager::kStepCount; ++i) {
        out << (i ? ", " : " ") << kStepNames[i] << " ";
        // A negative end time marks a step that has not ended.
        if (ends[static_cast<size_t>(i)] < 0) {
            out << "-";
        } else {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.1f s", ends[static_cast<size_t>(i)]);
            out << seconds;
        }
    }
    out << (tutorial->CurrentStep() == TutorialStep::Done ? "; done" : "; not finished");
    return out.str();
}

// Pieces whose saved state says bought: the starting tiles have none of their own to buy.
int LandPiecesBoughtOn(const Farm& farm) {
    int bought = 0;
    // The same index must mean the same piece in the farm and in kLandPlan, since the plan alone
    // tells which pieces were there from the start.
    for (size_t i = 0; i < farm.land.pieces.size(); ++i)
        bought += farm.land.pieces[i]->isUnlocked && !farm_layout::kLandPlan[i].starting;
    return bought;
}

// Every purchase the shop's rows have counted, this session's and earlier ones'.
int ShopPurchasesOfTheShop() {
    int purchases = 0;
    if (const InGameUiManager* hud = InGameUiManager::Active.Get())
        for (const auto& [level, row] : hud->UiSpawnedItems)
            if (const ShopUIItem* item = row ? row->GetComponent<ShopUIItem>() : nullptr) purchases += item->buyIndex;
    return purchases;
}

}  // namespace

int GameSession::LandPiecesBought() const { return farm_ ? LandPiecesBoughtOn(*farm_) : 0; }
int GameSession::ShopPurchases() const { return ShopPurchasesOfTheShop(); }

// Each failure sets the error and returns null. The half-built session is destroyed on the way
// out, and its Quit does nothing because there is no world yet.
std::unique_ptr<GameSession> GameSession::Open(const Options& options, std::string& error) {
    // The constructor is private, so make_unique cannot be used here.
    std::unique_ptr<GameSession> session(new GameSession());
    session->savePath_ = options.savePath.empty() ? DefaultSavePath() : std::filesystem::path(options.savePath);
    // The lock is taken before the save is looked at or moved, so a save in use by another game
    // stays where it is. Only the InUse outcome stops the opening.
    session->lock_ = std::make_unique<SaveLock>(SaveLock::Acquire(session->savePath_));
    if (session->lock_->GetOutcome() == SaveLock::Outcome::InUse) {
        error = "the save " + session->savePath_.string() +
                " is in use by another game of mergefarm; close that one first (nothing was changed)";
        return nullptr;
    }
    if (options.newGame && SaveExists(session->savePath_)) {
        const MovedSave moved = MoveSaveAside(session->savePath_, "new-game");
        if (!moved.moved) {
            // Starting over on top of a save we could not set aside would lose it.
            error = "could not move the old save " + session->savePath_.string() +
                    " aside for a new game: " + moved.error.message();
            return nullptr;
        }
        std::fprintf(stderr, "mergefarm: new game; the old save is kept as %s\n", moved.movedTo.string().c_str());
    }
    // The seed is kept so that callers can report it, whether it was given or drawn.
    session->seed_ = options.seed.value_or(FreshSeed());
    session->store_ = std::make_unique<SqlitePreferencesStore>(session->savePath_);
    session->world_ = std::make_unique<GameWorld>(*session->store_, session->seed_);
    // A crash loses at most a second of the player's own time, however fast the game runs.
    session->world_->SetCommitClock(WallClockSeconds);
    if (options.headless) session->world_->GetScene().SetDrawn(false);
    session->farm_ = BuildDefaultFarm(*session->world_, options.balance);
    // The counters look up trees, land pieces and buildings in the finished farm, so they have to
    // come after BuildDefaultFarm.
    session->CountShreddedTrees();
    session->TimeMilestones();
    for (IdleBuilding* building : session->farm_->buildings.buildings)
        building->OnPaidOut.Add(session.get(), &GameSession::CountBuildingPayout);
    return session;
}

GameSession::~GameSession() {
    // Saving needs the scene and the store, so it comes before anything is torn down. The store
    // and then the lock go last, as members are destroyed in reverse order of declaration.
    Quit();
    // The scene's components point at the farm's recipes, so the farm outlives the world.
    world_.reset();
    farm_.reset();
}

void GameSession::Quit() {
    if (quit_ || !world_) return;
    // Set before the scene quits, so that a second call, such as the destructor's after a caller's
    // own Quit, does nothing.
    quit_ = true;
    world_->GetScene().Quit();
}

// When the farm last grew: a new level reached, a land piece bought. A run long enough to outlast
// both shows it has reached the end of what there is to do.
void GameSession::TimeMilestones() {
    // The handlers below refer to the Scene itself and not to this local name, so they stay valid
    // after the method returns, as long as the scene lives.
    const Scene& scene = world_->GetScene();
    farm_->mergeManager->OnNewAnimalUnlocked.Add(
        this, std::function<void(int)>([this, &scene](int) { lastNewLevelAt_ = scene.Time().Time(); }));
    for (UnlockableTile* piece : farm_->land.pieces)
        piece->OnTileUnlocked.Add(this, std::function<void()>([this, &scene] { lastPieceAt_ = scene.Time().Time(); }));
}

// Every tree of the farm, also those on land not bought yet, so the summary tells the wood that
// came from pulling apart from the wood the game started with.
void GameSession::CountShreddedTrees() {
    std::vector<TreeStretch*> trees;
    // Only trees that exist at this moment are subscribed.
    world_->GetScene().FindAll(trees, true);
    for (TreeStretch* tree : trees)
        tree->OnSentToShredder.Add(this, std::function<void()>([this, tree] {
                                       ++treesShredded_;
                                       // The reward is read when the tree is sent off, so it is
                                       // the value at that moment that counts.
                                       woodFromTrees_ += static_cast<double>(tree->treeReward);
                                   }));
}

std::string GameSession::Summary() {
    std::ostringstream out;
    out << "coins: " << Balance(ResourceType::Coins) << "\n";
    out << "wood: " << Balance(ResourceType::Wood) << "\n";
    // An ordered map prints the levels from low to high: two animals of level 0 and one of level 3
    // give "animals: 3 (level 0: 2, level 3: 1)".
    std::map<int, int> byLevel;
    int animals = 0;
    if (MergeManager* roster = MergeManager::Active.Get())
        for (const auto& animal : roster->spawnedAnimals)
            if (animal) ++byLevel[animal->MergeLevel()], ++animals;
    out << "animals: " << animals;
    if (!byLevel.empty()) {
        out << " (";
        bool first = true;
        for (const auto& [level, count] : byLevel) {
            out << (first ? "" : ", ") << "level " << level << ": " << count;
            first = false;
        }
        out << ")";
    }
    out << "\n";
    int unlocked = 0, total = 0;
    if (TileManager* land = TileManager::Active.Get())
        for (const Tile* tile : land->tiles) {
            // An empty slot still counts towards the total, but not as unlocked.
            ++total;
            unlocked += tile && tile->isUnlocked;
        }
    out << "tiles unlocked: " << unlocked << " of " << total << "\n";
    out << "trees shredded: " << treesShredded_ << " (" << BigAmount(woodFromTrees_).Text("F2").View()
        << " wood from trees)\n";
    out << TutorialLine() << "\n";
    out << "land pieces bought: " << LandPiecesBought();
    // The cast drops the fraction, so 83.9 prints as 83. A negative time means no piece was
    // unlocked in this session, and the part is left out.
    if (lastPieceAt_ >= 0) out << " (the last at " << static_cast<long>(lastPieceAt_) << " s)";
    out << "\n";
    if (lastNewLevelAt_ >= 0) out << "last new level reached at " << static_cast<long>(lastNewLevelAt_) << " s\n";
    out << "shop purchases: " << ShopPurchases() << "\n";
    out << "buildings paid: " << buildingCoins_.ToString("F2") << " coins, " << buildingWood_.ToString("F2")
        << " wood in " << buildingPayouts_ << " payouts\n";
    return out.str();
}

void GameSession::CountBuildingPayout(Resource paid) {
    // Whatever is not wood is added to the coins, so a building paying a third resource would need
    // a total of its own.
    BigAmount& total = paid.resourceType == ResourceType::Wood ? buildingWood_ : buildingCoins_;
    total = total + paid.amount;
    ++buildingPayouts_;
}

std::string GameSession::ProgressLine() {
    // Starting at -1 tells an empty farm from one whose best animal is level 0; the best level is
    // printed only for the latter.
    int animals = 0, best = -1;
    if (MergeManager* roster = MergeManager::Active.Get())
        for (const auto& animal : roster->spawnedAnimals)
            if (animal) ++animals, best = std::max(best, animal->MergeLevel());
    std::ostringstream out;
    out << "coins " << Balance(ResourceType::Coins) << ", " << animals << " animals";
    if (best >= 0) out << ", best level " << best;
    return out.str();
}

}  // namespace mf::app
