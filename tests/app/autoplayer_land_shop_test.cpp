// The farm's tuning keeps its promises to a player who plays well (the keen autoplayer, through
// the touch screen): land is bought from the first minutes on, coins buy animals, and the farm
// never reaches a point where nothing can happen.
#include <gtest/gtest.h>

#include <string>

#include "animals/merge_manager.h"
#include "app/autoplayer.h"
#include "app/game_session.h"
#include "app_test_folder.h"
#include "farm/default_farm.h"
#include "land/tile_manager.h"
#include "platform/game_world.h"

namespace mf::app {
namespace {

constexpr float kDt = 1.0f / 60;

class AutoplayerLandShop : public ::testing::Test {
protected:
    void SetUp() override {
        options_.savePath = folder_ / "save.db";
        options_.seed = 7;
        std::string error;
        session_ = GameSession::Open(options_, error);
        ASSERT_TRUE(session_) << error;
        player_ = std::make_unique<Autoplayer>(session_->World());
    }
    void TearDown() override {
        player_.reset();
        session_.reset();
    }
    void Play(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / kDt); ++frame) {
            player_->Step();
            session_->World().Frame(kDt);
        }
    }
    int HighestLevel() const { return MergeManager::Active->lastUnlockedAnimalIndex; }

    test::TestFolder folder_{"mergefarm_autoplayer_land_shop"};
    Options options_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<Autoplayer> player_;
};

TEST_F(AutoplayerLandShop, AQuarterHourBuysTwoLandPiecesAndShopAnimalsWithoutADeadEnd) {
    Play(5 * 60);
    EXPECT_GE(session_->LandPiecesBought(), 1) << "the first piece within five minutes";
    Play(10 * 60);
    EXPECT_GE(session_->LandPiecesBought(), 2);
    EXPECT_GT(session_->ShopPurchases(), 0) << "coins found something to buy";
    EXPECT_GT(player_->LandHoldsDone(), 0) << "the land was bought with a held finger";

    // Still going: within the next minutes there is a new level, a new piece or a shop purchase.
    const int level = HighestLevel(), pieces = session_->LandPiecesBought(), bought = session_->ShopPurchases();
    Play(5 * 60);
    EXPECT_TRUE(HighestLevel() > level || session_->LandPiecesBought() > pieces || session_->ShopPurchases() > bought);
    const std::string summary = session_->Summary();
    EXPECT_NE(summary.find("land pieces bought: "), std::string::npos) << summary;
    EXPECT_NE(summary.find("shop purchases: "), std::string::npos) << summary;
}

}  // namespace
}  // namespace mf::app
