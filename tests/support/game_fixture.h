#pragma once
// A small game scene for tests: every engine service wired, an in-memory save store, recorded
// haptics, a constant frame time and a seeded random, so every run repeats exactly.
#include <gtest/gtest.h>

#include <memory>

#include "platform/game_world.h"
#include "platform/memory_preferences_store.h"
#include "platform/touch.h"

namespace mf::test {

class GameFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    GameFixture() : world_(std::make_unique<GameWorld>(store_, 1234)) { world_->SetHapticDevice(&haptics_); }

    Scene& scene() { return world_->GetScene(); }
    GameWorld& world() { return *world_; }
    MemoryPreferencesStore& store() { return store_; }
    RecordingHapticDevice& haptics() { return haptics_; }
    TouchInput& touch() { return world_->Touch(); }
    DebugLog& log() { return scene().Log(); }

    void RunFrames(int frames, float dt = kDt) {
        for (int i = 0; i < frames; ++i) world_->Frame(dt);
    }
    void RunSeconds(float seconds, float dt = kDt) { RunFrames(static_cast<int>(seconds / dt + 0.5f), dt); }

    // Ends this scene and starts a new one on the same store, as a restart of the game does.
    void Restart() {
        world_.reset();
        world_ = std::make_unique<GameWorld>(store_, 1234);
        world_->SetHapticDevice(&haptics_);
    }

    // Scripted fingers, applied in the next frame's touch stage.
    void FingerDown(Vector2 pixels, int index = 0) { touch().Press(index, pixels); }
    void FingerMove(Vector2 pixels, int index = 0) { touch().MoveTo(index, pixels); }
    void FingerUp(int index = 0) { touch().Release(index); }
    void Tap(Vector2 pixels, int index = 0) {
        FingerDown(pixels, index);
        RunFrames(1);
        FingerUp(index);
        RunFrames(1);
    }

private:
    MemoryPreferencesStore store_;
    RecordingHapticDevice haptics_;
    std::unique_ptr<GameWorld> world_;
};

}  // namespace mf::test
