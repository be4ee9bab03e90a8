/*
 * Turns one set of balance values into what the running farm uses. Three functions hand the prices
 * and rewards to geometric curves, another gives the spawn timer its start, and ApplyToLand copies
 * the rest onto tiles, trees and buildings that must already exist. A key table also reaches every
 * value by name, through a member pointer, so a reader of tuning files needs no code per field.
 * Write stores what it is given, so the caller compares a value with the row's range first.
 */
#include "farm/farm_balance.h"

#include <algorithm>
#include <array>
#include <vector>

#include "farm/farm_buildings.h"
#include "farm/farm_layout.h"
#include "land/idle_building.h"
#include "land/tile.h"
#include "platform/scene_object.h"
#include "trees/tree_stretch.h"

namespace mf {
namespace {

// The ranges keep a farm playable, not merely computable: a cooldown of zero would drop a box
// every frame, a growth below 1 would make later land cheaper than earlier land, and prices stay
// far inside what a float carries into the large-amount type.
constexpr double kMostPrice = 1e15;
// The array size is written out, so a new row needs the count raised too. A count larger than the
// rows would compile and leave entries with a null key at the end.
const std::array<BalanceKey, 18> kKeys{{
    {"spawn_cooldown", &FarmBalance::spawnCooldown, 0.1, 3600, "seconds between free boxes"},
    {"spawn_tap_seconds", &FarmBalance::spawnTapSeconds, 0, 3600, "seconds one tap of the spawn button takes off"},
    {"animal_tile_capacity", &FarmBalance::animalTileCapacity, 1, 30, "animals and boxes one animal tile holds"},
    {"first_land_price", &FarmBalance::firstLandPrice, 1, kMostPrice, "wood the first land piece on offer costs"},
    {"second_land_price", &FarmBalance::secondLandPrice, 1, kMostPrice, "wood the second land piece costs"},
    {"land_price_growth", &FarmBalance::landPriceGrowth, 1, 100, "each further piece costs this times the one before"},
    {"chick_reward", &FarmBalance::chickReward, 0.01, kMostPrice, "coins a level-0 animal farms every 2 s"},
    {"rabbit_reward", &FarmBalance::rabbitReward, 0.01, kMostPrice, "coins a level-1 animal farms every 2 s"},
    {"reward_growth", &FarmBalance::rewardGrowth, 1, 100, "each further level farms this times the one below"},
    {"shop_chick_price", &FarmBalance::shopChickPrice, 1, kMostPrice, "the shop's first price of a level-0 animal"},
    {"shop_rabbit_price", &FarmBalance::shopRabbitPrice, 1, kMostPrice, "the shop's first price of a level-1 animal"},
    {"shop_price_growth", &FarmBalance::shopPriceGrowth, 1, 100, "each further level costs this times the one below"},
    {"tree_reward", &FarmBalance::treeReward, 0.01, kMostPrice, "wood one shredded tree yields"},
    {"tree_respawn_seconds", &FarmBalance::treeRespawnSeconds, 0.1, 3600, "seconds a shredded tree takes to grow back"},
    {"sawmill_seconds", &FarmBalance::sawmillSeconds, 0.1, 3600, "seconds between the sawmill's payouts"},
    {"sawmill_wood", &FarmBalance::sawmillWood, 0.01, kMostPrice, "the sawmill's payout at animal level 0"},
    {"bank_seconds", &FarmBalance::bankSeconds, 0.1, 3600, "seconds between the bank's payouts"},
    {"bank_coins", &FarmBalance::bankCoins, 0.01, kMostPrice, "the bank's payout at animal level 0"},
}};

}  // namespace

// The timer starts part-way through the cooldown: with a cooldown of 10 and a first wait of 3 it
// starts at 7. A cooldown shorter than the wait would give a negative start, so it is held at 0.
float FarmBalance::SpawnTimerStart() const { return std::max(0.0f, spawnCooldown - farm_tuning::kFirstBoxWaitSeconds); }

IncrementalEquation FarmBalance::LandPriceEquation() const {
    // Growth applies only from the third piece on: prices of 10 and 30 with a growth of 2 continue
    // as 60 and 120.
    return farm_tuning::Geometric(farm_tuning::kFirstOfferedTileIndex, firstLandPrice, secondLandPrice,
                                  landPriceGrowth);
}

IncrementalEquation FarmBalance::RewardEquation() const {
    // The level-0 reward is the first value, under the same starting index of 1 as the shop's
    // curve, so both curves are asked in the same way.
    return farm_tuning::Geometric(1, chickReward, rabbitReward, rewardGrowth);
}

IncrementalEquation FarmBalance::ShopPriceEquation() const {
    return farm_tuning::Geometric(1, shopChickPrice, shopRabbitPrice, shopPriceGrowth);
}

void FarmBalance::ApplyToLand(const farm_layout::FarmLand& land, const FarmBuildings& buildings) const {
    for (Tile* tile : land.tiles) {
        tile->tileAnimalCapacity = animalTileCapacity;
        std::vector<TreeStretch*> trees;
        tile->Object().GetComponentsInChildren(trees, true);
        for (TreeStretch* tree : trees) {
            tree->treeReward = BigAmount(treeReward);
            tree->respawnTime = treeRespawnSeconds;
        }
    }
    for (IdleBuilding* building : buildings.buildings) {
        // Anything that is not wood takes the bank's values, the same split that picks the
        // building's model.
        const bool sawmill = building->resourceType == ResourceType::Wood;
        building->farmInterval = sawmill ? sawmillSeconds : bankSeconds;
        building->rewardAmount = sawmill ? sawmillWood : bankCoins;
    }
}

double BalanceKey::Read(const FarmBalance& balance) const {
    // One lambda serves both the float and the int members; widening to double loses nothing.
    return std::visit([&](auto member) { return static_cast<double>(balance.*member); }, field);
}

void BalanceKey::Write(FarmBalance& balance, double value) const {
    std::visit(
        [&](auto member) {
            using Value = std::remove_reference_t<decltype(balance.*member)>;
            // Narrowing to an int field drops the fraction, so 7.9 becomes 7; WholeNumber tells a
            // caller which keys need a whole value.
            balance.*member = static_cast<Value>(value);
        },
        field);
}

std::span<const BalanceKey> BalanceKeys() { return kKeys; }

}  // namespace mf
