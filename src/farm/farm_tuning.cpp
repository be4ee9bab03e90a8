/*
 * Turns the tuning header's prices and rewards into level progressions, all through one shared
 * builder.
 */
#include "farm/farm_tuning.h"

namespace mf::farm_tuning {

// The second value need not follow the growth: land costs 600 at index 2 and 1050 at 3, and only
// then grows by 1.85, to 1942.5 at 4.
IncrementalEquation Geometric(int firstLevel, float firstValue, float secondValue, float growth) {
    IncrementalEquation equation;
    equation.levelRange = {firstLevel, firstLevel + 1};
    equation.valueRange = {firstValue, secondValue};
    equation.levelRangeValuesCurve = KeyframeCurve::Linear(0, 0, 1, 1);
    equation.equationType = IncrementalType::PreviousMultiplyByX;
    equation.xValue = growth;
    return equation;
}

IncrementalEquation TileCostEquation() {
    return Geometric(kFirstOfferedTileIndex, kFirstOfferedTilePrice, kSecondOfferedTilePrice, kTilePriceGrowth);
}

IncrementalEquation RewardEquation() { return Geometric(1, kChickReward, kRabbitReward, kRewardGrowth); }

IncrementalEquation CostEquation() { return Geometric(1, kChickPrice, kRabbitPrice, kPriceGrowth); }

}  // namespace mf::farm_tuning
