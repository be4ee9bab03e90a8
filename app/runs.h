#pragma once
// The two ways the program plays: in a window, or headless at a fixed 60 Hz. Each returns the
// program's exit code.
#include <memory>

#include "app/autoplayer.h"
#include "app/command_line.h"
#include "app/game_session.h"

namespace mf::app {

int RunHeadless(const Options& options);
int RunInWindow(const Options& options);

// What either run plays: the game, and the autoplayer when --autoplay asked for one.
struct Play {
    std::unique_ptr<GameSession> session;  // null when the game could not be opened
    std::unique_ptr<Autoplayer> player;
};

// Opens the game of `options`; when it cannot be opened, says why on stderr.
Play OpenPlay(const Options& options);

}  // namespace mf::app
