// A new player's first minute, played through the touch screen: tap each box as it lands, drag one
// chick onto another. The farm's layers, touch boxes, drag plane and camera must all agree for this
// to work, and the tuning must bring two chicks well inside the minute.
#include "farm/farm_tuning.h"
#include "farm_fixture.h"
#include "input/input_manager.h"

namespace mf::test {
namespace {

class FirstMinuteTest : public FarmTest {
protected:
    // The point a finger aims at on an object: a little above its feet, inside its touch box.
    Vector2 Aim(const SceneObject& object) const { return ScreenPointOf(object.Position() + Vector3{0, 0.12f, 0}); }

    // Taps every box that has come to rest; returns how many were popped.
    int PopLandedBoxes() {
        int popped = 0;
        for (AnimalBoxContainer* box : All<AnimalBoxContainer>()) {
            if (std::fabs(box->Object().Position().y - (box->spawnPos.y + farm_tuning::kBoxRestHeight)) > 1e-3f)
                continue;  // still flying
            Tap(Aim(box->Object()));
            ++popped;
        }
        return popped;
    }

    std::vector<MergeAnimal*> AnimalsOfLevel(int level) {
        std::vector<MergeAnimal*> found;
        for (MergeAnimal* animal : All<MergeAnimal>())
            if (animal->MergeLevel() == level && !animal->IsMerging()) found.push_back(animal);
        return found;
    }

    void Drag(MergeAnimal& from, MergeAnimal& onto) {
        const Vector2 start = Aim(from.Object());
        FingerDown(start);
        RunFrames(2);
        for (int step = 1; step <= 12; ++step) {
            const Vector2 target = Aim(onto.Object());
            FingerMove(start + (target - start) * (static_cast<float>(step) / 12));
            RunFrames(1);
        }
        FingerUp();
        RunFrames(1);
    }
};

TEST_F(FirstMinuteTest, TwoChicksFromTheFirstBoxesMergeIntoARabbitWellInsideAMinute) {
    Build();
    float seconds = 0;
    int popped = 0;
    while (seconds < 60 && AnimalsOfLevel(0).size() < 2) {
        RunSeconds(0.25f);
        seconds += 0.25f;
        popped += PopLandedBoxes();
    }
    ASSERT_EQ(AnimalsOfLevel(0).size(), 2u) << "two chicks by " << seconds << " s";
    EXPECT_LT(seconds, 15) << "the second chick should come within seconds";
    EXPECT_EQ(popped, 2);
    RunSeconds(0.5f);  // both grown in

    const std::vector<MergeAnimal*> chicks = AnimalsOfLevel(0);
    Drag(*chicks[0], *chicks[1]);
    RunSeconds(1.0f);
    EXPECT_EQ(AnimalsOfLevel(1).size(), 1u) << "the drop merges the two chicks";
    EXPECT_TRUE(AnimalsOfLevel(0).empty());
    EXPECT_EQ(roster().currentAnimals, static_cast<int>(All<MergeAnimal>().size() + All<AnimalBoxContainer>().size()));
    EXPECT_EQ(roster().lastUnlockedAnimalIndex, 1);
}

TEST_F(FirstMinuteTest, ADropBesideAnotherLevelSnapsBack) {
    Build();
    RunFrames(1);
    MergeAnimal& chick = PlaceAnimal(0, farm_layout::PlotCentre(0, 0) + Vector3{-0.5f, 0, -0.4f});
    MergeAnimal& rabbit = PlaceAnimal(1, farm_layout::PlotCentre(0, 0) + Vector3{0.5f, 0, 0.4f});
    RunSeconds(0.5f);
    const Vector3 home = chick.Object().Position();
    Drag(chick, rabbit);
    EXPECT_EQ(AnimalsOfLevel(0).size(), 1u);
    EXPECT_EQ(AnimalsOfLevel(1).size(), 1u);
    EXPECT_LT(Vector3::Distance(chick.Object().Position(), home), 0.05f);
}

}  // namespace
}  // namespace mf::test
