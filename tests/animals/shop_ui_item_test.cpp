// A shop row sells its animal through its buy button: the price rises by a quarter with every
// purchase, the count survives a restart, and coins are only ever taken for a box on the farm.
#include "animals/shop_ui_item.h"

#include <gtest/gtest.h>

#include "economy/save_keys.h"
#include "platform/debug_log.h"
#include "platform/ui_button.h"
#include "platform/ui_rect.h"
#include "support/land_test_farm.h"

namespace mf::test {
namespace {

class ShopUIItemTest : public LandFarmTest {
protected:
    ShopUIItemTest() : LandFarmTest(6) {}

    // A farm whose player has reached level 5, so the shop sells levels 0, 1 and 2.
    TestFarm& BuildShop(LandFarmOptions options = {}) {
        options.basePrice = 100;
        Build(options);
        store().SetInt(save_keys::LAST_UNLOCK_ANIMAL_INDEX, 5);
        RunFrames(1);
        // One under the other, as a list lays them out.
        for (const auto& [level, row] : farm.hud->UiSpawnedItems)
            row->SetLocalPosition({0, -150.0f * static_cast<float>(level), 0});
        return farm;
    }
    ShopUIItem& Row(int level) { return *farm.hud->UiSpawnedItems.at(level)->GetComponent<ShopUIItem>(); }
    double Coins() { return farm.inventory->GetResource(ResourceType::Coins)->CurrentResourceCount().ToDouble(); }
    void TapBuy(int level) {
        RunFrames(1);  // the row's own frame sets its button
        const Vector3 at = Row(level).buyButton->GetComponent<UiRect>()->ScreenPosition();
        Tap({at.x, at.y});
    }
};

TEST_F(ShopUIItemTest, EachPurchaseDropsABoxAndCostsAQuarterMoreThanTheLast) {
    BuildShop();
    farm.inventory->AddResource(ResourceType::Coins, BigAmount(1000));
    ShopUIItem& chick = Row(0);
    EXPECT_EQ(chick.costText->Text(), "Buy\n<sprite=0>100");
    for (const double price : {100.0, 125.0, 156.25}) {
        const double before = Coins();
        TapBuy(0);
        EXPECT_NEAR(before - Coins(), price, 1e-3);
        RunSeconds(0.2f);  // past the haptics' gate, so every purchase is felt
    }
    EXPECT_EQ(Boxes().size(), 3u);
    EXPECT_EQ(farm.mergeManager->currentAnimals, 3);
    EXPECT_EQ(chick.buyIndex, 3);
    EXPECT_EQ(Row(1).buyIndex, 0) << "each animal keeps its own count";
    EXPECT_EQ(haptics().CountOf(HapticKind::MediumImpact), 3u);
    EXPECT_TRUE(log().Contains("Saving : ANIMAL_INDEX_0, 3"));
}

TEST_F(ShopUIItemTest, PurchaseCountsAndPricesSurviveARestart) {
    BuildShop();
    farm.inventory->AddResource(ResourceType::Coins, BigAmount(1000));
    TapBuy(1);
    TapBuy(1);
    Rebuild();
    RunFrames(1);
    EXPECT_EQ(Row(1).buyIndex, 2);
    EXPECT_NEAR(Row(1).curCost.ToDouble(), 200 * 1.25 * 1.25, 1e-6);
    EXPECT_TRUE(log().Contains("Loading : ANIMAL_INDEX_1, 2"));
}

TEST_F(ShopUIItemTest, APurchaseTheFarmCannotTakeKeepsTheCoins) {
    BuildShop();
    farm.inventory->AddResource(ResourceType::Coins, BigAmount(1000));
    farm.mergeManager->currentAnimals = farm.mergeManager->animalCapacity;
    RunFrames(1);
    EXPECT_FALSE(Row(0).buyButton->interactable) << "off on a full farm, whatever the coins";
    Row(0).Buy();  // a click that slipped in before the button went off
    EXPECT_DOUBLE_EQ(Coins(), 1000);
    farm.mergeManager->currentAnimals -= 1;  // a merge frees a place
    RunFrames(1);
    EXPECT_TRUE(Row(0).buyButton->interactable);

    // Room in the count, but no animal tile to drop the box on: the spawn is refused.
    farm.tiles[0]->tileType = TileType::Tree;
    Row(0).Buy();
    EXPECT_DOUBLE_EQ(Coins(), 1000);
    EXPECT_EQ(Row(0).buyIndex, 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ShopUIItemTest, TooFewCoinsLeaveTheButtonOffAndATapBuysNothing) {
    BuildShop();
    farm.inventory->AddResource(ResourceType::Coins, BigAmount(99));
    TapBuy(0);
    EXPECT_FALSE(Row(0).buyButton->interactable);
    EXPECT_DOUBLE_EQ(Coins(), 99);
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace mf::test
