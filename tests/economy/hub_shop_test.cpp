/*
 * Checks how an exchange station turns one resource into another, or into coins, using the coin
 * value of each resource. A case builds a small farm with an inventory, asks its shop for an
 * exchange and compares the amount received and, for resource trades, the coins left over. The
 * tables reach from ordinary trades to amounts beyond 64-bit integers and doubles. The last two
 * tests cover a resource the inventory lacks and a scene with no inventory.
 */
#include "economy/hub_shop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "economy/inventory_manager.h"
#include "platform/memory_preferences_store.h"
#include "platform/preferences_store.h"
#include "platform/scene.h"
#include "support/test_farm.h"

namespace mf {
namespace {

// The same amount whatever normal form each side happens to carry.
void ExpectSameAmount(const BigAmount& actual, const BigAmount& expected, const std::string& label) {
    // Zero needs its own branch, because dividing by a zero amount gives zero and the ratio would
    // never reach 1.
    if (expected.IsZero()) {
        EXPECT_TRUE(actual.IsZero()) << label << ": " << actual.ToString();
        return;
    }
    // Dividing before converting keeps huge amounts comparable: 5 at magnitude 200 is 5e600 and
    // does not fit a double, but the ratio of two such amounts is close to 1. The tolerance is
    // thus relative to the expected amount.
    const double ratio = (actual / expected).ToDouble();
    EXPECT_NEAR(ratio, 1.0, 1e-12) << label << ": " << actual.ToString() << " against " << expected.ToString();
}

// An exchange station on a small farm of its own whose inventory holds coins, wood and a third
// resource (tile, standing for any other), with the coin values of a case. One market at a time:
// the first inventory is the one the station asks.
struct Market {
    // The recipes take the addresses of this object's own resources, so the coin values are set
    // first and a Market must stay where it was built.
    Market(double woodValue, double tileValue, bool holdsTile = true) {
        wood.resourceValueInCoins = woodValue;
        tile.resourceValueInCoins = tileValue;
        test::FarmRecipes recipes;
        recipes.resources = {&coins, &wood};
        // Leaving tile out gives an inventory that does not know the resource, although its data
        // still exists here.
        if (holdsTile) recipes.resources.push_back(&tile);
        test::TestFarmOptions options;
        options.managers = {.haptics = false, .inventory = true, .tiles = false, .roster = false, .input = false};
        options.tiles.clear();
        test::BuildTestFarm(scene, recipes, options);
        shop = &scene.CreateObject("hub").AddComponent<HubShop>();
        // The frame runs once the farm and the hub are both in the scene, so first-frame work is
        // done before a test calls the shop.
        scene.Frame(1.0f / 60);
    }

    // The coins' own editor value is ignored: a coin is worth one coin.
    ResourceData coins{ResourceType::Coins, 40};
    ResourceData wood{ResourceType::Wood};
    ResourceData tile{ResourceType::Tile};
    // Declared after the resources so that it is destroyed before them, as the farm inside it was
    // built from pointers to them.
    Scene scene;
    // Points to a component that belongs to the scene, so it is valid only as long as this Market.
    HubShop* shop = nullptr;
};

// Installs an in-memory preferences store for each test and clears the global pointer before the
// store itself is destroyed. Markets and scenes are local to the test bodies, so they are gone
// before TearDown.
class ExchangeTest : public ::testing::Test {
protected:
    void SetUp() override { PreferencesStore::SetCurrent(&store); }
    void TearDown() override { PreferencesStore::SetCurrent(nullptr); }

    MemoryPreferencesStore store;
};

// The amount and the quotient count units of the two resources, while the remainder counts whole
// coins.
struct ResourceCase {
    const char* label;
    double woodValue, tileValue;
    ResourceType provided;
    BigAmount amount;
    ResourceType expected;
    BigAmount quotient;
    std::int64_t remainder;
};

// The largest change that can be returned; leftover coins beyond it are capped here instead of
// wrapping round.
constexpr std::int64_t kMaxCoins = std::numeric_limits<std::int64_t>::max();

// Goods are first turned into coins, then cut to whole coins, then divided by the price: 7 wood at
// 3 make 21 coins, which buy 4 tiles at 5 and leave 1. The cut falls on the product and not on the
// amount, as 2.9 wood make 8.7, so 8 coins, one tile and 3 left; cutting 2.9 to 2 first would
// leave 1. With a price under one coin nothing is bought and the coins are handed back.
const ResourceCase kResourceCases[] = {
    {"7 worth 3 into worth 5", 3, 5, ResourceType::Wood, 7, ResourceType::Tile, 4, 1},
    {"coins into wood", 3, 5, ResourceType::Coins, 10, ResourceType::Wood, 3, 1},
    {"wood into coins", 3, 5, ResourceType::Wood, 5, ResourceType::Coins, 15, 0},
    {"into the same resource", 3, 5, ResourceType::Tile, 6, ResourceType::Tile, 6, 0},
    {"fractions of coins are cut", 3, 5, ResourceType::Wood, 2.9, ResourceType::Tile, 1, 3},
    {"worth less than one unit", 3, 5, ResourceType::Wood, 1, ResourceType::Tile, 0, 3},
    {"in thousands", 3, 5, ResourceType::Wood, BigAmount(7, 1), ResourceType::Tile, 4200, 0},
    {"thousands of change", 3, 5000, ResourceType::Wood, BigAmount(7, 1), ResourceType::Tile, 4, 1000},
    // Safe forms of what 64-bit coins or a double cannot hold, and of what buys nothing.
    {"zero", 3, 5, ResourceType::Wood, 0, ResourceType::Tile, 0, 0},
    {"negative", 3, 5, ResourceType::Wood, -7, ResourceType::Tile, 0, 0},
    {"a resource worth nothing", 0, 5, ResourceType::Wood, 7, ResourceType::Tile, 0, 0},
    {"a resource worth less than nothing", -3, 5, ResourceType::Wood, 7, ResourceType::Tile, 0, 0},
    {"a price under one coin buys nothing", 3, 0.5, ResourceType::Wood, 7, ResourceType::Tile, 0, 21},
    {"a free resource buys nothing", 3, 0, ResourceType::Wood, 7, ResourceType::Tile, 0, 21},
    {"a negative price buys nothing", 3, -5, ResourceType::Wood, 7, ResourceType::Tile, 0, 21},
    {"past 64-bit coins", 3, 5, ResourceType::Wood, 1e20, ResourceType::Tile, 6e19, 0},
    {"past a double's range", 3, 5, ResourceType::Coins, BigAmount(5, 200), ResourceType::Tile, BigAmount(1, 200), 0},
    {"past 64 bits on both sides", 3, 2e300, ResourceType::Wood, BigAmount(2, 102), ResourceType::Tile, 3e6, 0},
    {"a price past 64 bits leaves change", 3, 1e19, ResourceType::Coins, 2.5e19, ResourceType::Tile, 2,
     5000000000000000000},
    {"nothing bought, change capped", 3, 0.5, ResourceType::Coins, 1e30, ResourceType::Tile, 0, kMaxCoins},
};

TEST_F(ExchangeTest, ResourceForResourceByCoinValues) {
    for (const ResourceCase& c : kResourceCases) {
        Market market(c.woodValue, c.tileValue);
        // No row expects -1, so a call that leaves the remainder unwritten fails the check.
        std::int64_t remainder = -1;
        const BigAmount quotient = market.shop->ExchangeForResource(c.provided, c.amount, c.expected, remainder);
        ExpectSameAmount(quotient, c.quotient, c.label);
        EXPECT_EQ(remainder, c.remainder) << c.label;
    }
}

// Selling for coins has no remainder, and the result is an amount rather than an integer.
struct CurrencyCase {
    const char* label;
    double woodValue;
    ResourceType provided;
    BigAmount amount;
    BigAmount coins;
};

// Unlike a trade for a resource, a sale keeps fractions: 3 units at 0.25 give 0.75 coins. Amounts
// or values of zero or less give zero, never a debt.
const CurrencyCase kCurrencyCases[] = {
    {"wood by its value", 3, ResourceType::Wood, 7, 21},
    {"a coin is a coin", 3, ResourceType::Coins, 7, 7},
    {"fractions stay", 0.25, ResourceType::Wood, 3, 0.75},
    {"past a double's range", 3, ResourceType::Wood, BigAmount(5, 200), BigAmount(15, 200)},
    {"zero", 3, ResourceType::Wood, 0, 0},
    {"negative", 3, ResourceType::Wood, -7, 0},
    {"worth nothing", 0, ResourceType::Wood, 7, 0},
    {"worth less than nothing", -3, ResourceType::Wood, 7, 0},
};

TEST_F(ExchangeTest, ResourceForCoinsByItsCoinValue) {
    for (const CurrencyCase& c : kCurrencyCases) {
        Market market(c.woodValue, 5);
        ExpectSameAmount(market.shop->ExchangeForCurrency(c.provided, c.amount), c.coins, c.label);
    }
}

TEST_F(ExchangeTest, AResourceTheInventoryDoesNotHoldIsWorthNothing) {
    Market market(3, 5, false);
    ExpectSameAmount(market.shop->ExchangeForCurrency(ResourceType::Tile, 7), 0, "sold");
    std::int64_t remainder = -1;
    // The wood still sells for 7 * 3 = 21 coins, but tile has no value here and counts as free, so
    // nothing is bought and all 21 return as change.
    ExpectSameAmount(market.shop->ExchangeForResource(ResourceType::Wood, 7, ResourceType::Tile, remainder), 0,
                     "bought");
    EXPECT_EQ(remainder, 21) << "the coins come back";
}

TEST_F(ExchangeTest, WithoutAnInventoryEveryResourceIsWorthACoin) {
    Scene scene;
    HubShop& shop = scene.CreateObject("hub").AddComponent<HubShop>();
    scene.Frame(1.0f / 60);
    // The fallback value of one coin applies only while no inventory is active, so an inventory
    // left over from elsewhere would make the checks below meaningless.
    ASSERT_FALSE(InventoryManager::Active);
    ExpectSameAmount(shop.ExchangeForCurrency(ResourceType::Wood, 7), 7, "sold");
    std::int64_t remainder = -1;
    // With both values at 1, 7 wood make 7 coins and buy 7 tiles with nothing left over.
    ExpectSameAmount(shop.ExchangeForResource(ResourceType::Wood, 7, ResourceType::Tile, remainder), 7, "bought");
    EXPECT_EQ(remainder, 0);
    EXPECT_EQ(&shop.GetObject(), &shop.Object());
}

}  // namespace
}  // namespace mf
