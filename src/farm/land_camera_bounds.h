#pragma once
// Keeps the camera's roaming rectangle over the farm's own land: the point the camera looks at may
// go anywhere above the unlocked tiles' bounding rectangle, and no further, so however far the
// player drags, unlocked land stays in the middle of the screen. Bought land widens the rectangle.
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/vector.h"

namespace mf {

class InputManager;
class Tile;

class LandCameraBounds : public Component {
public:
    Handle<InputManager> input;
    std::vector<Tile*> tiles;  // the farm's tile list; they live as long as the scene
    float tileSize = 1;
    // The camera rig's position minus the ground point at the middle of its view.
    Vector3 viewOffset;

    // The unlocked tiles' ground, as a centre on the ground and a size along x and z.
    struct Area {
        Vector3 centre;
        Vector3 size;
    };
    Area UnlockedArea() const;

protected:
    void OnFirstFrame() override;
    void OnEveryFrame() override;

private:
    int UnlockedCount() const;
    void FitBounds();

    int fittedCount_ = -1;
};

}  // namespace mf
