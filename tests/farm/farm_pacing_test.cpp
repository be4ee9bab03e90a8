// The climb of a new farm under a simple, patient player who plays only through the touch screen:
// close a showcase, pop what has landed, merge any pair, and tap the spawn button when there is nothing else to do.
// It checks that the farm's numbers make a steady climb: new levels keep coming in the first
// minutes, coins flow, and the farm never jams.
#include <cstdio>
#include <map>

#include "economy/inventory_manager.h"
#include "farm/farm_tuning.h"
#include "farm_fixture.h"
#include "input/input_manager.h"
#include "platform/collider.h"
#include "platform/physics_world.h"
#include "platform/ui_button.h"
#include "platform/ui_rect.h"

namespace mf::test {
namespace {

class FarmPacingTest : public FarmTest {
protected:
    static constexpr int kFramesBetweenGestures = 20;  // a third of a second: a brisk, human pace

    // Where a finger can touch `object` without something else being in the way, if anywhere: over
    // its middle first, then its sides, as a player aims at what they can see of it.
    std::optional<Vector2> ClearPointOn(const SceneObject& object, float height) {
        const Vector3 aims[] = {{0, height, 0},
                                {0, height * 0.5f, 0},
                                {0, height * 1.5f, 0},
                                {0.12f, height * 0.5f, 0},
                                {-0.12f, height * 0.5f, 0},
                                {0, height * 0.5f, 0.12f},
                                {0, height * 0.5f, -0.12f}};
        for (const Vector3 aim : aims) {
            const Vector2 point = ScreenPointOf(object.Position() + aim);
            const Ray ray = farm().cameraRig.camera->ScreenPointToRay(Vector3(point));
            RaycastHit hit;
            if (world().Physics().Raycast(ray, hit, 225, farm().input->interactableMask) && hit.Object() == &object)
                return point;
        }
        return std::nullopt;
    }

    bool PopALandedBox() {
        for (AnimalBoxContainer* box : All<AnimalBoxContainer>()) {
            if (Vector3::Distance(box->Object().Position(), box->spawnPos) > 0.1f) continue;
            if (const auto point = ClearPointOn(box->Object(), 0.15f)) {
                Tap(*point);
                return true;
            }
        }
        return false;
    }

    bool MergeAPair() {
        std::map<int, std::vector<MergeAnimal*>> byLevel;
        for (const auto& entry : roster().spawnedAnimals)
            if (MergeAnimal* a = entry.Get(); a && !a->IsMerging() && a->Object().LocalScale().x > 0.95f)
                byLevel[a->MergeLevel()].push_back(a);
        for (auto& [level, animals] : byLevel) {
            if (animals.size() < 2 || !roster().CanMergeLevel(level)) continue;
            const auto from = ClearPointOn(animals[0]->Object(), 0.15f);
            if (!from) continue;
            FingerDown(*from);
            RunFrames(1);
            for (int step = 1; step <= 16; ++step) {
                const Vector2 to = ScreenPointOf(animals[1]->Object().Position() + Vector3{0, 0.15f, 0});
                FingerMove(*from + (to - *from) * (static_cast<float>(step) / 16));
                RunFrames(1);
            }
            FingerUp();
            RunFrames(1);
            return true;
        }
        return false;
    }

    // A new level opens the showcase over the farm; a player taps it away before playing on.
    bool CloseTheShowcase() {
        SceneObject& showcase = farm().hud.closeShowcase->Object();
        if (!showcase.ActiveInHierarchy()) return false;
        const Vector3 centre = showcase.GetComponent<UiRect>()->ScreenPosition();
        Tap({centre.x, centre.y});
        return true;
    }

    void TapTheSpawnButton() {
        const Vector3 centre = farm().hud.spawnButton->Object().GetComponent<UiRect>()->ScreenPosition();
        Tap({centre.x, centre.y});
    }

    // Plays for `seconds`; returns the second at which each level was first reached.
    std::map<int, float> Play(float seconds) {
        std::map<int, float> reached;
        const int gestures = static_cast<int>(seconds * 60 / kFramesBetweenGestures);
        for (int g = 0; g < gestures; ++g) {
            RunFrames(kFramesBetweenGestures);
            if (!CloseTheShowcase() && !PopALandedBox() && !MergeAPair()) TapTheSpawnButton();
            for (MergeAnimal* animal : All<MergeAnimal>())
                reached.emplace(animal->MergeLevel(), static_cast<float>(g * kFramesBetweenGestures) / 60);
        }
        return reached;
    }
};

TEST_F(FarmPacingTest, FiveMinutesOnTheStartingTileClimbLevelAfterLevelUntilTheLandIsFull) {
    Build();
    const std::map<int, float> reached = Play(300);
    for (const auto& [level, second] : reached) std::printf("[ pacing ] level %d at %.0f s\n", level, second);
    const double coins = farm().inventory->GetResource(ResourceType::Coins)->CurrentResourceCount().ToDouble();
    std::printf("[ pacing ] coins after 5 min: %.0f\n", coins);

    ASSERT_TRUE(reached.count(1));
    EXPECT_LT(reached.at(1), 30) << "the first merge comes early";
    ASSERT_TRUE(reached.count(4)) << "a new level every minute or so";
    EXPECT_LT(reached.at(4), 240);
    EXPECT_FALSE(reached.count(8)) << "but not so fast that the catalogue is spent in minutes";
    EXPECT_GT(coins, 1000);

    // Occupancy still matches what stands on the farm: the counts never drifted.
    EXPECT_EQ(roster().currentAnimals, static_cast<int>(All<MergeAnimal>().size() + All<AnimalBoxContainer>().size()));
    // What stops the climb is room, which land buys, and not a box the player cannot reach or an
    // animal that cannot come back to the ground.
    // An animal wandering in front may hide a box for a moment (a player waits for it to move on),
    // but never for good.
    for (AnimalBoxContainer* box : All<AnimalBoxContainer>()) {
        bool seen = ClearPointOn(box->Object(), 0.15f).has_value();
        for (int frame = 0; frame < 8 * 60 && !seen; ++frame) {
            RunFrames(1);
            seen = ClearPointOn(box->Object(), 0.15f).has_value();
        }
        EXPECT_TRUE(seen) << "a box hidden from every touch";
    }
    RunSeconds(1);  // a merge the last gesture started is still in the air: let it land
    for (MergeAnimal* animal : All<MergeAnimal>())
        EXPECT_LT(animal->Object().Position().y, 0.05f) << animal->Object().Name() << " stays in the air";
}

}  // namespace
}  // namespace mf::test
