// The promises the farm's tuning makes to a new player, checked against the numbers: the first
// land piece is paid from the starting wood, land and animals grow dearer step by step, and
// merging always pays.
#include "farm/farm_tuning.h"

#include <gtest/gtest.h>

#include "farm/farm_animal_models.h"
#include "farm/farm_layout.h"

namespace mf {
namespace {

namespace tuning = farm_tuning;

// The price checks bracket this amount: the first piece on offer may cost at most 1000, the one
// after it must cost more.
constexpr double kStartingWood = 1000;

TEST(FarmTuningTest, TheFirstPieceOnOfferIsPaidFromTheStartingWoodAndEveryNextOneCostsMore) {
    const IncrementalEquation price = tuning::TileCostEquation();
    // Counts the leading pieces marked starting, so the plan must hold at least one piece that is
    // not, to end the loop.
    int firstOffered = 0;
    while (farm_layout::kLandPlan[static_cast<size_t>(firstOffered)].starting) ++firstOffered;
    EXPECT_EQ(firstOffered, tuning::kFirstOfferedTileIndex);
    EXPECT_LE(price.GetValue(static_cast<float>(firstOffered)), kStartingWood);
    EXPECT_GT(price.GetValue(static_cast<float>(firstOffered + 1)), kStartingWood)
        << "the second piece asks for the trees' wood";
    for (int i = firstOffered + 1; i < static_cast<int>(farm_layout::kLandPlan.size()); ++i)
        EXPECT_GT(price.GetValue(static_cast<float>(i)), price.GetValue(static_cast<float>(i - 1))) << "piece " << i;
}

TEST(FarmTuningTest, MergingTwoAnimalsAlwaysEarnsMoreThanTheTwoDid) {
    const IncrementalEquation reward = tuning::RewardEquation();
    EXPECT_DOUBLE_EQ(reward.GetValue(1), tuning::kChickReward);
    // The equation is read at level + 1, so stopping one short of the count keeps level + 2 in
    // range: with 10 levels the last pair is 9 and 10.
    for (int level = 0; level + 1 < farm_models::AnimalLevelCount(); ++level) {
        const double one = reward.GetValue(static_cast<float>(level + 1));
        const double merged = reward.GetValue(static_cast<float>(level + 2));
        EXPECT_GT(merged, 2 * one) << "level " << level;
        // Infinity would pass the comparison above, so overflow needs its own check.
        EXPECT_TRUE(std::isfinite(merged));
    }
}

TEST(FarmTuningTest, ShopPricesGrowFasterThanTheIncomeTheyBuy) {
    const IncrementalEquation cost = tuning::CostEquation();
    const IncrementalEquation reward = tuning::RewardEquation();
    for (int level = 0; level + 1 < farm_models::AnimalLevelCount(); ++level) {
        const float n = static_cast<float>(level + 1);
        // Growth is compared as a ratio: a price going from 100 to 150 beats a reward going from
        // 10 to 14, as 1.5 is more than 1.4.
        EXPECT_GT(cost.GetValue(n + 1) / cost.GetValue(n), reward.GetValue(n + 1) / reward.GetValue(n))
            << "level " << level;
    }
}

TEST(FarmTuningTest, TheFirstBoxComesWithinSecondsAndATapAlwaysHelps) {
    EXPECT_GT(tuning::kAnimalCooldown, 0);
    // The timer's starting value is a head start: a cooldown of 10 started at 8.5 would leave a
    // wait of 1.5.
    EXPECT_LE(tuning::kAnimalCooldown - tuning::kAnimalTimerStart, 2.0f);
    EXPECT_GE(tuning::kAnimalTimerStart, 0);
    EXPECT_GT(tuning::kReduceInSeconds, 0);
    EXPECT_LE(tuning::kPipeSwellSeconds, 0.5f) << "a longer swell would not return to rest";
}

}  // namespace
}  // namespace mf
