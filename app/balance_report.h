#pragma once
// The report of a balance run on disk, and the spread of many games of one tuning. One game's
// report is two CSV files: its rows (the farm's counters every step) and its firsts (the moment of
// each level and land piece). Many games are summed up per tuning as the median and the 10th and
// 90th percentiles of every counter at every step and of every first.
#include <string>
#include <vector>

#include "app/farm_stats.h"

namespace mf::app {

struct GameRecord {
    std::vector<StatRow> rows;
    std::vector<FirstMoment> firsts;
};

// "run.csv" keeps its firsts in "run-firsts.csv".
std::string FirstsPath(const std::string& reportPath);

bool WriteGameReport(const std::string& reportPath, const GameRecord& game, std::string& error);
bool ReadGameReport(const std::string& reportPath, GameRecord& game, std::string& error);

// Percentiles over the games; a first a game never reached counts as never, so when fewer than
// half the games reached it the median is never too (an infinite number).
struct Spread {
    double p10 = 0, median = 0, p90 = 0;
};
Spread SpreadOf(std::vector<double> values);

struct FirstSpread {
    std::string what;
    Spread seconds;
    int reached = 0;
};

struct TuningOutcome {
    std::string name;  // "default", or the tuning file's name
    int games = 0;
    std::vector<double> time;
    std::vector<std::vector<Spread>> columns;  // [StatColumn][row]
    std::vector<FirstSpread> firsts;           // levels, then land pieces, then the rest

    const std::vector<Spread>& Column(StatColumn column) const { return columns[static_cast<size_t>(column)]; }
    // The median moment of a first, or nothing when most games never reached it.
    const FirstSpread* First(const std::string& what) const;
};

// Games of one tuning, all recorded with the same step.
TuningOutcome Summarise(const std::string& name, const std::vector<GameRecord>& games);

bool WriteSpreadReport(const std::string& reportPath, const std::vector<TuningOutcome>& outcomes, std::string& error);

}  // namespace mf::app
