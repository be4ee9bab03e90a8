#pragma once
// Draws one frame of the scene graph and then the HUD canvas on top.
#include <string>

#include "platform/vector.h"

namespace mf {

class Scene;

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    bool Initialise(std::string& error);
    void Render(Scene& scene, int width, int height);

private:
    Color background_ = Color::Hex(0x8fd3ff);
};

}  // namespace mf
