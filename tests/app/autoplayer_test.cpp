// The model players: a casual player lets boxes stand a while and looks in less often than a keen
// one, and both play through the same fingers.
#include "app/autoplayer.h"

#include <gtest/gtest.h>

#include "animals/merge_manager.h"
#include "app/game_session.h"
#include "app_test_folder.h"
#include "app_test_session.h"
#include "platform/game_world.h"

namespace mf::app {
namespace {

struct Played {
    int animalsAt15s = 0, animalsAt40s = 0, taps = 0;
};

Played Play(PlayerStyle style) {
    test::TestFolder folder(std::string("mergefarm_autoplayer_test_") + style.name);
    Options options;
    options.savePath = folder / "save.db";
    options.seed = 6;
    auto session = test::OpenSecondLaunch(options);
    Autoplayer player(session->World(), style);
    Played played;
    for (int frame = 1; frame <= 40 * 60; ++frame) {
        player.Step();
        session->World().Frame(1.0f / 60);
        if (frame == 15 * 60) played.animalsAt15s = static_cast<int>(MergeManager::Active->spawnedAnimals.size());
    }
    played.animalsAt40s = static_cast<int>(MergeManager::Active->spawnedAnimals.size());
    played.taps = player.TapsDone();
    return played;
}

TEST(Autoplayer, ACasualPlayerLetsBoxesStandAndTapsLessThanAKeenOne) {
    const Played keen = Play(KeenPlayer());
    const Played casual = Play(CasualPlayer());
    EXPECT_GT(keen.animalsAt15s, 0) << "a keen player opens boxes as they land";
    EXPECT_EQ(casual.animalsAt15s, 0) << "a casual player has not opened the first box yet";
    EXPECT_GT(casual.animalsAt40s, 0) << "but does open it in the end";
    EXPECT_LT(casual.taps * 3, keen.taps);
}

}  // namespace
}  // namespace mf::app
