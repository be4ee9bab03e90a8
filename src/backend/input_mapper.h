#pragma once
// Turns the OS's input events into what the scene reads: fingers, keys and the screen size.
#include <SDL.h>

#include "platform/vector.h"

namespace mf {

class Scene;

class InputMapper {
public:
    // Mouse coordinates arrive in window points; fingers live in framebuffer pixels.
    void SetWindowGeometry(Vector2 windowSize, Vector2 drawableSize);
    void Handle(const SDL_Event& event, Scene& scene);
    // Called once the queue is drained for this frame.
    void EndOfEvents(Scene& scene);

private:
    void HandleKey(const SDL_KeyboardEvent& key, Scene& scene);

    Vector2 windowSize_{1, 1}, drawableSize_{1, 1};
};

}  // namespace mf
