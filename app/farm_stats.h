#pragma once
// What a balance run records of one game: a row of the farm's counters at a moment, and the
// moment of each first (a level reached, a land piece bought). A collector listens to the
// managers' events for what only an event tells (boxes popped, merges) and reads the rest off the
// farm when a row is taken.
#include <array>
#include <string>
#include <vector>

#include "economy/resource_type.h"
#include "platform/handle.h"

namespace mf {
class AnimalBoxContainer;
class InventoryManager;
class MergeAnimal;
class MergeManager;
class Scene;
class TileManager;
class UnlockableTile;
struct Farm;
}  // namespace mf

namespace mf::app {

enum class StatColumn {
    Time,
    Coins,
    Wood,
    Animals,
    Capacity,
    HighestLevel,
    TilesUnlocked,
    BoxesPopped,
    Merges,
    TreesShredded,
    ShopPurchases,
    LandTicks,
    Count
};
inline constexpr size_t kStatColumnCount = static_cast<size_t>(StatColumn::Count);
// The report's column headers, in StatColumn order.
inline constexpr std::array<const char*, kStatColumnCount> kStatColumnNames{
    "time",           "coins",        "wood",   "animals",        "capacity",       "highest_level",
    "tiles_unlocked", "boxes_popped", "merges", "trees_shredded", "shop_purchases", "land_ticks"};

using StatRow = std::array<double, kStatColumnCount>;
inline double& At(StatRow& row, StatColumn column) { return row[static_cast<size_t>(column)]; }
inline double At(const StatRow& row, StatColumn column) { return row[static_cast<size_t>(column)]; }

struct FirstMoment {
    std::string what;  // "level 3", "land piece 1"
    double seconds = 0;
};

// "level N" and "land piece N", the names the report and the plot give the firsts.
inline constexpr const char* kLevelFirstPrefix = "level ";
inline constexpr const char* kLandFirstPrefix = "land piece ";
inline constexpr const char* kTutorialEnd = "tutorial end";
std::string LevelFirst(int level);
std::string LandFirst(int piece);

class FarmStats {
public:
    // Subscribes at once; build it after the farm and before the first frame.
    FarmStats(Scene& scene, Farm& farm);
    ~FarmStats();
    FarmStats(const FarmStats&) = delete;
    FarmStats& operator=(const FarmStats&) = delete;

    // After every frame: the balances a frame ends with are what the next frame's changes start
    // from, and the tutorial's end is looked for.
    void FrameDone();
    StatRow Sample() const;
    const std::vector<FirstMoment>& Firsts() const { return firsts_; }

private:
    void OnBoxSpawned(AnimalBoxContainer* box);
    void OnAnimalSpawned(MergeAnimal* animal);
    void OnPieceUnlocked(size_t piece);
    void OnBalanceChanged(ResourceType type);
    void Note(std::string what, double seconds);
    void NoteTutorialEnd();
    int ShopPurchasesEver() const;
    double Now() const;

    Scene& scene_;
    Handle<MergeManager> roster_;
    Handle<TileManager> land_;
    std::vector<Handle<UnlockableTile>> pieces_;
    int startingTiles_ = 0;
    // Below every level until the first spawn reads the farm it started with.
    int highestLevel_ = -1;
    bool highestKnown_ = false;
    int boxesPopped_ = 0;
    int animalsSpawned_ = 0;
    int treesShredded_ = 0;
    int landTicks_ = 0;
    Handle<InventoryManager> inventory_;
    double woodSeen_ = 0;
    bool started_ = false;
    int shopPurchasesBefore_ = 0;
    bool tutorialEnded_ = false;
    std::vector<FirstMoment> firsts_;
};

}  // namespace mf::app
