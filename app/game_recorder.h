#pragma once
// Records one game for a balance run as it plays: a row every step of simulated time (the first
// once the farm has started, the last at the end of the run) and the firsts as they happen.
#include <memory>
#include <string>

#include "app/balance_report.h"
#include "app/farm_stats.h"

namespace mf::app {

class GameSession;
struct Options;

class GameRecorder {
public:
    GameRecorder(GameSession& session, double stepSeconds, float frameSeconds);
    // After every frame of the run.
    void FrameDone();
    // Takes the last row, unless the last frame already took it.
    const GameRecord& Finish();

private:
    void TakeRow(double nominalTime);

    FarmStats stats_;
    double step_;
    float frame_;
    long framesDone_ = 0;
    long rowsTaken_ = 0;
    double lastRowTime_ = -1;
    GameRecord record_;
};

// The name a tuning goes by in reports and plots: the farm's own, or the tuning file's name.
std::string TuningName(const std::string& tuningPath);
// "16 keen players", "1 casual player (seed 3)".
std::string PlayersText(const Options& options, int games);

// Writes what the options ask for of a finished game: its report, its plot.
bool WriteRecordedGame(const Options& options, const GameRecord& record, uint64_t seed, std::string& error);

}  // namespace mf::app
