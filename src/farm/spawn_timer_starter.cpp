#include "farm/spawn_timer_starter.h"

#include "land/tile_manager.h"

namespace mf {

void SpawnTimerStarter::OnFirstFrame() {
    TileManager* tiles = TileManager::Active.Get();
    if (!tiles || started_) return;
    // The timer runs on the tile manager, which owns it and stops it when it goes.
    tiles->StartRoutine(tiles->CheckForAnimalRoutine());
    started_ = true;
}

}  // namespace mf
