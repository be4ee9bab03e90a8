// Play in a window. With --screenshot the run renders a fixed number of frames at a fixed step,
// writes the last one as a PNG and exits, so anyone can see what a player sees, also under Xvfb.
#include <cstdio>
#include <memory>
#include <string>

#include "app/autoplayer.h"
#include "app/game_session.h"
#include "app/runs.h"
#include "platform/game_world.h"

#ifdef MF_HAS_BACKEND
#include "backend/backend.h"
#endif

namespace mf::app {

#ifdef MF_HAS_BACKEND
namespace {

int ScreenshotExitCode(Backend& backend, const std::string& path) {
    std::string error;
    if (!backend.SaveScreenshot(path, &error)) {
        std::fprintf(stderr, "mergefarm: could not write the screenshot %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    std::printf("screenshot written to %s\n", path.c_str());
    return 0;
}

}  // namespace

int RunInWindow(const Options& options) {
    BackendOptions window;
    window.fullscreen = options.fullscreen;
    Backend::Opened opened = Backend::Open(window);
    if (!opened.backend) {
        std::fprintf(stderr,
                     "mergefarm: %s\n"
                     "To play without a window, run: mergefarm --headless --seconds N [--autoplay]\n",
                     opened.error.c_str());
        return 1;
    }
    Backend& backend = *opened.backend;
    auto [session, player] = OpenPlay(options);
    if (!session) return 1;

    const bool screenshot = !options.screenshotPath.empty();
    Scene& scene = session->World().GetScene();
    for (int frame = 1;; ++frame) {
        // A screenshot run steps at a fixed 60 Hz so the same seed gives the same picture.
        const float dt = screenshot ? 1.0f / 60.0f : backend.NextFrameSeconds();
        if (!backend.PumpEvents(scene)) break;
        if (player) player->Step();
        session->World().Frame(dt);
        backend.Render(scene);
        if (screenshot && frame >= options.frames) {
            const int code = ScreenshotExitCode(backend, options.screenshotPath);
            session->Quit();
            return code;
        }
        backend.Present();
    }
    session->Quit();
    return 0;
}

#else

int RunInWindow(const Options&) {
    std::fprintf(stderr,
                 "mergefarm: this build has no window (built without the SDL2 backend).\n"
                 "To play without a window, run: mergefarm --headless --seconds N [--autoplay]\n");
    return 1;
}

#endif

}  // namespace mf::app
