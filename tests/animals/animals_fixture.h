#pragma once
// The animal tests' fixture: a GameFixture with the small animal farm built on it, scripted drags
// through the real fingers, and a restart that rebuilds the farm over the same store.
#include <optional>

#include "support/animals_farm.h"
#include "support/game_fixture.h"

namespace mf::test {

class AnimalsFixture : public GameFixture {
protected:
    explicit AnimalsFixture(AnimalsTuning tuning = CalmAnimals(), TestFarmOptions options = AnimalTiles())
        : catalogue_(4, tuning), options_(std::move(options)) {}

    // Animals that never walk, so a drag aims where the test put them.
    static AnimalsTuning CalmAnimals() {
        AnimalsTuning tuning;
        tuning.walkSpeed = 0;
        return tuning;
    }

    void SetUp() override { BuildFarm(); }
    // The world goes first: its objects were built from the catalogue's templates.
    void TearDown() override {
        farm_.reset();
        Restart();
    }

    void BuildFarm() {
        farm_ = BuildTestFarm(scene(), catalogue_.Recipes(), options_);
        RunFrames(1);  // the managers' first-frame steps: the roster loads here
    }
    void RestartFarm() {
        farm_.reset();
        Restart();
        BuildFarm();
    }

    TestFarm& farm() { return *farm_; }
    MergeManager& roster() { return *farm_->mergeManager; }
    AnimalsCatalogue& catalogue() { return catalogue_; }

    // An animal placed as a popped box places it, grown in and ready to be picked up.
    MergeAnimal& SpawnGrown(int level, Vector3 at, size_t tile = 0) {
        MergeAnimal& animal = farm().PlaceAnimal(level, at, tile);
        RunSeconds(0.5f);
        return animal;
    }

    // Puts a finger on the animal; the grab happens in the next frame.
    void Grab(const MergeAnimal& animal) {
        fingerAt_ = farm().ScreenPointOf(animal);
        FingerDown(fingerAt_);
        RunFrames(1);
    }
    // Moves the held finger to `pixels` in a few frames, as a hand would.
    void DragTo(Vector2 pixels, int steps = 6) {
        const Vector2 from = fingerAt_;
        for (int i = 1; i <= steps; ++i) {
            fingerAt_ = Vector2::Lerp(from, pixels, static_cast<float>(i) / steps);
            FingerMove(fingerAt_);
            RunFrames(1);
        }
    }
    void Release() {
        FingerUp();
        RunFrames(1);
    }
    // The whole gesture: grab `dragged`, carry it over `target`, let go.
    void DragOnto(const MergeAnimal& dragged, const MergeAnimal& target) {
        const Vector2 over = farm().ScreenPointOf(target);
        Grab(dragged);
        DragTo(over);
        Release();
    }

    Vector2 fingerAt_;

private:
    AnimalsCatalogue catalogue_;
    TestFarmOptions options_;
    std::optional<TestFarm> farm_;
};

}  // namespace mf::test
