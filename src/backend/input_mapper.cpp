#include "backend/input_mapper.h"

#include "platform/scene.h"

namespace mf {

void InputMapper::SetWindowGeometry(Vector2 windowSize, Vector2 drawableSize) {
    windowSize_ = windowSize;
    drawableSize_ = drawableSize;
}

void InputMapper::Handle(const SDL_Event& event, Scene& scene) {
    if (event.type == SDL_KEYDOWN) HandleKey(event.key, scene);
}

void InputMapper::HandleKey(const SDL_KeyboardEvent& key, Scene& scene) {
    if (key.repeat) return;  // a held key reads as one press, as on a phone's keyboard
    switch (key.keysym.sym) {
        case SDLK_a: scene.Keys().Press(Key::A); break;
        case SDLK_ESCAPE: scene.Keys().Press(Key::Escape); break;
        case SDLK_SPACE: scene.Keys().Press(Key::Space); break;
        default: break;
    }
}

void InputMapper::EndOfEvents(Scene& /*scene*/) {}

}  // namespace mf
