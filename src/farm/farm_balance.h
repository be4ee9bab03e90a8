#pragma once
// The values a designer balances on the default farm, as values a run can change: the farm's own
// tuning gives every default, and a balance run may read others from a file. The table below is
// the one list of them, with the range each value is allowed to take, so a file that asks for a
// farm that cannot play is refused before anything runs.
#include <span>
#include <variant>

#include "economy/incremental_equation.h"
#include "farm/farm_tuning.h"

namespace mf {

struct FarmBuildings;
namespace farm_layout {
struct FarmLand;
}

struct FarmBalance {
    float spawnCooldown = farm_tuning::kAnimalCooldown;
    float spawnTapSeconds = farm_tuning::kReduceInSeconds;
    int animalTileCapacity = farm_tuning::kAnimalTileCapacity;
    float firstLandPrice = farm_tuning::kFirstOfferedTilePrice;
    float secondLandPrice = farm_tuning::kSecondOfferedTilePrice;
    float landPriceGrowth = farm_tuning::kTilePriceGrowth;
    float chickReward = farm_tuning::kChickReward;
    float rabbitReward = farm_tuning::kRabbitReward;
    float rewardGrowth = farm_tuning::kRewardGrowth;
    float shopChickPrice = farm_tuning::kChickPrice;
    float shopRabbitPrice = farm_tuning::kRabbitPrice;
    float shopPriceGrowth = farm_tuning::kPriceGrowth;
    float treeReward = farm_tuning::kTreeReward;
    float treeRespawnSeconds = farm_tuning::kTreeRespawnSeconds;
    float sawmillSeconds = farm_tuning::kBuildings[0].farmInterval;
    float sawmillWood = static_cast<float>(farm_tuning::kBuildings[0].rewardAmount);
    float bankSeconds = farm_tuning::kBuildings[1].farmInterval;
    float bankCoins = static_cast<float>(farm_tuning::kBuildings[1].rewardAmount);

    // Where the spawn timer starts, so the first box keeps its short wait whatever the cooldown.
    float SpawnTimerStart() const;
    IncrementalEquation LandPriceEquation() const;
    IncrementalEquation RewardEquation() const;
    IncrementalEquation ShopPriceEquation() const;
    // The values the land's own parts carry (tiles, trees, buildings), set before the first frame
    // reads them.
    void ApplyToLand(const farm_layout::FarmLand& land, const FarmBuildings& buildings) const;
};

// One balanced value: its key in a tuning file, where it lives, and the range it may take.
struct BalanceKey {
    const char* key;
    std::variant<float FarmBalance::*, int FarmBalance::*> field;
    double lowest, highest;
    const char* meaning;

    bool WholeNumber() const { return std::holds_alternative<int FarmBalance::*>(field); }
    double Read(const FarmBalance& balance) const;
    void Write(FarmBalance& balance, double value) const;
};

std::span<const BalanceKey> BalanceKeys();

}  // namespace mf
