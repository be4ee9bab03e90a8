#pragma once
// A game past its first launch: the first launch's tutorial leads a new player by the hand, and
// these tests want the farm as a returning player has it, so they launch twice.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_session.h"

namespace mf::app::test {

inline std::unique_ptr<GameSession> OpenSecondLaunch(const Options& options) {
    std::string error;
    // Quitting the first launch marks the game as set up, so the second starts its timer at once.
    EXPECT_TRUE(GameSession::Open(options, error)) << error;
    auto session = GameSession::Open(options, error);
    EXPECT_TRUE(session) << error;
    return session;
}

}  // namespace mf::app::test
