// The default farm, built headless and started: what a new player's farm holds after its first
// frame, the first box of a new game, and the catalogue of animal levels.
#include <map>
#include <set>
#include <string>

#include "animals/animal_ai.h"
#include "economy/inventory_manager.h"
#include "farm/farm_animal_models.h"
#include "farm/farm_layers.h"
#include "farm/farm_tuning.h"
#include "farm_fixture.h"
#include "input/input_manager.h"
#include "land/pipe_anim.h"
#include "land/tile_manager.h"
#include "platform/animator.h"
#include "platform/bulge_modifier.h"
#include "platform/collider.h"
#include "platform/nav_agent.h"
#include "platform/renderers.h"
#include "platform/sprite_atlas.h"
#include "platform/text_label.h"
#include "platform/ui_button.h"
#include "platform/ui_text.h"
#include "presentation/in_game_ui_manager.h"
#include "tutorial/tutorial_manager.h"

namespace mf::test {
namespace {

using DefaultFarmTest = FarmTest;

// A piece counts as offered just when it can be touched and shows both its square and its text;
// with one of the three switched off it counts as not offered.
bool IsOffered(const UnlockableTile& piece) {
    return piece.interactionCollider->IsEnabled() && piece.squareSprite->IsEnabled() && piece.textCanvas->ActiveSelf();
}

// One frame is run before looking, so what is checked is the state after start-up rather than the
// bare result of the build. The checks on the managers compare pointers: each Active must be the
// very instance this farm holds.
TEST_F(DefaultFarmTest, FirstFrameStartsANewFarmWithEveryManagerInPlace) {
    Farm& f = Build();
    RunFrames(1);

    EXPECT_EQ(InventoryManager::Active.Get(), f.inventory);
    EXPECT_EQ(TileManager::Active.Get(), f.tileManager);
    EXPECT_EQ(MergeManager::Active.Get(), f.mergeManager);
    EXPECT_EQ(InputManager::Active.Get(), f.input);
    EXPECT_EQ(InGameUiManager::Active.Get(), f.hud.manager);
    EXPECT_EQ(TutorialManager::Active.Get(), f.tutorial);
    // Build() defaults to Launch::Returning, which stores HAS_INITIALIZED_GAME as "True" before
    // building. That is the state in which the spawn timer runs from the start; a build with
    // Launch::AsSaved on a fresh store would be a first launch instead.
    EXPECT_TRUE(f.tutorial->HasStartedSpawnTimer());

    // A new player: no coins, the starting wood, one animal tile's room, nothing on it yet.
    EXPECT_EQ(f.inventory->GetResource(ResourceType::Coins)->CurrentResourceCount().ToDouble(), 0);
    EXPECT_EQ(f.inventory->GetResource(ResourceType::Wood)->CurrentResourceCount().ToDouble(), 1000);
    EXPECT_EQ(roster().animalCapacity, farm_tuning::kAnimalTileCapacity);
    EXPECT_EQ(roster().currentAnimals, 0);
    EXPECT_EQ(f.hud.manager->animalCountText->Text(), "0 / " + std::to_string(farm_tuning::kAnimalTileCapacity));

    // Every piece is priced; only the first one after the starting tiles is on offer.
    ASSERT_EQ(f.land.pieces.size(), farm_layout::kLandPlan.size());
    // Pieces, tiles and kLandPlan share one index, so entry i of each describes the same plot. The
    // size check above keeps the lookups in kLandPlan inside its range.
    for (size_t i = 0; i < f.land.pieces.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        // Comparing two truth values checks both directions: the piece at kFirstOfferedTileIndex
        // must be on offer, and a piece at another index must not be.
        EXPECT_EQ(IsOffered(*f.land.pieces[i]), i == static_cast<size_t>(farm_tuning::kFirstOfferedTileIndex));
        EXPECT_EQ(f.land.tiles[i]->isUnlocked, farm_layout::kLandPlan[i].starting);
    }
    const UnlockableTile& offered = *f.land.pieces[farm_tuning::kFirstOfferedTileIndex];
    EXPECT_EQ(offered.tilecostText->Text(), "600\n<sprite=0>");
    // The highest cost is logged exactly once, and it must be that of the last piece, so the order
    // of the plan matters here.
    EXPECT_EQ(log().CountOf("maxCost : " + f.land.pieces.back()->tileCost.ToString()), 1u);
    // The walkable mesh covers the centre of plot (0, 0) but must not reach the centre of plot (1,
    // 0).
    EXPECT_TRUE(world().Navigation().IsOnMesh(farm_layout::PlotCentre(0, 0)));
    EXPECT_FALSE(world().Navigation().IsOnMesh(farm_layout::PlotCentre(1, 0)));
}

TEST_F(DefaultFarmTest, StartingTilesAreAnAnimalTileAndATreeTileAndEveryPieceHasItsOwnIdentity) {
    Build();
    int animalTiles = 0, treeTiles = 0;
    std::set<std::string> identities;
    for (size_t i = 0; i < farm_layout::kLandPlan.size(); ++i) {
        const farm_layout::LandPlot& plot = farm_layout::kLandPlan[i];
        if (plot.starting) {
            // The two counters together give the number of starting tiles seen so far, which is
            // also the index the next one must have. The second starting tile is met with a count
            // of 1 and so must be at index 1; with an ordinary plot in between it would be at 2
            // and fail.
            EXPECT_EQ(i, static_cast<size_t>(animalTiles + treeTiles)) << "starting tiles stand first";
            (plot.type == TileType::Animal ? animalTiles : treeTiles) += 1;
        }
        // The set drops duplicates, so its final size equals the number of plots only if no two
        // ids match. Emptiness is checked separately because a single empty id would still count
        // as a distinct one.
        identities.insert(farm().land.pieces[i]->Uid.ToString());
        EXPECT_FALSE(farm().land.pieces[i]->Uid.IsEmpty());
        // No plot may take the pipe's cell. Sharing only its column or only its row is allowed.
        EXPECT_FALSE(plot.column == farm_layout::kPipeColumn && plot.row == farm_layout::kPipeRow);
    }
    EXPECT_EQ(animalTiles, 1);
    EXPECT_EQ(treeTiles, 1);
    EXPECT_EQ(identities.size(), farm_layout::kLandPlan.size());
}

TEST_F(DefaultFarmTest, FirstBoxOfANewGameLandsOnTheStartingTileWithinSeconds) {
    Farm& f = Build();
    bool pipeSwelled = false;
    AnimalBoxContainer* box = nullptr;
    // The wait in frames at 60 a second, with 0.1 s (six frames) to spare, so a box that comes
    // late fails the test instead of hanging it.
    const int patience = static_cast<int>((farm_tuning::kFirstBoxWaitSeconds + 0.1f) * 60);
    // Stepping one frame at a time and stopping at the first box catches it where it appears,
    // before its flight carries it away from the pipe's mouth.
    for (int frame = 0; frame < patience && !box; ++frame) {
        RunFrames(1);
        const std::vector<AnimalBoxContainer*> boxes = All<AnimalBoxContainer>();
        if (!boxes.empty()) box = boxes.front();
    }
    ASSERT_NE(box, nullptr) << "a box as soon as the first wait is over";
    const Vector3 mouth = f.pipe.pipe->Object().Position();
    EXPECT_LT(Vector3::Distance(box->Object().Position(), mouth), 0.2f) << "it leaves through the pipe";
    // The swelling comes and goes, so the flag keeps any frame in which it passed 0.1; looking
    // only after the last frame could miss it.
    for (int frame = 0; frame < 20; ++frame) {
        RunFrames(1);
        pipeSwelled = pipeSwelled || f.pipe.bulge->amount.x > 0.1f;
    }
    EXPECT_TRUE(pipeSwelled);

    // Time for the flight to end. The count of one afterwards also shows that no second box came
    // meanwhile.
    RunSeconds(1.8f);
    ASSERT_EQ(All<AnimalBoxContainer>().size(), 1u);
    const Vector3 rest = box->Object().Position();
    const Tile& start = *f.land.tiles[0];
    const Vector3 centre = start.Object().Position();
    // The height is fixed, but the landing spot may be anywhere on the tile, so x and z are only
    // held within the extents, which are half the tile's size.
    EXPECT_NEAR(rest.y, centre.y + farm_tuning::kBoxRestHeight, 1e-3f);
    EXPECT_LE(std::fabs(rest.x - centre.x), start.tileBounds.extents.x);
    EXPECT_LE(std::fabs(rest.z - centre.z), start.tileBounds.extents.z);
    // A box takes up room as soon as it is out, before it is popped into an animal.
    EXPECT_EQ(roster().currentAnimals, 1);
}

TEST_F(DefaultFarmTest, SpawnButtonTapShortensTheWait) {
    Farm& f = Build();
    RunFrames(1);
    const float before = f.tileManager->animalTimer;
    ASSERT_TRUE(f.hud.spawnButton->Click());
    // The tap adds kReduceInSeconds to the timer at once. No frame runs between the two readings,
    // so ordinary running time cannot blur the difference.
    EXPECT_NEAR(f.tileManager->animalTimer, before + farm_tuning::kReduceInSeconds, 1e-4f);
}

TEST_F(DefaultFarmTest, EveryLevelHasATemplateAnIconAndALookOfItsOwn) {
    Build();
    const FarmLayers& layers = FarmLayers::Get();
    const int levels = static_cast<int>(roster().animalDatabase.size());
    ASSERT_GE(levels, 12);
    // Icons and templates are looked up with the same level, so both lists must be equally long
    // before the loop indexes them.
    ASSERT_EQ(roster().animalIconDatabase.size(), roster().animalDatabase.size());

    std::set<std::string> names;
    std::set<uint32_t> dominantColours;
    // Starting from zero means the first level only needs a positive scale; each later one must be
    // strictly larger than the one before.
    float previousScale = 0;
    for (int level = 0; level < levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const AnimalIcon& icon = roster().animalIconDatabase[static_cast<size_t>(level)];
        ASSERT_NE(icon.spriteSet, nullptr);
        EXPECT_NE(icon.spriteSet->Find(icon.spriteId), nullptr);
        names.insert(std::string(farm_models::AnimalName(level)));

        const Template* recipe = roster().animalDatabase[static_cast<size_t>(level)];
        ASSERT_NE(recipe, nullptr);
        SceneObject& animal = scene().Instantiate(*recipe);
        EXPECT_EQ(animal.Layer(), layers.animal);
        EXPECT_NE(animal.GetComponent<MergeAnimal>(), nullptr);
        EXPECT_NE(animal.GetComponent<AnimalAI>(), nullptr);
        EXPECT_NE(animal.GetComponent<NavAgent>(), nullptr);
        const BoxCollider* touch = animal.GetComponent<BoxCollider>();
        ASSERT_NE(touch, nullptr);
        EXPECT_EQ(animal.LocalScale(), Vector3::One()) << "a merge animates the root from scale 1";

        ASSERT_GE(animal.ChildCount(), 1u);
        SceneObject& model = *animal.Child(0);
        EXPECT_EQ(model.LocalPosition(), Vector3::Zero()) << "wandering puts the model back at zero";
        const MeshRenderer* look = model.GetComponent<MeshRenderer>();
        ASSERT_NE(look, nullptr);
        // The colour count below needs at least one vertex: with none, the search for the top
        // colour would return the end of the map, which must not be dereferenced.
        ASSERT_FALSE(look->mesh->IsEmpty());
        const Animator* animator = model.GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_GT(model.LocalScale().x, previousScale) << "each level stands larger than the last";
        previousScale = model.LocalScale().x;
        // The root stays at scale 1 and the model carries the level's scale, so the mesh height is
        // multiplied by that scale before it is compared with the touch box on the root.
        EXPECT_GE(touch->size.y, look->mesh->GetBounds().Size().y * model.LocalScale().y);

        // The colour most of the model is painted in, by vertex count.
        std::map<uint32_t, int> counts;
        // Each channel is cut to 0–255 and packed into one number, red highest. A colour of (1,
        // 0.5, 0) gives 255, 127 and 0, which is 0xFF7F00.
        for (const Color c : look->mesh->Colors())
            ++counts[(static_cast<uint32_t>(c.r * 255) << 16) | (static_cast<uint32_t>(c.g * 255) << 8) |
                     static_cast<uint32_t>(c.b * 255)];
        // On a tie the first entry wins, which in a map is the lowest packed colour, so the result
        // does not depend on vertex order.
        const auto top = std::max_element(counts.begin(), counts.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
        dominantColours.insert(top->first);
        scene().Destroy(&animal);
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(levels));
    EXPECT_FALSE(names.count(""));
    EXPECT_EQ(dominantColours.size(), static_cast<size_t>(levels)) << "no two levels share their main colour";
}

TEST_F(DefaultFarmTest, FloatingRewardTextShowsTheAmountWithTheCoin) {
    Farm& f = Build();
    RunFrames(1);
    MergeAnimal& chick = PlaceAnimal(0, farm_layout::PlotCentre(0, 0));
    const ResourceData& coins = *f.inventory->GetResource(ResourceType::Coins);
    // Waits at most four seconds and stops in the frame the first coins arrive, while the reward
    // text should still be up. A longer run could let the text vanish or add a second reward.
    for (int frame = 0; frame < 4 * 60 && coins.CurrentResourceCount().ToDouble() == 0; ++frame) RunFrames(1);
    EXPECT_EQ(coins.CurrentResourceCount().ToDouble(), farm_tuning::kChickReward);
    bool shown = false;
    // The tag names a sprite by number only, so the label's sprite set must be checked too: the
    // same text with another set would show another picture.
    for (TextLabel* label : All<TextLabel>())
        if (label->Text() == "+ <sprite=0> 1" && label->SpriteSet() == f.icons.coinSet) shown = true;
    EXPECT_TRUE(shown) << "a chick's reward floats up from it";
    EXPECT_EQ(chick.MergeLevel(), 0);
}

}  // namespace
}  // namespace mf::test
