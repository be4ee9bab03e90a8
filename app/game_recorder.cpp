/*
 * Turns frames played into a GameRecord and writes it out. FrameDone derives simulated time from
 * its frame count, so it must be called once per frame, and takes a row when the next multiple of
 * the step is due. Finish closes the record, which WriteRecordedGame then turns into the files
 * asked for.
 */
#include "app/game_recorder.h"

#include <cmath>
#include <filesystem>

#include "app/balance_plot.h"
#include "app/command_line.h"
#include "app/game_session.h"
#include "platform/game_world.h"

namespace mf::app {

GameRecorder::GameRecorder(GameSession& session, double stepSeconds, float frameSeconds)
    : stats_(session.World().GetScene(), session.GetFarm()), step_(stepSeconds), frame_(frameSeconds) {}

void GameRecorder::TakeRow(double nominalTime) {
    StatRow row = stats_.Sample();
    // Rows are named by the moment asked for; the frame that took them ends within half a frame.
    At(row, StatColumn::Time) = nominalTime;
    record_.rows.push_back(row);
    lastRowTime_ = nominalTime;
}

void GameRecorder::FrameDone() {
    ++framesDone_;
    // This comes before any row: its first call stores the purchases the save already held, which
    // Sample subtracts.
    stats_.FrameDone();
    const double now = framesDone_ * static_cast<double>(frame_);
    // The first row waits for the start-up frame: before it the farm has not loaded.
    const double due = rowsTaken_ * step_;
    // Half a frame of slack lets the nearest frame take the row despite rounding.
    if (now + frame_ / 2 < due) return;
    TakeRow(due);
    ++rowsTaken_;
}

const GameRecord& GameRecorder::Finish() {
    const double end = framesDone_ * static_cast<double>(frame_);
    // With a step of 10, a 25 s run has rows at 0, 10 and 20 and gains one at 25; a 20 s run gains
    // none.
    if (end - lastRowTime_ > frame_ / 2) TakeRow(end);
    record_.firsts = stats_.Firsts();
    return record_;
}

std::string TuningName(const std::string& tuningPath) {
    return tuningPath.empty() ? "default farm" : std::filesystem::path(tuningPath).filename().string();
}

std::string PlayersText(const Options& options, int games) {
    return std::to_string(games) + " " + options.player + (games == 1 ? " player" : " players");
}

bool WriteRecordedGame(const Options& options, const GameRecord& record, uint64_t seed, std::string& error) {
    if (!options.reportPath.empty() && !WriteGameReport(options.reportPath, record, error)) return false;
    if (options.plotPath.empty()) return true;
    const std::string name = TuningName(options.tuningPaths.empty() ? "" : options.tuningPaths.front());
    return DrawBalancePlot({Summarise(name, {record})},
                           PlayersText(options, 1) + " (seed " + std::to_string(seed) + ")", options.plotPath, error);
}

}  // namespace mf::app
