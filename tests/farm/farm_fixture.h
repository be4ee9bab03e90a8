#pragma once
// The default farm in a test world: built on the fixture's in-memory store, rebuilt on the same
// store for a restart, with a few helpers to look at it and touch it as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "animals/animal_box_container.h"
#include "animals/merge_animal.h"
#include "animals/merge_manager.h"
#include "economy/ppfs.h"
#include "farm/default_farm.h"
#include "farm/farm_layout.h"
#include "land/tile.h"
#include "land/unlockable_tile.h"
#include "platform/camera.h"
#include "support/game_fixture.h"

namespace mf::test {

// The screen rectangle around a set of points, in pixels.
struct ScreenRect {
    Vector2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
    void Take(Vector2 p) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    bool Overlaps(const ScreenRect& o) const {
        return low.x < o.high.x && o.low.x < high.x && low.y < o.high.y && o.low.y < high.y;
    }
};

class FarmTest : public GameFixture {
protected:
    // The scene's components point into the farm, so the scene goes before the farm does.
    void TearDown() override { Restart(); }

    // How the store is found at a build. Most tests play a game that has been run before, where the
    // spawn timer runs from the start; the tutorial's own tests take the store as it is, which for
    // a fresh one is a first launch.
    enum class Launch { Returning, AsSaved };

    Farm& Build(Launch launch = Launch::Returning) {
        if (launch == Launch::Returning) store().SetString(save_keys::HAS_INITIALIZED_GAME, "True");
        scene().Screen() = {540, 960, 160};
        farm_ = BuildDefaultFarm(world());
        return *farm_;
    }
    // A restart of the game: the old world goes first, then its farm, then the same farm is built
    // again on the same store.
    Farm& Rebuild(Launch launch = Launch::Returning) {
        Restart();
        farm_.reset();
        return Build(launch);
    }
    Farm& farm() { return *farm_; }
    MergeManager& roster() { return *farm_->mergeManager; }

    // The saved state of a land piece bought in an earlier session.
    void MarkBought(size_t plot) {
        store().SetString(std::string(farm_layout::kLandPlan[plot].guid) + UnlockableTile::IS_UNLOCKED_SUFFIX, "True");
    }

    template <class T>
    std::vector<T*> All() {
        std::vector<T*> found;
        scene().FindAll(found);
        return found;
    }
    std::vector<int> LevelsOnTheFarm() {
        std::vector<int> levels;
        for (MergeAnimal* animal : All<MergeAnimal>()) levels.push_back(animal->MergeLevel());
        std::sort(levels.begin(), levels.end());
        return levels;
    }

    // An animal as a popped box leaves it: counted in the occupancy, spawned through the roster.
    MergeAnimal& PlaceAnimal(int level, Vector3 at, size_t tile = 0) {
        roster().currentAnimals += 1;
        return *roster().SpawnAnimal(level, farm_->land.tiles[tile], at, 0);
    }

    Vector2 ScreenPointOf(Vector3 world) const {
        const Vector3 screen = farm_->cameraRig.camera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }

private:
    std::unique_ptr<Farm> farm_;
};

}  // namespace mf::test
