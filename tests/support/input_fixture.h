#pragma once
// GameFixture with the input test scene built and a few readings of the frame's time.
#include "support/game_fixture.h"
#include "support/input_farm.h"

namespace mf::test {

class InputFixture : public GameFixture {
protected:
    InputFixture() : farm(world()) {}

    // The first frame: the manager attaches its finger handlers and takes the camera's position.
    void Start() { RunFrames(1); }

    InputManager& input() { return *farm.input; }
    float SmoothedDt() { return scene().Time().SmoothedDeltaTime(); }
    // Scaled units per pixel of the test screen.
    float UnitsPerPixel() { return ScaledUnitsPerPixel(scene().Screen()); }
    Vector3 CameraPosition() const { return farm.cameraObject->Position(); }

    InputFarm farm;
};

}  // namespace mf::test
