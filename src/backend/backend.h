#pragma once
// The window the player sees: an SDL2 window with an OpenGL ES 3 context, the real clock, OS input
// turned into fingers and keys, and the renderer that draws the scene and the HUD each frame.
// Only the program includes this; game code never does.
//
// A frame of the program:  dt = NextFrameSeconds(); PumpEvents(scene); scene.Frame(dt);
//                          Render(scene); [SaveScreenshot(path)]; Present();
#include <memory>
#include <string>

#include "platform/vector.h"

struct SDL_Window;
struct SDL_WindowEvent;

namespace mf {

class Scene;
class InputMapper;
class SceneRenderer;

struct BackendOptions {
    int width = 540, height = 960;  // window size in screen points; portrait like a phone
    bool fullscreen = false;
    bool hidden = false;  // no visible window: screenshots, tests, benchmarks
    bool vsync = true;
    // With no display SDL can still draw through its offscreen driver. The game refuses that by
    // default so a player without a display gets told about --headless instead of a dark nothing.
    bool allowOffscreen = false;
    std::string title = "mergefarm";
};

class Backend {
public:
    struct Opened {
        std::unique_ptr<Backend> backend;
        std::string error;  // set when backend is empty: a sentence to show the player
    };
    // Never aborts: no display, no SDL video or no usable GL context come back as an error.
    static Opened Open(const BackendOptions& options);

    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;
    ~Backend();

    // Seconds since the previous call (the first call gives 1/60), clamped so a stall in the
    // debugger or a dragged window does not hurl every animation to its end.
    float NextFrameSeconds();

    // Drains the OS queue: mouse, touch, wheel and pinch become fingers (through the scene's
    // TouchInput service); key A reaches the scene's keyboard; resizes update scene.Screen();
    // minimising pauses the scene and restoring resumes it. Returns false once the player closes
    // the window (or the OS asks the program to quit).
    bool PumpEvents(Scene& scene);

    // Draws the scene graph and then the HUD into the back buffer. Does not present.
    void Render(Scene& scene);
    // Writes the last rendered frame (the back buffer) as a PNG. Call after Render, before Present.
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr) const;
    void Present();

    // The framebuffer in pixels (larger than the window on high-DPI screens).
    Vector2 DrawableSize() const;
    // "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe ...)": what the context turned out to be.
    const std::string& ContextDescription() const { return contextDescription_; }
    bool UsesOffscreenDriver() const { return offscreen_; }

    SceneRenderer& Renderer() { return *renderer_; }
    InputMapper& Input() { return *input_; }

private:
    Backend() = default;
    bool CreateWindowAndContext(const BackendOptions& options, std::string& error);
    void UpdateScreenInfo(Scene& scene) const;
    void HandleWindowEvent(const SDL_WindowEvent& window, Scene& scene);
    void SetPaused(Scene& scene, bool paused);
    // Follows the scene's wish, telling the OS only when it changes.
    void ShowPointer(bool shown);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    bool paused_ = false;
    bool pointerShown_ = true;
    std::string contextDescription_;
    unsigned long long lastCounter_ = 0;
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<InputMapper> input_;
};

}  // namespace mf
