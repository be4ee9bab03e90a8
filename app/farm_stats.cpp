#include "app/farm_stats.h"

#include <algorithm>
#include <functional>

#include "animals/animal_box_container.h"
#include "animals/merge_animal.h"
#include "animals/merge_manager.h"
#include "animals/shop_ui_item.h"
#include "economy/inventory_manager.h"
#include "farm/default_farm.h"
#include "land/tile.h"
#include "land/tile_manager.h"
#include "land/unlockable_tile.h"
#include "platform/scene.h"
#include "tutorial/tutorial_manager.h"

namespace mf::app {
namespace {

double Balance(ResourceType type) {
    InventoryManager* inventory = InventoryManager::Active.Get();
    ResourceData* data = inventory ? inventory->GetResource(type) : nullptr;
    return data ? data->CurrentResourceCount().ToDouble() : 0;
}

int HighestOnFarm(const MergeManager& roster, const MergeAnimal* except) {
    int highest = -1;
    for (const auto& handle : roster.spawnedAnimals)
        if (const MergeAnimal* animal = handle.Get(); animal && animal != except)
            highest = std::max(highest, animal->MergeLevel());
    return highest;
}

}  // namespace

std::string LevelFirst(int level) { return kLevelFirstPrefix + std::to_string(level); }
std::string LandFirst(int piece) { return kLandFirstPrefix + std::to_string(piece); }

FarmStats::FarmStats(Scene& scene, Farm& farm)
    : scene_(scene), roster_(farm.mergeManager), land_(farm.tileManager), inventory_(farm.inventory) {
    land_->OnBoxSpawned.Add(this, &FarmStats::OnBoxSpawned);
    inventory_->OnResourceChanged.Add(this, &FarmStats::OnBalanceChanged);
    for (Tile* tile : farm.land.tiles)
        tile->OnTreeShreded.Add(this, std::function<void(TreeStretch*)>([this](TreeStretch*) { ++treesShredded_; }));
    roster_->OnMergeAnimalSpawned.Add(this, &FarmStats::OnAnimalSpawned);
    // Before the first frame only the starting plots are unlocked; a saved game's purchases are
    // read at the first frame, so numbering the pieces from here counts every purchase alike.
    for (const Tile* tile : farm.land.tiles) startingTiles_ += tile->isUnlocked;
    for (size_t i = 0; i < farm.land.pieces.size(); ++i) {
        UnlockableTile* piece = farm.land.pieces[i];
        pieces_.emplace_back(piece);
        piece->OnTileUnlocked.Add(this, std::function<void()>([this, i] { OnPieceUnlocked(i); }));
    }
}

FarmStats::~FarmStats() {
    if (InventoryManager* inventory = inventory_.Get())
        inventory->OnResourceChanged.Remove(this, &FarmStats::OnBalanceChanged);
    if (const TileManager* land = land_.Get())
        for (Tile* tile : land->tiles)
            if (tile) tile->OnTreeShreded.RemoveAll(this);
    if (TileManager* land = land_.Get()) land->OnBoxSpawned.Remove(this, &FarmStats::OnBoxSpawned);
    if (MergeManager* roster = roster_.Get()) roster->OnMergeAnimalSpawned.Remove(this, &FarmStats::OnAnimalSpawned);
    for (const Handle<UnlockableTile>& piece : pieces_)
        if (UnlockableTile* live = piece.Get()) live->OnTileUnlocked.RemoveAll(this);
}

double FarmStats::Now() const { return scene_.Time().Time(); }

void FarmStats::Note(std::string what, double seconds) { firsts_.push_back({std::move(what), seconds}); }

// Purchases are saved with their shop rows, so a run counts those beyond what its save held.
int FarmStats::ShopPurchasesEver() const {
    std::vector<ShopUIItem*> rows;
    scene_.FindAll(rows, true);
    int purchases = 0;
    for (const ShopUIItem* row : rows) purchases += row->buyIndex;
    return purchases;
}

void FarmStats::NoteTutorialEnd() {
    const TutorialManager* tutorial = TutorialManager::Active.Get();
    if (tutorialEnded_ || !tutorial || tutorial->CurrentStep() != TutorialStep::Done) return;
    tutorialEnded_ = true;
    const auto& ends = tutorial->StepEndTimes();
    Note(kTutorialEnd, *std::max_element(ends.begin(), ends.end()));
}

void FarmStats::FrameDone() {
    woodSeen_ = Balance(ResourceType::Wood);
    if (!started_) {
        started_ = true;
        shopPurchasesBefore_ = ShopPurchasesEver();
    }
    NoteTutorialEnd();
}

// The inventory loads its balances without a word, so a change is measured from the balance of
// the last change or the last frame's end, whichever came later.
void FarmStats::OnBalanceChanged(ResourceType type) {
    if (type != ResourceType::Wood) return;
    const double wood = Balance(ResourceType::Wood);
    // Wood buys land and nothing else, and a land piece takes it one paid tick at a time.
    if (wood < woodSeen_) ++landTicks_;
    woodSeen_ = wood;
}

void FarmStats::OnBoxSpawned(AnimalBoxContainer* box) {
    // The box is gone once it pops, and its event with it.
    box->OnBoxPopped.Add(this, std::function<void()>([this] { ++boxesPopped_; }));
}

void FarmStats::OnAnimalSpawned(MergeAnimal* animal) {
    ++animalsSpawned_;
    if (!highestKnown_) {
        highestKnown_ = true;
        if (const MergeManager* roster = roster_.Get()) highestLevel_ = HighestOnFarm(*roster, animal);
    }
    for (int level = highestLevel_ + 1; level <= animal->MergeLevel(); ++level) Note(LevelFirst(level), Now());
    highestLevel_ = std::max(highestLevel_, animal->MergeLevel());
}

void FarmStats::OnPieceUnlocked(size_t piece) { Note(LandFirst(static_cast<int>(piece) + 1 - startingTiles_), Now()); }

StatRow FarmStats::Sample() const {
    StatRow row{};
    At(row, StatColumn::Time) = Now();
    At(row, StatColumn::Coins) = Balance(ResourceType::Coins);
    At(row, StatColumn::Wood) = Balance(ResourceType::Wood);
    if (const MergeManager* roster = roster_.Get()) {
        int animals = 0;
        for (const auto& handle : roster->spawnedAnimals) animals += handle.Get() != nullptr;
        At(row, StatColumn::Animals) = animals;
        At(row, StatColumn::Capacity) = roster->animalCapacity;
        At(row, StatColumn::HighestLevel) = highestKnown_ ? highestLevel_ : HighestOnFarm(*roster, nullptr);
    }
    if (const TileManager* land = land_.Get()) {
        int unlocked = 0;
        for (const Tile* tile : land->tiles) unlocked += tile && tile->isUnlocked;
        At(row, StatColumn::TilesUnlocked) = unlocked;
    }
    At(row, StatColumn::BoxesPopped) = boxesPopped_;
    // Every spawn that is not a box opening is the result of a merge.
    At(row, StatColumn::Merges) = animalsSpawned_ - boxesPopped_;
    At(row, StatColumn::TreesShredded) = treesShredded_;
    At(row, StatColumn::ShopPurchases) = ShopPurchasesEver() - shopPurchasesBefore_;
    At(row, StatColumn::LandTicks) = landTicks_;
    return row;
}

}  // namespace mf::app
