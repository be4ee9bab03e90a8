/*
 * Opens the session, then builds the autoplayer on that session's world; a failed open returns
 * both pointers null, and any player name but "casual" gets the keen player.
 */
#include "app/runs.h"

#include <cstdio>
#include <string>

namespace mf::app {

Play OpenPlay(const Options& options) {
    Play play;
    std::string error;
    play.session = GameSession::Open(options, error);
    if (!play.session) {
        std::fprintf(stderr, "mergefarm: %s\n", error.c_str());
        return play;
    }
    if (options.autoplay)
        play.player = std::make_unique<Autoplayer>(play.session->World(),
                                                   options.player == "casual" ? CasualPlayer() : KeenPlayer());
    return play;
}

}  // namespace mf::app
