#include "platform/game_world.h"

#include "platform/touch.h"
#include "platform/ui_system.h"

namespace mf {

GameWorld::GameWorld(PreferencesStore& store, uint64_t seed)
    : store_(store), committer_(store), scene_(std::make_unique<Scene>(seed)) {
    PreferencesStore::SetCurrent(&store_);
    Scene& scene = *scene_;
    physics_.AttachTo(scene);
    pool_.AttachTo(scene);
    scene.Provide(&nav_);
    crowd_.AttachTo(scene);
    scene.Provide<HapticDevice>(&silent_);
    ui_ = std::make_unique<UiSystem>(scene);
    touch_ = std::make_unique<TouchInput>(scene);
    scene.AddFrameSystem(&committer_);
}

GameWorld::~GameWorld() {
    // Fingers and the HUD hold on to the scene; the scene's components still reach physics, the
    // pool and the store while it tears down; the store stops being current last.
    touch_.reset();
    ui_.reset();
    scene_.reset();
    store_.Commit();
    PreferencesStore::SetCurrent(nullptr);
}

void GameWorld::SetHapticDevice(HapticDevice* device) { scene_->Provide<HapticDevice>(device ? device : &silent_); }

}  // namespace mf
