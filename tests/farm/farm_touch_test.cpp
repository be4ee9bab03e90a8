// Touching animals as a thumb does: on the model or a few millimetres beside it, the animal meant
// is the one grabbed.
#include <algorithm>

#include "farm/farm_tuning.h"
#include "farm/held_level_badge.h"
#include "farm_fixture.h"
#include "input/input_manager.h"
#include "land/tile_manager.h"
#include "platform/mesh.h"
#include "platform/renderers.h"
#include "platform/text_label.h"
#include "platform/ui_rect.h"
#include "presentation/in_game_ui_manager.h"

namespace mf::test {
namespace {

Vector2 Lower(Vector2 a, Vector2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
Vector2 Upper(Vector2 a, Vector2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }
Vector2 Times(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

class FarmTouchTest : public FarmTest {
protected:
    // The farm with no boxes coming: only the animals placed take touches.
    void BuildWithoutBoxes() {
        Build();
        farm().tileManager->animalCooldown = 1e9f;
        RunFrames(1);
    }

    // Pixels of `millimetres` on the fixture's screen.
    float Pixels(float millimetres) { return millimetres / 25.4f * scene().Screen().dpi; }

    // The screen box round what the player sees of `animal`: its model's bounds, projected.
    struct ScreenBox {
        Vector2 low, high;
    };
    ScreenBox SeenOf(const MergeAnimal& animal) {
        const MeshRenderer& model = *animal.Object().GetComponentInChildren<MeshRenderer>();
        const Bounds local = model.mesh->GetBounds();
        const SceneObject& modelObject = model.Object();
        ScreenBox box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 offset{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
            const Vector3 local3 = local.center + Vector3::Scale(local.extents, offset);
            const Vector2 p = ScreenPointOf(modelObject.TransformPoint(local3));
            box.low = Lower(box.low, p);
            box.high = Upper(box.high, p);
        }
        return box;
    }

    bool GrabsAt(Vector2 point, const MergeAnimal& meant) {
        FingerDown(point);
        RunFrames(1);
        const bool grabbed = farm().input->holdingAnimal.Get() == &meant;
        FingerUp();
        RunSeconds(0.5f);
        return grabbed;
    }
};

TEST_F(FarmTouchTest, ATouchOnOrJustBesideAnAnimalGrabsIt) {
    BuildWithoutBoxes();
    struct Case {
        int level;
        const char* where;
        Vector2 side;  // which edge of the seen model, or none for its middle
    };
    const Case cases[] = {
        {0, "middle", {0, 0}}, {0, "left", {-1, 0}}, {0, "right", {1, 0}}, {0, "above", {0, 1}},  {0, "below", {0, -1}},
        {5, "left", {-1, 0}},  {5, "right", {1, 0}}, {5, "above", {0, 1}}, {5, "below", {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.where);
        MergeAnimal& animal = PlaceAnimal(c.level, {0, 0, 0});
        RunSeconds(1);  // grown in
        // A level seen for the first time opens the showcase over the farm; the player closes it.
        farm().hud.manager->newAnimalRoot->Object().SetActive(false);
        const ScreenBox seen = SeenOf(animal);
        const Vector2 middle = (seen.low + seen.high) * 0.5f, half = (seen.high - seen.low) * 0.5f;
        // Three millimetres past the model's edge: where a thumb lands that aimed at it.
        const Vector2 point = middle + Times(c.side, half + Vector2::One() * Pixels(3));
        EXPECT_TRUE(GrabsAt(point, animal));
        roster().RemoveAnimal(&animal);
        roster().currentAnimals -= 1;
        scene().Destroy(&animal.Object());
        RunFrames(1);
    }
}

TEST_F(FarmTouchTest, ATouchWellAwayFromAnAnimalPansInstead) {
    BuildWithoutBoxes();
    MergeAnimal& animal = PlaceAnimal(0, {0, 0, 0});
    RunSeconds(1);
    const ScreenBox seen = SeenOf(animal);
    const Vector2 point{seen.high.x + Pixels(12), (seen.low.y + seen.high.y) * 0.5f};
    EXPECT_FALSE(GrabsAt(point, animal)) << "a centimetre past its side is the ground";
}

TEST_F(FarmTouchTest, TheHeldAnimalShowsItsLevelOverItsHead) {
    BuildWithoutBoxes();
    MergeAnimal& animal = PlaceAnimal(5, {0, 0, 0});
    RunSeconds(1);
    farm().hud.manager->newAnimalRoot->Object().SetActive(false);  // the new level's showcase, closed
    const std::vector<HeldLevelBadge*> badges = All<HeldLevelBadge>();
    ASSERT_EQ(badges.size(), 1u);
    SceneObject* badge = &badges[0]->label.Get()->Object();
    EXPECT_FALSE(badge->ActiveSelf()) << "nothing held, nothing shown";
    const ScreenBox seen = SeenOf(animal);
    FingerDown((seen.low + seen.high) * 0.5f);
    RunFrames(2);
    ASSERT_EQ(farm().input->holdingAnimal.Get(), &animal);
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_EQ(badge->GetComponent<TextLabel>()->Text(), "Lv 6") << "levels are counted from one";
    EXPECT_GT(badge->Position().y, animal.Object().Position().y + 0.3f) << "over its head";
    FingerUp();
    RunFrames(2);
    EXPECT_FALSE(badge->ActiveSelf());
}

}  // namespace
}  // namespace mf::test
