// The default farm played the way a person at a desktop plays it: mouse events go into the window's
// event queue and come out, through the backend, as the fingers that pop a box and merge two chicks.
// This is the whole road from the OS to the game, not the scripted fingers of the other tests.
#include <gtest/gtest.h>

#if defined(MF_HAS_BACKEND)

#include <SDL.h>

#include "../backend/backend_test_window.h"
#include "farm/farm_tuning.h"
#include "farm_fixture.h"

namespace mf::test {
namespace {

constexpr int kWidth = 540, kHeight = 960;

class FarmWindowPlayTest : public FarmTest {
protected:
    void SetUp() override {
        window_ = mf::test::OpenTestWindow(kWidth, kHeight);
        if (!window_) GTEST_SKIP() << "no display and no offscreen GL here";
        Build();
    }
    void TearDown() override {
        FarmTest::TearDown();
        window_.reset();
    }

    // One frame as the program runs it.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            window_->PumpEvents(scene());
            world().Frame(1.0f / 60);
            window_->Render(scene());
        }
    }
    // Where the mouse goes, in window coordinates (top-left origin), to touch a point of the world.
    SDL_Point MouseOver(Vector3 world) const {
        const Vector2 pixels = ScreenPointOf(world);
        const Vector2 drawable = window_->DrawableSize();
        return {static_cast<int>(pixels.x * kWidth / drawable.x),
                static_cast<int>((drawable.y - pixels.y) * kHeight / drawable.y)};
    }
    static void PushButton(Uint32 type, SDL_Point at) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = at.x;
        e.button.y = at.y;
        SDL_PushEvent(&e);
    }
    static void PushMotion(SDL_Point at) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = at.x;
        e.motion.y = at.y;
        e.motion.state = SDL_BUTTON_LMASK;
        SDL_PushEvent(&e);
    }
    static Vector3 AboveFeet(const SceneObject& o) { return o.Position() + Vector3{0, 0.12f, 0}; }

    AnimalBoxContainer* LandedBox() {
        for (AnimalBoxContainer* box : All<AnimalBoxContainer>())
            if (std::fabs(box->Object().Position().y - (box->spawnPos.y + farm_tuning::kBoxRestHeight)) < 1e-3f)
                return box;
        return nullptr;
    }

    std::unique_ptr<Backend> window_;
};

TEST_F(FarmWindowPlayTest, AClickPopsABoxAndADragMergesTwoChicks) {
    AnimalBoxContainer* box = nullptr;
    for (int frame = 0; frame < 10 * 60 && !(box = LandedBox()); ++frame) Step();
    ASSERT_NE(box, nullptr) << "a box lands within ten seconds of a new game";
    Handle<AnimalBoxContainer> boxHandle(box);

    const SDL_Point onBox = MouseOver(AboveFeet(box->Object()));
    PushButton(SDL_MOUSEBUTTONDOWN, onBox);
    Step(2);
    PushButton(SDL_MOUSEBUTTONUP, onBox);
    Step(30);
    EXPECT_FALSE(boxHandle) << "the click opened the box";
    EXPECT_EQ(LevelsOnTheFarm().front(), 0) << "a chick came out of it";

    // Two fully grown chicks side by side, then a drag from one onto the other.
    MergeAnimal& from = PlaceAnimal(0, farm().land.tiles[0]->Object().Position() + Vector3{-0.35f, 0, 0.2f});
    MergeAnimal& onto = PlaceAnimal(0, farm().land.tiles[0]->Object().Position() + Vector3{0.35f, 0, 0.2f});
    Step(60);
    const std::vector<int> before = LevelsOnTheFarm();
    const SDL_Point start = MouseOver(AboveFeet(from.Object()));
    PushButton(SDL_MOUSEBUTTONDOWN, start);
    Step(2);
    for (int step = 1; step <= 16; ++step) {
        const SDL_Point target = MouseOver(AboveFeet(onto.Object()));
        PushMotion({start.x + (target.x - start.x) * step / 16, start.y + (target.y - start.y) * step / 16});
        Step(1);
    }
    PushButton(SDL_MOUSEBUTTONUP, MouseOver(AboveFeet(onto.Object())));
    Step(90);
    const std::vector<int> after = LevelsOnTheFarm();
    EXPECT_EQ(after.size(), before.size() - 1) << "two animals became one";
    EXPECT_EQ(std::count(after.begin(), after.end(), 1), std::count(before.begin(), before.end(), 1) + 1)
        << "the merge made a level-1 animal";
}

}  // namespace
}  // namespace mf::test

#endif
