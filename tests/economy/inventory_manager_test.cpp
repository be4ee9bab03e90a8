/*
 * Runs an InventoryManager inside a real Scene, one frame at a time, and checks the balances, the
 * change announcements and the keys left in the current PreferencesStore. A store has to be
 * current before a farm starts, because the starting frame loads the balances from it. The
 * ResourceData assets hold the balances and live outside the farm, so a test can end one farm and
 * start another over the same assets to stand for a restart. Most checks use a store in memory,
 * and the disk test repeats the round trip through SQLite.
 */
#include "economy/inventory_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/ppfs.h"
#include "platform/memory_preferences_store.h"
#include "platform/preferences_store.h"
#include "platform/scene.h"
#include "platform/sqlite_preferences_store.h"

namespace mf {
namespace {

// The float literal matters, since 1 / 60 in integers would be zero.
constexpr float kFrame = 1.0f / 60;

// The balance assets and a scene holding one inventory, started by one frame.
class Farm {
public:
    // The order matters: the asset list and the handler are in place before the frame that starts
    // the inventory, so loading sees the assets and an announcement made while loading would land
    // in changes. The handler captures this, so a Farm has to stay at one address while its
    // inventory can announce.
    explicit Farm(std::vector<ResourceData*> assets) {
        SceneObject& object = scene.CreateObject("inventory");
        inventory = &object.AddComponent<InventoryManager>();
        inventory->availableResources = std::move(assets);
        inventory->OnResourceChanged.Add(this, [this](ResourceType type) { changes.push_back(type); });
        scene.Frame(kFrame);
    }
    // The type must be one of the assets given to the constructor; for another type GetResource
    // returns null, and this dereferences it unchecked.
    std::string Shown(ResourceType type) const {
        return inventory->GetResource(type)->CurrentResourceCount().ToString("F2");
    }

    // Owns the object and its component; the inventory pointer below refers into it and is good
    // until that object is destroyed.
    Scene scene;
    InventoryManager* inventory = nullptr;
    std::vector<ResourceType> changes;
};

class InventoryTest : public ::testing::Test {
protected:
    // The current store is a plain pointer to a member of this fixture, so TearDown clears it
    // before the member dies.
    void SetUp() override { PreferencesStore::SetCurrent(&store); }
    void TearDown() override { PreferencesStore::SetCurrent(nullptr); }

    // On the heap the farm keeps the address its handler captured, and a test can drop it early to
    // play a restart.
    std::unique_ptr<Farm> StartFarm() { return std::make_unique<Farm>(std::vector<ResourceData*>{&coins, &wood}); }

    MemoryPreferencesStore store;
    // The assets belong to the fixture, so a second farm in the same test finds the balances of
    // the first still in them and has to load over them.
    ResourceData coins{ResourceType::Coins, 5};
    ResourceData wood{ResourceType::Wood, 0.25};
};

// With no keys saved, coins start at 0 and wood at 1000, which shows as 1K. The handler was
// attached before the start, so an empty change list proves that loading announces nothing.
TEST_F(InventoryTest, FirstRunStartsWithNoCoinsAndAThousandWood) {
    auto farm = StartFarm();
    EXPECT_EQ(InventoryManager::Active.Get(), farm->inventory);
    EXPECT_EQ(farm->Shown(ResourceType::Coins), "0");
    EXPECT_EQ(farm->Shown(ResourceType::Wood), "1K");
    EXPECT_EQ(farm->inventory->GetResource(ResourceType::Tile), nullptr);
    EXPECT_TRUE(farm->changes.empty());
    EXPECT_EQ(store.KeyCount(), 0u) << "loading writes nothing";
}

TEST_F(InventoryTest, ActiveBelongsToTheFirstInventoryAndEmptiesWhenItGoes) {
    auto farm = StartFarm();
    SceneObject& second = farm->scene.CreateObject("second inventory");
    second.AddComponent<InventoryManager>().availableResources = {&coins, &wood};
    farm->scene.Frame(kFrame);
    EXPECT_EQ(InventoryManager::Active.Get(), farm->inventory);
    // No frame runs before the next check, so Active has to empty within Destroy itself. The
    // second inventory is still in the scene, which shows that Active is not handed on to it.
    farm->scene.Destroy(&farm->inventory->Object());
    EXPECT_FALSE(InventoryManager::Active);
}

// An amount is saved as a coefficient times a power of a thousand: 1500 becomes magnitude 1 and
// coefficient 1.5, and the starting 1000 wood becomes magnitude 1 and coefficient 1.
TEST_F(InventoryTest, CreditAnnouncesAndSavesEveryBalance) {
    auto farm = StartFarm();
    farm->inventory->AddResource(ResourceType::Coins, BigAmount(1500));
    EXPECT_EQ(farm->changes, std::vector<ResourceType>{ResourceType::Coins});
    EXPECT_EQ(farm->Shown(ResourceType::Coins), "1.50K");
    // Wood did not change but is written with it.
    EXPECT_EQ(store.GetInt("Coins_mag"), 1);
    EXPECT_FLOAT_EQ(store.GetFloat("Coins_coeff"), 1.5f);
    EXPECT_EQ(store.GetInt("Wood_mag"), 1);
    EXPECT_FLOAT_EQ(store.GetFloat("Wood_coeff"), 1.0f);
}

// Walks the boundary of a balance of 1000: 1001 is refused, exactly 1000 is accepted, and then
// even 1 is refused against the zero that is left.
TEST_F(InventoryTest, SpendingTheWholeBalanceSucceedsOneMoreChangesNothing) {
    auto farm = StartFarm();
    EXPECT_FALSE(farm->inventory->SpendResouce(ResourceType::Wood, BigAmount(1001)));
    EXPECT_TRUE(farm->changes.empty());
    EXPECT_EQ(store.KeyCount(), 0u) << "a refused spend must not save";
    EXPECT_EQ(farm->Shown(ResourceType::Wood), "1K");

    EXPECT_TRUE(farm->inventory->SpendResouce(ResourceType::Wood, BigAmount(1000)));
    EXPECT_TRUE(farm->inventory->GetResource(ResourceType::Wood)->CurrentResourceCount().IsZero());
    EXPECT_EQ(farm->changes, std::vector<ResourceType>{ResourceType::Wood});
    // A zero balance must still be written, because an absent magnitude key would start wood at a
    // thousand again.
    EXPECT_TRUE(store.HasKey("Wood_mag"));
    EXPECT_FALSE(farm->inventory->SpendResouce(ResourceType::Wood, BigAmount(1)));
    EXPECT_EQ(farm->changes.size(), 1u);
}

TEST_F(InventoryTest, TypeWithoutAnAssetIsRefused) {
    auto farm = StartFarm();
    farm->inventory->AddResource(ResourceType::Tile, BigAmount(5));
    // Even a spend of zero, which an empty balance could cover, is refused, so the refusal comes
    // from the missing asset and not from the amount.
    EXPECT_FALSE(farm->inventory->SpendResouce(ResourceType::Tile, BigAmount::Zero()));
    EXPECT_TRUE(farm->changes.empty());
    EXPECT_EQ(store.KeyCount(), 0u);
}

// The amount is 300 both times, as 1200 less 900. Loading normalises it to magnitude 0, which is
// shown without decimals, so the text changes while the value does not. The inner block ends the
// first farm before the second one starts.
TEST_F(InventoryTest, ShortAmountReadsDifferentlyAfterARestart) {
    {
        auto farm = StartFarm();
        farm->inventory->AddResource(ResourceType::Coins, BigAmount(1200));
        ASSERT_TRUE(farm->inventory->SpendResouce(ResourceType::Coins, BigAmount(900)));
        EXPECT_EQ(farm->Shown(ResourceType::Coins), "300.00");
    }
    auto restarted = StartFarm();
    EXPECT_EQ(restarted->Shown(ResourceType::Coins), "300");
    EXPECT_EQ(restarted->inventory->GetResource(ResourceType::Coins)->CurrentResourceCount().magnitude, 0);
}

TEST_F(InventoryTest, BalanceBeyondADoubleSurvivesARestart) {
    PPFS::SetAlphabeticNotation("Coins", BigAmount(4.5, 200));
    auto farm = StartFarm();
    const BigAmount& loaded = farm->inventory->GetResource(ResourceType::Coins)->CurrentResourceCount();
    EXPECT_EQ(loaded.magnitude, 200);
    EXPECT_DOUBLE_EQ(loaded.coefficient, 4.5);
}

TEST_F(InventoryTest, KeyAGivesTwoAOfCoinsAndWood) {
    auto farm = StartFarm();
    farm->scene.Keys().Press(Key::A);
    farm->scene.Frame(kFrame);
    EXPECT_EQ(farm->changes, (std::vector<ResourceType>{ResourceType::Coins, ResourceType::Wood}));
    EXPECT_EQ(farm->Shown(ResourceType::Coins), "2a");
    // Wood began at 1000 and still reads the same as coins, because a thousand vanishes beside the
    // amount added.
    EXPECT_EQ(farm->Shown(ResourceType::Wood), "2a");
    // The key is not released in between, so this frame shows that holding it gives nothing
    // further.
    farm->scene.Frame(kFrame);
    EXPECT_EQ(farm->changes.size(), 2u) << "only the frame the key went down";
}

// What a save writing every balance in full leaves under the asset's keys.
void ExpectStoreHolds(const PreferencesStore& store, const ResourceData& asset, const char* step) {
    const std::string name(ResourceTypeName(asset.GetResourceType()));
    const BigAmount& balance = asset.CurrentResourceCount();
    // The default of -99 matches no balance used here, so a missing key fails the check instead of
    // passing for a zero.
    EXPECT_EQ(store.GetInt(name + "_mag", -99), balance.magnitude) << name << " after " << step;
    // Narrows the balance to a float just as a save does, then compares bits, so that even a
    // difference in the last digit or in the sign of zero counts as a stale key.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(name + "_coeff", -99.0f)),
              std::bit_cast<std::uint32_t>(static_cast<float>(balance.coefficient)))
        << name << " after " << step;
}

// A save skips keys that already hold their balance; whatever reaches a balance between saves,
// and whoever else saved, the store must still read as if every balance had been written.
TEST_F(InventoryTest, EverySaveLeavesEveryBalanceInTheStore) {
    // The store now holds 0.3 at magnitude 1 while the loaded balance is 300 at magnitude 0. The
    // value is equal but the encoding is not, so the first save has to rewrite wood although
    // nothing has changed it.
    PPFS::SetAlphabeticNotation("Wood", BigAmount(0.3, 1));  // loads renormalised, as 300
    auto farm = StartFarm();
    MemoryPreferencesStore other;
    ResourceData otherCoins{ResourceType::Coins}, otherWood{ResourceType::Wood};
    InventoryManager* second = nullptr;
    // Credits coins alone, so whatever happened to wood before it reaches the store just because a
    // save covers both balances.
    const auto credit = [&] { farm->inventory->AddResource(ResourceType::Coins, BigAmount(7)); };
    // The steps run in order and build on each other: coins go 7, 14, then 2014, which crosses
    // into magnitude 1. A null holder marks the step in which the second inventory saved last.
    const struct {
        const char* step;
        std::function<void()> run;
        const PreferencesStore* holder;
    } steps[] = {
        {"the first credit", credit, &store},
        {"a credit within the magnitude", credit, &store},
        {"a credit into the next magnitude",
         [&] { farm->inventory->AddResource(ResourceType::Coins, BigAmount(2000)); }, &store},
        {"a balance set without a credit", [&] { wood.SetResource(BigAmount(12, 2)), credit(); }, &store},
        {"a spend of the other balance",
         [&] { ASSERT_TRUE(farm->inventory->SpendResouce(ResourceType::Wood, BigAmount(5))); }, &store},
        {"a save into another store", [&] { PreferencesStore::SetCurrent(&other), credit(); }, &other},
        {"a save back in the first store", [&] { PreferencesStore::SetCurrent(&store), credit(); }, &store},
        {"a second inventory's save",
         [&] {
             // This inventory has assets of its own, loaded from the store in the frame below. Its
             // credit leaves a wood balance in the store that the first inventory did not write,
             // and the last step requires the first inventory's save to replace it.
             SceneObject& object = farm->scene.CreateObject("second inventory");
             second = &object.AddComponent<InventoryManager>();
             second->availableResources = {&otherCoins, &otherWood};
             farm->scene.Frame(kFrame);
             second->AddResource(ResourceType::Wood, BigAmount(1));
         },
         nullptr},
        {"the first inventory's save after it", credit, &store},
    };
    for (const auto& [step, run, holder] : steps) {
        run();
        const bool secondSavedLast = holder == nullptr;
        const PreferencesStore& written = secondSavedLast ? store : *holder;
        // Both balances are checked after each step, including the one the step did not touch,
        // since a wrongly skipped key would show up there.
        ExpectStoreHolds(written, secondSavedLast ? otherCoins : coins, step);
        ExpectStoreHolds(written, secondSavedLast ? otherWood : wood, step);
    }
}

struct BalanceWatcher {
    void Changed(ResourceType type) { seen.push_back(type); }
    std::vector<ResourceType> seen;
};

// Removal takes the same object and method pair that was added. The farm's own handler hears both
// credits, so removing one subscriber leaves the other in place.
TEST_F(InventoryTest, SubscriberThatLeavesHearsNoMore) {
    auto farm = StartFarm();
    BalanceWatcher watcher;
    farm->inventory->OnResourceChanged.Add(&watcher, &BalanceWatcher::Changed);
    farm->inventory->AddResource(ResourceType::Wood, BigAmount(1));
    farm->inventory->OnResourceChanged.Remove(&watcher, &BalanceWatcher::Changed);
    farm->inventory->AddResource(ResourceType::Wood, BigAmount(1));
    EXPECT_EQ(watcher.seen, std::vector<ResourceType>{ResourceType::Wood});
    EXPECT_EQ(farm->changes.size(), 2u);
}

TEST(ResourceData, CoinsAreWorthOneWhateverTheEditorSays) {
    const ResourceData coins(ResourceType::Coins, 42);
    const ResourceData wood(ResourceType::Wood, 0.25);
    // The 42 passed for coins is ignored, while wood keeps the 0.25 it was given; a coin is the
    // unit in which the others are valued.
    EXPECT_EQ(coins.ResourceValueInCoins().ToDouble(), 1);
    EXPECT_EQ(wood.ResourceValueInCoins().ToDouble(), 0.25);
    EXPECT_EQ(wood.ResourceId(), 1);
}

TEST(InventoryOnDisk, BalancesComeBackFromTheFileInANewScene) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mf-inventory-" + std::to_string(::getpid()));
    // The process id keeps parallel runs apart, and this clears what an earlier run with the same
    // id may have left. The folder is not created again here, so the store has to do that.
    std::filesystem::remove_all(folder);
    const std::filesystem::path file = folder / "save.db";
    ResourceData coins(ResourceType::Coins);
    ResourceData wood(ResourceType::Wood);
    {
        SqlitePreferencesStore disk(file);
        ASSERT_TRUE(disk.IsPersistent());
        PreferencesStore::SetCurrent(&disk);
        Farm farm({&coins, &wood});
        farm.inventory->AddResource(ResourceType::Coins, BigAmount(1234.5678));
        ASSERT_TRUE(farm.inventory->SpendResouce(ResourceType::Wood, BigAmount(250)));
        // Cleared while the store still exists. Nothing calls Commit, so the data has to be on
        // disk by the time the store is destroyed at the end of this block.
        PreferencesStore::SetCurrent(nullptr);
    }
    // The assets outlive the farm, so without zeroing them the checks below could pass on leftover
    // balances rather than on what the file holds.
    coins.SetResource(BigAmount::Zero());
    wood.SetResource(BigAmount::Zero());
    {
        SqlitePreferencesStore disk(file);
        PreferencesStore::SetCurrent(&disk);
        Farm farm({&coins, &wood});
        // Seven significant digits survive the float the coefficient is saved as.
        EXPECT_NEAR(coins.CurrentResourceCount().ToDouble(), 1234.5678, 1e-3);
        EXPECT_EQ(farm.Shown(ResourceType::Coins), "1.23K");
        EXPECT_EQ(farm.Shown(ResourceType::Wood), "750");
        PreferencesStore::SetCurrent(nullptr);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace mf
