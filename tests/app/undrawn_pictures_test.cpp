// A game nobody looks at never builds its pictures: the models wait for their first draw, the
// icon sets for their first upload, however much is played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplayer.h"
#include "app/game_session.h"
#include "app_test_folder.h"
#include "farm/default_farm.h"
#include "platform/game_world.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/text_label.h"

namespace mf::app {
namespace {

TEST(UndrawnPictures, AnAutoplayedNewGameBuildsNoModelAndPaintsNoIcon) {
    test::TestFolder folder("mergefarm_undrawn_pictures");
    Options options;
    options.savePath = folder / "save.db";
    options.seed = 7;
    options.headless = true;
    std::string error;
    auto session = GameSession::Open(options, error);
    ASSERT_TRUE(session) << error;
    // Two minutes take the autoplayer through the tutorial: boxes, merges with their rings and
    // badges, the pipe's swell, a tree pulled and shredded, wood flying, a land piece built.
    Autoplayer player(session->World());
    for (int frame = 0; frame < 120 * 60; ++frame) {
        player.Step();
        session->World().Frame(1.0f / 60);
    }
    ASSERT_GT(session->LandPiecesBought(), 0) << "the run should have reached the land";

    std::vector<MeshRenderer*> renderers;
    session->World().GetScene().FindAll(renderers, true);
    int models = 0;
    for (const MeshRenderer* renderer : renderers) {
        // A text's glyphs and inline sprites are laid out by its label, not built from a recipe.
        const SceneObject& object = renderer->Object();
        if (!renderer->mesh || object.GetComponent<TextLabel>() || object.GetComponent<TextSubMesh>()) continue;
        ++models;
        EXPECT_TRUE(renderer->mesh->HasPendingBuild())
            << renderer->Object().Name() << "'s model \"" << renderer->mesh->Name() << "\" was built undrawn";
    }
    EXPECT_GT(models, 200);

    const farm_icons::FarmIcons& icons = session->GetFarm().icons;
    for (const SpriteAtlas* set :
         {icons.coinSet.get(), icons.woodSet.get(), icons.animalSet.get(), icons.tutorialSet.get()})
        EXPECT_TRUE(set->GetTexture()->HasPendingPaint());
}

}  // namespace
}  // namespace mf::app
