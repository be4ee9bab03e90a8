#pragma once
// One scene together with the engine services every game scene uses: physics, fingers, the HUD's
// hit testing, the object pool, the walkable surface, haptics and the save store's commit points.
// The program, the tests and the benchmarks all build their scenes through it, so the services are
// wired, and torn down, in one place and one order.
#include <cstdint>
#include <memory>

#include "platform/haptics.h"
#include "platform/nav_crowd.h"
#include "platform/nav_mesh.h"
#include "platform/object_pool.h"
#include "platform/physics_world.h"
#include "platform/preferences_store.h"
#include "platform/scene.h"

namespace mf {

class TouchInput;
class UiSystem;

// Commits the save store at the end of each frame (at most once a second) and at pause and quit.
// The second is the game's own unless the program gives a wall clock: a headless run simulating
// thousands of game seconds per real one would otherwise write the disk thousands of times.
class PreferencesCommitter final : public FrameSystem {
public:
    using Clock = double (*)();
    explicit PreferencesCommitter(PreferencesStore& store) : store_(store) {}
    void SetClock(Clock clock) { clock_ = clock; }
    void FrameEnded(double now) override { store_.CommitIfDue(clock_ ? clock_() : now); }
    void ScenePaused(bool paused) override {
        if (paused) store_.Commit();
    }
    void SceneQuitting() override { store_.Commit(); }

private:
    PreferencesStore& store_;
    Clock clock_ = nullptr;
};

class GameWorld {
public:
    // The store becomes the current one for the saved-state helpers until the world is gone.
    explicit GameWorld(PreferencesStore& store, uint64_t seed = 1);
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;
    ~GameWorld();

    Scene& GetScene() { return *scene_; }
    PhysicsWorld& Physics() { return physics_; }
    TouchInput& Touch() { return *touch_; }
    UiSystem& Ui() { return *ui_; }
    ObjectPool& Pool() { return pool_; }
    NavMesh& Navigation() { return nav_; }
    NavCrowd& Crowd() { return crowd_; }
    PreferencesStore& Store() { return store_; }
    // The device haptic requests reach; silent until one is given. The caller keeps ownership.
    void SetHapticDevice(HapticDevice* device);
    // Seconds of a wall clock for pacing the save's commits; the game's time when none is given.
    void SetCommitClock(PreferencesCommitter::Clock clock) { committer_.SetClock(clock); }

    void Frame(float dt) { scene_->Frame(dt); }

private:
    PreferencesStore& store_;
    PreferencesCommitter committer_;
    SilentHapticDevice silent_;
    PhysicsWorld physics_;
    ObjectPool pool_;
    NavMesh nav_;
    NavCrowd crowd_;  // outlives the scene, whose agents leave it as they go
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<TouchInput> touch_;
};

}  // namespace mf
