#pragma once
// One game as the program plays it: the save opened (or moved aside for a new game), the scene
// with its services, and the default farm built into it.
#include <filesystem>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "economy/resource.h"
#include "platform/save_location.h"

namespace mf {
class GameWorld;
class SqlitePreferencesStore;
struct Farm;
}  // namespace mf

namespace mf::app {

class GameSession {
public:
    // On failure `error` says why; nothing is lost (a save is only ever moved aside). A save that
    // another game has open is refused before anything touches it.
    static std::unique_ptr<GameSession> Open(const Options& options, std::string& error);
    ~GameSession();

    GameWorld& World() { return *world_; }
    Farm& GetFarm() { return *farm_; }
    const std::filesystem::path& SavePath() const { return savePath_; }
    uint64_t Seed() const { return seed_; }

    // Coins, wood, animals by level, tiles unlocked, what the buildings paid: one line each.
    std::string Summary();
    // Land pieces bought and animals bought in the shop, over the whole game so far.
    int LandPiecesBought() const;
    int ShopPurchases() const;
    // A short line for progress reports during long runs.
    std::string ProgressLine();
    // Quits the scene so every owner saves, and commits the store.
    void Quit();
    // Keeps count of what the buildings paid this session.
    void CountBuildingPayout(Resource paid);

private:
    void CountShreddedTrees();
    void TimeMilestones();
    GameSession() = default;
    std::filesystem::path savePath_;
    std::unique_ptr<SaveLock> lock_;  // outlives the store: released only after the last commit
    uint64_t seed_ = 0;
    std::unique_ptr<SqlitePreferencesStore> store_;
    std::unique_ptr<GameWorld> world_;
    std::unique_ptr<Farm> farm_;
    bool quit_ = false;
    int treesShredded_ = 0;
    double woodFromTrees_ = 0;
    BigAmount buildingCoins_, buildingWood_;
    int buildingPayouts_ = 0;
    double lastNewLevelAt_ = -1, lastPieceAt_ = -1;  // game seconds; -1 for not in this session
};

}  // namespace mf::app
