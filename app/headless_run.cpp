// Headless play: no window, a fixed 60 Hz, a progress line every few seconds of real time and a
// summary at the end. Used by scripts, CI and anyone without a display.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/autoplayer.h"
#include "app/game_recorder.h"
#include "app/game_session.h"
#include "app/runs.h"
#include "platform/game_world.h"

namespace mf::app {
namespace {
// Each frame advances the game by this much however long it really took, so the simulated time
// depends on the frame count and not on the machine's speed.
constexpr float kStep = 1.0f / 60.0f;
constexpr double kProgressEverySeconds = 2.0;

// The nearest whole number of frames, and at least one: a run asked for any time at all plays.
long FramesFor(double seconds) { return std::max(1L, static_cast<long>(seconds / kStep + 0.5)); }
}  // namespace

// Progress and errors go to stderr and results to stdout, so a script can read the results alone.
// Returns 1 if the session does not open or the record cannot be written.
int RunHeadless(const Options& options) {
    auto [session, player] = OpenPlay(options);
    if (!session) return 1;

    // Ten seconds divided by the float step comes out just under 600, which the rounding brings to
    // 600 frames; zero seconds still gives one.
    const long frames = FramesFor(options.seconds);
    // Built before the first frame because its FarmStats subscribes and counts the starting plots
    // on construction.
    std::unique_ptr<GameRecorder> recorder;
    if (!options.reportPath.empty() || !options.plotPath.empty())
        recorder = std::make_unique<GameRecorder>(*session, options.reportStep, kStep);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point started = Clock::now();
    Clock::time_point lastReport = started;
    for (long frame = 0; frame < frames; ++frame) {
        // The player acts before the frame and the recorder looks after it, so a row shows a
        // finished frame.
        if (player) player->Step();
        session->World().Frame(kStep);
        if (recorder) recorder->FrameDone();
        const Clock::time_point now = Clock::now();
        if (std::chrono::duration<double>(now - lastReport).count() >= kProgressEverySeconds) {
            lastReport = now;
            std::fprintf(stderr, "progress: %.0f of %.0f simulated seconds, %s\n", (frame + 1) * kStep, options.seconds,
                         session->ProgressLine().c_str());
        }
    }
    // Read before Quit, so the time spent saving is not counted as play.
    const double realSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    session->Quit();
    std::printf("simulated %.0f s (%ld frame%s) in %.2f s of real time (seed %llu, save %s)\n", frames * kStep, frames,
                frames == 1 ? "" : "s", realSeconds, static_cast<unsigned long long>(session->Seed()),
                session->SavePath().string().c_str());
    std::fputs(session->Summary().c_str(), stdout);
    if (player)
        std::printf(
            "autoplay: %d taps on boxes, %d drags, %d trees shredded, %d moves in the tutorial, %d holds on land, "
            "%d taps in the shop\n",
            player->TapsDone(), player->DragsDone(), player->TreesShredded(), player->TutorialMovesDone(),
            player->LandHoldsDone(), player->ShopTapsDone());
    if (!recorder) return 0;
    std::string error;
    // Finish may sample the farm once more, so the session must still be alive here.
    if (!WriteRecordedGame(options, recorder->Finish(), session->Seed(), error)) {
        std::fprintf(stderr, "mergefarm: %s\n", error.c_str());
        return 1;
    }
    if (!options.reportPath.empty())
        std::printf("report written to %s and %s\n", options.reportPath.c_str(),
                    FirstsPath(options.reportPath).c_str());
    if (!options.plotPath.empty()) std::printf("plot written to %s\n", options.plotPath.c_str());
    return 0;
}

}  // namespace mf::app
