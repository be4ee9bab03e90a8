// The farm starts in the order the game needs: the balances are loaded before the land is priced,
// the capacity is known before the saved animals come back, and the HUD draws what both left.
// A store that notes every read against what the scene had done by then shows the order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animals/merge_animal.h"
#include "animals/merge_manager.h"
#include "economy/inventory_manager.h"
#include "farm/default_farm.h"
#include "farm/farm_tuning.h"
#include "platform/game_world.h"
#include "platform/memory_preferences_store.h"
#include "platform/ui_text.h"
#include "presentation/in_game_ui_manager.h"

namespace mf {
namespace {

// What the scene had done when a key was read.
struct ReadMoment {
    std::string key;
    bool landPriced = false;  // the tile manager's start-up had logged its price line
    int rosterCapacity = -1;  // the roster's capacity at that moment (-1: no roster yet)
};

class TimelineStore final : public PreferencesStore {
public:
    void SetInt(std::string_view key, std::int32_t value) override { inner_.SetInt(key, value); }
    void SetFloat(std::string_view key, float value) override { inner_.SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) override { inner_.SetString(key, value); }
    std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override {
        Note(key);
        return inner_.GetInt(key, fallback);
    }
    float GetFloat(std::string_view key, float fallback) const override {
        Note(key);
        return inner_.GetFloat(key, fallback);
    }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        Note(key);
        return inner_.GetString(key, fallback);
    }
    bool HasKey(std::string_view key) const override {
        Note(key);
        return inner_.HasKey(key);
    }
    void CommitIfDue(double now) override { inner_.CommitIfDue(now); }
    void Commit() override { inner_.Commit(); }
    bool IsPersistent() const override { return false; }

    void Watch(const Scene* scene) { scene_ = scene; }
    // The first read of a key, or nullptr.
    const ReadMoment* FirstRead(std::string_view key) const {
        for (const ReadMoment& moment : reads_)
            if (moment.key == key) return &moment;
        return nullptr;
    }

private:
    void Note(std::string_view key) const {
        if (!scene_) return;
        ReadMoment moment{std::string(key)};
        for (const std::string& line : const_cast<Scene*>(scene_)->Log().Lines())
            moment.landPriced = moment.landPriced || line.rfind("maxCost : ", 0) == 0;
        if (const MergeManager* roster = MergeManager::Active.Get()) moment.rosterCapacity = roster->animalCapacity;
        reads_.push_back(std::move(moment));
    }

    MemoryPreferencesStore inner_;
    const Scene* scene_ = nullptr;
    mutable std::vector<ReadMoment> reads_;
};

class FarmStartOrderTest : public ::testing::Test {
protected:
    void Start() {
        world_ = std::make_unique<GameWorld>(store_, 3);
        farm_ = BuildDefaultFarm(*world_);
        store_.Watch(&world_->GetScene());
        world_->Frame(1.0f / 60);
    }
    void TearDown() override {
        store_.Watch(nullptr);
        world_.reset();
    }

    TimelineStore store_;
    std::unique_ptr<GameWorld> world_;
    std::unique_ptr<Farm> farm_;
};

TEST_F(FarmStartOrderTest, BalancesLoadBeforeTheLandIsPricedAndTheRosterAfterTheCapacityIsKnown) {
    store_.SetInt("Coins_mag", 0);
    store_.SetFloat("Coins_coeff", 250);
    store_.SetInt(MergeManager::SPAWNED_ANIMAL_COUNT, 3);
    for (int i = 0; i < 3; ++i) store_.SetInt(MergeManager::SPAWNED_ANIMAL_INDEXES + std::to_string(i), i);
    Start();

    const ReadMoment* balances = store_.FirstRead("Coins_mag");
    ASSERT_NE(balances, nullptr);
    EXPECT_FALSE(balances->landPriced) << "the inventory loads before the tile manager starts";

    const ReadMoment* roster = store_.FirstRead(MergeManager::SPAWNED_ANIMAL_COUNT);
    ASSERT_NE(roster, nullptr);
    EXPECT_TRUE(roster->landPriced) << "the roster loads after the tile manager's start-up";
    EXPECT_EQ(roster->rosterCapacity, farm_tuning::kAnimalTileCapacity) << "with the capacity already summed";

    // The HUD, last, shows what the others left.
    EXPECT_EQ(farm_->mergeManager->spawnedAnimals.size(), 3u);
    EXPECT_EQ(farm_->hud.manager->animalCountText->Text(), "3 / " + std::to_string(farm_tuning::kAnimalTileCapacity));
    EXPECT_EQ(farm_->inventory->GetResource(ResourceType::Coins)->CurrentResourceCount().ToDouble(), 250);
}

}  // namespace
}  // namespace mf
