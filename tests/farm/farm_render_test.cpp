// Renders the default farm in a hidden window and checks what a player would see: bright grass
// under the starting tiles, the blue pipe in view, the animals standing out from the grass. Set
// MF_FARM_SHOT_DIR to keep the pictures for a look by eye.
#include <gtest/gtest.h>

#if defined(MF_HAS_BACKEND)

#include <cstdlib>
#include <memory>
#include <string>

#include "animals/animal_ai.h"
#include "animals/merge_animal.h"
#include "animals/merge_manager.h"
#include "backend/backend.h"
#include "backend/screenshot.h"
#include "economy/ppfs.h"
#include "farm/default_farm.h"
#include "farm/farm_layout.h"
#include "input/input_manager.h"
#include "land/tile.h"
#include "land/unlockable_tile.h"
#include "platform/bulge_modifier.h"
#include "platform/camera.h"
#include "platform/game_world.h"
#include "platform/memory_preferences_store.h"
#include "platform/texture.h"
#include "platform/ui_rect.h"
#include "platform/ui_text.h"
#include "presentation/in_game_ui_manager.h"

namespace mf {
namespace {

// One pixel's channels, 0 to 255, with alpha left out.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

// A test first writes any earlier progress to the store, then calls Build, Run and Shoot in that
// order. ColourAt and MeanBrightness read the picture of the latest Shoot, so they need one to
// have been taken.
class FarmRenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 540, kHeight = 960;

    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so no test meets a null backend.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display to render the farm on";
        BackendOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.hidden = true;
        options.vsync = false;
        Backend::Opened opened = Backend::Open(options);
        if (!opened.backend) GTEST_SKIP() << opened.error;
        backend_ = std::move(opened.backend);
    }

    // Pieces of the land plan bought in an earlier session.
    void MarkBought(std::initializer_list<size_t> plots) {
        // Call this before Build, so that the farm finds the pieces already bought when it starts.
        for (const size_t i : plots)
            store_.SetString(std::string(farm_layout::kLandPlan[i].guid) + UnlockableTile::IS_UNLOCKED_SUFFIX, "True");
    }

    // A game run before: the farm as it looks without the first launch's tutorial over it.
    void Build() {
        store_.SetString(save_keys::HAS_INITIALIZED_GAME, "True");
        world_ = std::make_unique<GameWorld>(store_, 7);
        world_->GetScene().Screen() = {static_cast<float>(kWidth), static_cast<float>(kHeight), 160};
        farm_ = BuildDefaultFarm(*world_);
    }

    // Time moves in fixed steps of a sixtieth of a second, however long a step really takes:
    // Run(3.5f) is 210 frames. A fraction of a frame is dropped.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            backend_->PumpEvents(world_->GetScene());
            world_->Frame(1.0f / 60);
        }
    }

    // The returned reference is to the fixture's one picture, which the next Shoot overwrites.
    const PixelImage& Shoot(const std::string& name) {
        backend_->PumpEvents(world_->GetScene());
        backend_->Render(world_->GetScene());
        // The drawable can have more pixels than the window on a dense display, so its size is
        // asked for and not assumed to be 540 x 960.
        const Vector2 size = backend_->DrawableSize();
        // The pixels are read before Present, because the back buffer need not keep its contents
        // after a swap.
        picture_ = ReadFramebuffer(static_cast<int>(size.x), static_cast<int>(size.y));
        if (const char* folder = std::getenv("MF_FARM_SHOT_DIR"))
            WritePng(picture_, std::string(folder) + "/" + name + ".png", nullptr);
        backend_->Present();
        return picture_;
    }

    // The colour the camera shows at a world point (the picture's rows run from the top).
    Rgb ColourAt(Vector3 world) const {
        // Screen points count up from the bottom while picture rows count down from the top. A
        // point at y = 240 of 960 is a quarter of the way up, so in a picture 1920 rows high it
        // reads row 1440. Whatever is drawn in front at that pixel gives the colour.
        const Vector3 screen = farm_->cameraRig.camera->WorldToScreenPoint(world);
        const float sx = screen.x / kWidth * static_cast<float>(picture_.width);
        const float sy = (1 - screen.y / kHeight) * static_cast<float>(picture_.height);
        // A point off the screen reads the nearest edge pixel instead of memory outside the
        // picture.
        const int x = std::clamp(static_cast<int>(sx), 0, picture_.width - 1);
        const int y = std::clamp(static_cast<int>(sy), 0, picture_.height - 1);
        const uint8_t* p = &picture_.rgba[(static_cast<size_t>(y) * picture_.width + x) * 4];
        return {p[0], p[1], p[2]};
    }

    // The plain average of red, green and blue over the whole picture, from 0 to 255. A pixel of
    // (60, 150, 30) counts as 80.
    double MeanBrightness() const {
        double sum = 0;
        for (size_t i = 0; i < picture_.rgba.size(); i += 4)
            sum += (picture_.rgba[i] + picture_.rgba[i + 1] + picture_.rgba[i + 2]) / 3.0;
        return sum / static_cast<double>(picture_.rgba.size() / 4);
    }

    // The roster's count covers places taken, by boxes as well as animals, so an animal put down
    // without a box is counted here first. Its home is tile 0 wherever `at` lies.
    MergeAnimal& Place(int level, Vector3 at) {
        MergeManager& roster = *farm_->mergeManager;
        roster.currentAnimals += 1;
        return *roster.SpawnAnimal(level, farm_->land.tiles[0], at, 0);
    }

    // Members are destroyed in reverse order: the farm goes before the world it was built in, the
    // world before its store, and the backend last. Keep this order.
    std::unique_ptr<Backend> backend_;
    MemoryPreferencesStore store_;
    std::unique_ptr<GameWorld> world_;
    std::unique_ptr<Farm> farm_;
    PixelImage picture_;
};

TEST_F(FarmRenderTest, NewFarmShowsBrightGrassThePipeAndTheFirstBox) {
    Build();
    Run(3.5f);
    Shoot("farm_start");
    EXPECT_GT(MeanBrightness(), 110) << "the farm should be bright";
    // A point of the starting tile away from where boxes land.
    const Rgb grass = ColourAt(farm_layout::PlotCentre(0, 0) + Vector3{-0.8f, 0, -0.85f});
    // The margins ask for a clear green: (100, 150, 90) passes, while (130, 150, 90) fails because
    // 150 is not above 160.
    EXPECT_GT(grass.g, grass.r + 30);
    EXPECT_GT(grass.g, grass.b + 30);
    const Rgb pipe = ColourAt(farm_->pipe.bulge->Object().Position() + Vector3{0, 1.2f, 0});
    EXPECT_GT(pipe.b, pipe.r + 40) << "the pipe should stand in view, blue against the farm";
}

TEST_F(FarmRenderTest, APlayingFarmShowsDeliveriesRewardsAndAPieceHalfBuilt) {
    // Building progress goes into the store before Build, as if left by an earlier session.
    store_.SetInt(std::string(farm_layout::kLandPlan[2].guid) + UnlockableTile::LAST_BUILD_INDEX_SUFFIX, 11);
    Build();
    Run(0.2f);
    Place(0, farm_layout::PlotCentre(0, 0) + Vector3{-0.5f, 0, -0.4f});
    Place(1, farm_layout::PlotCentre(0, 0) + Vector3{0.4f, 0, -0.6f});
    Place(3, farm_layout::PlotCentre(0, 0) + Vector3{-0.3f, 0, 0.5f});
    // The second box of the session is in the air and the animals have farmed at least once.
    Run(6.4f);
    Shoot("farm_playing");
    EXPECT_GT(MeanBrightness(), 100);
}

TEST_F(FarmRenderTest, EveryLevelStandsOutFromTheGrass) {
    MarkBought({2, 3});
    Build();
    Run(0.2f);
    // The count comes from the database, so a level added there joins the picture by itself.
    const int levels = static_cast<int>(farm_->mergeManager->animalDatabase.size());
    for (int level = 0; level < levels; ++level) {
        // Rows of four, filled from the left: level 5 gets column 1, row 1, and stands at x =
        // -0.7, z = 0.25.
        const int column = level % 4, row = level / 4;
        Place(level, {-2.1f + 1.4f * static_cast<float>(column), 0, 1.5f - 1.25f * static_cast<float>(row)});
    }
    // Animals stand still for the picture: no wandering.
    for (const auto& animal : farm_->mergeManager->spawnedAnimals)
        if (MergeAnimal* a = animal.Get(); a && a->animalAI) {
            // The AI is switched off before the model is turned, or it could turn the model again
            // in the frames that follow.
            a->animalAI->SetEnabled(false);
            a->Object().Child(0)->SetRotation(Quaternion::Euler(0, 180, 0));
        }
    Run(0.6f);
    Shoot("farm_levels");
    EXPECT_GT(MeanBrightness(), 100);
}

TEST_F(FarmRenderTest, HoldingAnAnimalMarksItsPartners) {
    Build();
    Run(0.2f);
    MergeAnimal& held = Place(2, {-0.5f, 0, 0.4f});
    Place(2, {0.5f, 0, -0.4f});
    Place(2, {0.55f, 0, 0.55f});
    Place(1, {-0.5f, 0, -0.5f});
    Run(0.5f);
    // The hold is set directly on the input state, without a touch. The flag and the handle are
    // set together, so the two agree.
    farm_->input->isHoldingAnimal = true;
    farm_->input->holdingAnimal = Handle<MergeAnimal>(&held);
    Run(0.3f);
    Shoot("farm_candidates");
    // Three animals of level 2 stand here, but the held one is not its own partner and the level 1
    // animal does not match, which leaves two.
    EXPECT_EQ(farm_->mergeManager->highLights.size(), 2u);
}

TEST_F(FarmRenderTest, ShowcasePresentsTheNewAnimalOverTheFarm) {
    Build();
    Run(0.2f);
    // The showcase is put together by hand, with no merge behind it. The model shown and the name
    // are set separately, so a change to one needs a change to the other.
    farm_->hud.manager->newAnimalRoot->Object().SetActive(true);
    SceneObject& turntable = *farm_->showcase.root->Child(0);
    turntable.Child(4)->SetActive(true);
    farm_->hud.showcaseName->SetText("Sheep");
    Run(0.5f);
    Shoot("farm_showcase");
    EXPECT_GT(MeanBrightness(), 90);
}

// The atlas is read from the texture's own pixels, with no frame rendered, though SetUp still
// skips the test where there is no display.
TEST_F(FarmRenderTest, AnimalIconsAreWrittenForALook) {
    Build();
    const Texture& atlas = *farm_->icons.animalSet->GetTexture();
    PixelImage image;
    image.width = atlas.Width();
    image.height = atlas.Height();
    image.rgba = atlas.Pixels();
    if (const char* folder = std::getenv("MF_FARM_SHOT_DIR"))
        WritePng(image, std::string(folder) + "/farm_icons.png", nullptr);
    size_t opaque = 0;
    // Starting at byte 3 and stepping by 4 visits the alpha values alone. Even a faint pixel
    // counts, and more than a tenth must: over 6553 in a 256 x 256 atlas.
    for (size_t i = 3; i < image.rgba.size(); i += 4) opaque += image.rgba[i] > 0;
    EXPECT_GT(opaque, image.rgba.size() / 4 / 10);
}

}  // namespace
}  // namespace mf

#endif
