/*
 * Fits the input manager's camera bounds to the unlocked tiles, on the first frame and again
 * whenever their number changes. The count is the only thing compared between frames, so moving a
 * tile doesn't cause a refit.
 */
#include "farm/land_camera_bounds.h"

#include <algorithm>
#include <limits>

#include "input/input_manager.h"
#include "land/tile.h"
#include "platform/scene_object.h"

namespace mf {

int LandCameraBounds::UnlockedCount() const {
    return static_cast<int>(
        std::count_if(tiles.begin(), tiles.end(), [](const Tile* t) { return t && t->isUnlocked; }));
}

LandCameraBounds::Area LandCameraBounds::UnlockedArea() const {
    constexpr float kFar = std::numeric_limits<float>::max();
    Vector3 low{kFar, 0, kFar}, high{-kFar, 0, -kFar};
    for (const Tile* tile : tiles) {
        if (!tile || !tile->isUnlocked) continue;
        const Vector3 at = tile->Object().Position();
        low = {std::min(low.x, at.x), 0, std::min(low.z, at.z)};
        high = {std::max(high.x, at.x), 0, std::max(high.z, at.z)};
    }
    // With no unlocked tile the extremes never move from their starting values, so low stays above
    // high.
    if (low.x > high.x) return {};  // no land at all: the camera stays where it is centred
    // Positions are tile centres, hence the half tile: centres at x 0 and 2 with size 2 span -1 to
    // 3, so centre 1, size 4.
    const Vector3 half{tileSize * 0.5f, 0, tileSize * 0.5f};
    low = low - half;
    high = high + half;
    return {(low + high) * 0.5f, high - low};
}

void LandCameraBounds::OnFirstFrame() { FitBounds(); }

void LandCameraBounds::OnEveryFrame() {
    if (UnlockedCount() != fittedCount_) FitBounds();
}

void LandCameraBounds::FitBounds() {
    fittedCount_ = UnlockedCount();
    InputManager* manager = input.Get();
    if (!manager || fittedCount_ == 0) return;
    const Area area = UnlockedArea();
    // The offset turns the ground point to look at into a position for the camera rig.
    manager->Object().SetPosition(area.centre + viewOffset);
    manager->camBounds = {area.size.x, manager->camBounds.y, area.size.z};
}

}  // namespace mf
