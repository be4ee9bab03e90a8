#include "backend/backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "backend/gl.h"
#include "backend/input_mapper.h"
#include "backend/scene_renderer.h"
#include "backend/screenshot.h"
#include "platform/scene.h"

namespace mf {
namespace {

constexpr float kFirstFrameSeconds = 1.0f / 60;
constexpr float kLongestFrameSeconds = 0.1f;

bool IsDisplaylessDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

std::string NoDisplayMessage(const char* detail) {
    return std::string("no display to open a window on (") + detail +
           "); run with --headless, or start a virtual display (Xvfb :99 & DISPLAY=:99)";
}

// Asks for OpenGL ES 3.0 first. Some drivers refuse ES on X11; a desktop 4.3 core context accepts
// "#version 300 es" shaders (ES3 compatibility), so the same renderer still runs there.
struct ContextRequest {
    int profile, major, minor;
    const char* name;
};
constexpr ContextRequest kContextRequests[] = {
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
    {SDL_GL_CONTEXT_PROFILE_CORE, 4, 3, "desktop OpenGL 4.3 core (ES 3 compatible)"},
};

void SetContextAttributes(const ContextRequest& request, int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, request.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, request.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, request.minor);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

}  // namespace

Backend::Opened Backend::Open(const BackendOptions& options) {
    Opened result;
    const bool noDisplayVariable = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    if (noDisplayVariable && !options.allowOffscreen && !std::getenv("SDL_VIDEODRIVER")) {
        result.error = NoDisplayMessage("DISPLAY and WAYLAND_DISPLAY are unset");
        return result;
    }
    // Touch events should stay touch events; the mouse is mapped on its own.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // A visible game turns Ctrl+C into a quit event so it can save; a hidden run (a screenshot, a
    // test, a benchmark) may never read events, so it keeps the default of ending at once.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, options.hidden ? "1" : "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        result.error = NoDisplayMessage(SDL_GetError());
        return result;
    }
    std::unique_ptr<Backend> backend(new Backend());
    backend->offscreen_ = IsDisplaylessDriver(SDL_GetCurrentVideoDriver());
    if (backend->offscreen_ && !options.allowOffscreen) {
        result.error = NoDisplayMessage("only SDL's offscreen video driver is available");
        return result;  // the destructor shuts the video subsystem down again
    }
    if (!backend->CreateWindowAndContext(options, result.error)) return result;
    result.backend = std::move(backend);
    return result;
}

bool Backend::CreateWindowAndContext(const BackendOptions& options, std::string& error) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int width = std::max(1, options.width), height = std::max(1, options.height);
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    // Without a window manager nobody grows the window to the screen, so a fullscreen window is
    // made screen-sized from the start; its drawable then matches what is shown and read back.
    SDL_DisplayMode desktop;
    if (options.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
        width = desktop.w;
        height = desktop.h;
        x = y = 0;
    }

    // Multisampling smooths the blocks' edges; drivers that cannot do it get a plain buffer.
    for (const ContextRequest& request : kContextRequests) {
        for (const int samples : {4, 0}) {
            SetContextAttributes(request, samples);
            window_ = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
            if (!window_) continue;
            context_ = SDL_GL_CreateContext(window_);
            if (context_) break;
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        if (context_) {
            contextDescription_ = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " (" +
                                  reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ")";
            if (request.profile != SDL_GL_CONTEXT_PROFILE_ES)
                contextDescription_ += ", fell back to " + std::string(request.name);
            break;
        }
    }
    if (!context_) {
        error = std::string("cannot create an OpenGL ES 3 context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Adaptive vsync first (tears rather than stalls when a frame is late), then plain vsync.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);

    renderer_ = std::make_unique<SceneRenderer>();
    if (!renderer_->Initialise(error)) return false;
    input_ = std::make_unique<InputMapper>();
    return true;
}

Backend::~Backend() {
    renderer_.reset();  // GL objects go while the context is still current
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

float Backend::NextFrameSeconds() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const Uint64 previous = lastCounter_;
    lastCounter_ = now;
    if (previous == 0) return kFirstFrameSeconds;
    const double seconds = static_cast<double>(now - previous) / static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<float>(std::clamp(seconds, 1e-4, static_cast<double>(kLongestFrameSeconds)));
}

Vector2 Backend::DrawableSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

void Backend::UpdateScreenInfo(Scene& scene) const {
    ScreenInfo& screen = scene.Screen();
    const Vector2 drawable = DrawableSize();
    screen.width = drawable.x;
    screen.height = drawable.y;
    float diagonalDpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDisplayDPI(display, &diagonalDpi, nullptr, nullptr) == 0 && diagonalDpi > 0) {
        int windowWidth = 0;
        SDL_GetWindowSize(window_, &windowWidth, nullptr);
        // The OS reports points per inch; fingers are measured in framebuffer pixels.
        screen.dpi = diagonalDpi * (windowWidth > 0 ? drawable.x / windowWidth : 1.0f);
    }
}

bool Backend::PumpEvents(Scene& scene) {
    UpdateScreenInfo(scene);
    int windowWidth = 1, windowHeight = 1;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const Vector2 drawable = DrawableSize();
    input_->SetWindowGeometry(Vector2(static_cast<float>(windowWidth), static_cast<float>(windowHeight)), drawable);
    bool keepRunning = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) keepRunning = false;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) keepRunning = false;
        if (event.type == SDL_WINDOWEVENT) HandleWindowEvent(event.window, scene);
        if (event.type == SDL_APP_WILLENTERBACKGROUND) SetPaused(scene, true);
        if (event.type == SDL_APP_DIDENTERFOREGROUND) SetPaused(scene, false);
        input_->Handle(event, scene);
    }
    return keepRunning;
}

void Backend::HandleWindowEvent(const SDL_WindowEvent& window, Scene& scene) {
    switch (window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateScreenInfo(scene);
            break;
        // A minimised window is a phone put away: the game saves what a pause saves.
        case SDL_WINDOWEVENT_MINIMIZED:
            SetPaused(scene, true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            SetPaused(scene, false);
            break;
        default:
            break;
    }
}

void Backend::SetPaused(Scene& scene, bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    scene.Pause(paused);
}

void Backend::Render(Scene& scene) {
    ShowPointer(scene.Screen().showsPointer);
    const Vector2 drawable = DrawableSize();
    renderer_->Render(scene, static_cast<int>(drawable.x), static_cast<int>(drawable.y));
}

bool Backend::SaveScreenshot(const std::string& path, std::string* error) const {
    const Vector2 drawable = DrawableSize();
    const PixelImage image = ReadBackBuffer(static_cast<int>(drawable.x), static_cast<int>(drawable.y));
    return WritePng(image, path, error);
}

void Backend::ShowPointer(bool shown) {
    if (pointerShown_ == shown) return;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    pointerShown_ = shown;
}

void Backend::Present() { SDL_GL_SwapWindow(window_); }

}  // namespace mf
