/*
 * Turns recorded games into CSV reports and back, and condenses many games of one tuning into
 * percentiles. A GameRecord goes to disk through WriteGameReport and returns through
 * ReadGameReport, both finding the second file with FirstsPath. Summarise sends the values of a
 * counter at one step, and the moments of a first, through SpreadOf and gives a TuningOutcome,
 * which WriteSpreadReport prints. A moment a game did not reach travels through the sorting as
 * infinity and comes out as an empty cell. File failures come back as a false result with a
 * message in the error string.
 */
#include "app/balance_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string_view>

namespace mf::app {
namespace {

// Infinity sorts after every finite moment, so games that lack a first gather at the slow end and
// push the upper percentiles towards never.
constexpr double kNever = std::numeric_limits<double>::infinity();

std::string Number(double value) {
    if (!std::isfinite(value)) return "";
    char text[32];
    // Ten significant digits drop binary rounding noise: 0.1 + 0.2 is written as 0.3. A sign, ten
    // digits, a point and an exponent fit well within the 32 bytes.
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

std::string JoinedHeader(const char* suffix) {
    std::string header;
    // Starts at 1 because the caller writes column 0 itself, with no comma before it.
    for (size_t i = 1; i < kStatColumnCount; ++i) header += std::string(",") + kStatColumnNames[i] + suffix;
    return header;
}

bool OpenForWriting(std::ofstream& out, const std::string& path, std::string& error) {
    out.open(path, std::ios::trunc);
    if (!out) error = "cannot write " + path;
    return static_cast<bool>(out);
}

// Writes are buffered, so a full disk may first show when close flushes them. An earlier failed
// write leaves the stream failed as well, so the one test after closing covers both.
bool Finish(std::ofstream& out, const std::string& path, std::string& error) {
    out.close();
    if (!out) error = "could not finish writing " + path;
    return static_cast<bool>(out);
}

std::vector<std::string> SplitCsv(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, ',')) cells.push_back(cell);
    // getline yields no cell after a final comma, so "1,2," would give two cells instead of three.
    // Number leaves a cell empty when its value is not finite, and in the last column that would
    // make the row too short for ReadGameReport.
    if (!line.empty() && line.back() == ',') cells.emplace_back();
    return cells;
}

// Levels first, by level; then land pieces, by piece; then any other first, by name.
std::pair<int, int> FirstOrder(const std::string& what) {
    // Gives -1 when the prefix is missing, so a number of 0 still counts as a match. Comparing
    // numbers puts level 10 after level 2, where text order would put it before.
    const auto numberAfter = [&](std::string_view prefix) {
        return what.rfind(prefix, 0) == 0 ? std::atoi(what.c_str() + prefix.size()) : -1;
    };
    if (const int level = numberAfter(kLevelFirstPrefix); level >= 0) return {0, level};
    if (const int piece = numberAfter(kLandFirstPrefix); piece >= 0) return {1, piece};
    return {2, 0};
}

// Needs a sorted, non-empty list, which SpreadOf ensures; size() - 1 would wrap on an empty one.
// With 10 values the 0.9 fraction falls at 8.1, a tenth of the way from sorted[8] to sorted[9]. If
// just the last game never got there, sorted[8] is the answer; the median at 4.5 with five games
// missing is never. The early return also avoids infinity minus infinity, which is NaN.
double Interpolated(const std::vector<double>& sorted, double fraction) {
    const double at = fraction * static_cast<double>(sorted.size() - 1);
    const size_t below = static_cast<size_t>(std::floor(at));
    const size_t above = std::min(below + 1, sorted.size() - 1);
    // Between a game that got there and one that never did, the nearer of the two holds.
    if (!std::isfinite(sorted[above])) return at - static_cast<double>(below) < 0.5 ? sorted[below] : kNever;
    return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

// Collects the names over all games first, then asks each game for each name, so a list holds
// exactly one value per game and a missing first counts as never.
std::vector<FirstSpread> SpreadFirsts(const std::vector<GameRecord>& games) {
    std::map<std::string, std::vector<double>> moments;
    for (const GameRecord& game : games)
        for (const FirstMoment& first : game.firsts) moments[first.what];
    for (auto& [name, seconds] : moments)
        for (const GameRecord& game : games) {
            // A named reference: clang 14 (the fuzz build's compiler) cannot capture a binding.
            const std::string& what = name;
            const auto found = std::find_if(game.firsts.begin(), game.firsts.end(),
                                            [&](const FirstMoment& first) { return first.what == what; });
            seconds.push_back(found == game.firsts.end() ? kNever : found->seconds);
        }
    std::vector<FirstSpread> firsts;
    for (const auto& [what, seconds] : moments) {
        const int reached =
            static_cast<int>(std::count_if(seconds.begin(), seconds.end(), [](double s) { return std::isfinite(s); }));
        firsts.push_back({what, SpreadOf(seconds), reached});
    }
    std::sort(firsts.begin(), firsts.end(),
              [](const FirstSpread& a, const FirstSpread& b) { return FirstOrder(a.what) < FirstOrder(b.what); });
    return firsts;
}

}  // namespace

std::string FirstsPath(const std::string& reportPath) {
    const size_t slash = reportPath.find_last_of('/');
    const size_t dot = reportPath.find_last_of('.');
    // A dot before the last slash belongs to a folder: "out.d/run" becomes "out.d/run-firsts" and
    // is not split inside the folder's name.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return reportPath + "-firsts";
    return reportPath.substr(0, dot) + "-firsts" + reportPath.substr(dot);
}

bool WriteGameReport(const std::string& reportPath, const GameRecord& game, std::string& error) {
    std::ofstream rows;
    if (!OpenForWriting(rows, reportPath, error)) return false;
    rows << kStatColumnNames[0] << JoinedHeader("") << "\n";
    for (const StatRow& row : game.rows) {
        for (size_t i = 0; i < kStatColumnCount; ++i) rows << (i ? "," : "") << Number(row[i]);
        rows << "\n";
    }
    if (!Finish(rows, reportPath, error)) return false;

    const std::string firstsPath = FirstsPath(reportPath);
    std::ofstream firsts;
    if (!OpenForWriting(firsts, firstsPath, error)) return false;
    firsts << "first,seconds\n";
    for (const FirstMoment& first : game.firsts) firsts << first.what << "," << Number(first.seconds) << "\n";
    return Finish(firsts, firstsPath, error);
}

// Appends to the record, so pass an empty one. After a row with the wrong number of cells, the
// rows read before it are still in the record.
bool ReadGameReport(const std::string& reportPath, GameRecord& game, std::string& error) {
    std::ifstream rows(reportPath);
    std::ifstream firsts(FirstsPath(reportPath));
    if (!rows || !firsts) {
        error = "cannot read the report " + reportPath + " and its firsts";
        return false;
    }
    std::string line;
    std::getline(rows, line);  // the header
    while (std::getline(rows, line)) {
        const std::vector<std::string> cells = SplitCsv(line);
        if (cells.size() != kStatColumnCount) {
            error = reportPath + " has a row of " + std::to_string(cells.size()) + " cells";
            return false;
        }
        StatRow row{};
        for (size_t i = 0; i < kStatColumnCount; ++i) row[i] = std::strtod(cells[i].c_str(), nullptr);
        game.rows.push_back(row);
    }
    std::getline(firsts, line);
    while (std::getline(firsts, line)) {
        // Splits at the last comma, since the number comes last: "a,b,12" gives the name "a,b" and
        // 12 seconds.
        const size_t comma = line.rfind(',');
        if (comma == std::string::npos) continue;
        game.firsts.push_back({line.substr(0, comma), std::strtod(line.c_str() + comma + 1, nullptr)});
    }
    return true;
}

// Takes its own copy because it sorts, which leaves the caller's order alone.
Spread SpreadOf(std::vector<double> values) {
    if (values.empty()) return {kNever, kNever, kNever};
    std::sort(values.begin(), values.end());
    return {Interpolated(values, 0.1), Interpolated(values, 0.5), Interpolated(values, 0.9)};
}

// The pointer leads into firsts, so it holds only as long as that vector is neither changed nor
// destroyed.
const FirstSpread* TuningOutcome::First(const std::string& what) const {
    for (const FirstSpread& first : firsts)
        if (first.what == what) return std::isfinite(first.seconds.median) ? &first : nullptr;
    return nullptr;
}

TuningOutcome Summarise(const std::string& name, const std::vector<GameRecord>& games) {
    TuningOutcome outcome;
    outcome.name = name;
    outcome.games = static_cast<int>(games.size());
    outcome.columns.resize(kStatColumnCount);
    // The columns are already sized here, so Column works on an outcome without games and gives an
    // empty list.
    if (games.empty()) return outcome;
    size_t rows = games.front().rows.size();
    // The shortest game sets the number of rows, so rows[r] below exists in every game.
    for (const GameRecord& game : games) rows = std::min(rows, game.rows.size());
    std::vector<double> values(games.size());
    for (size_t r = 0; r < rows; ++r) {
        // The first game's clock stands for all of them, which is right only when they share one
        // step.
        outcome.time.push_back(At(games.front().rows[r], StatColumn::Time));
        for (size_t c = 0; c < kStatColumnCount; ++c) {
            for (size_t g = 0; g < games.size(); ++g) values[g] = games[g].rows[r][c];
            outcome.columns[c].push_back(SpreadOf(values));
        }
    }
    outcome.firsts = SpreadFirsts(games);
    return outcome;
}

bool WriteSpreadReport(const std::string& reportPath, const std::vector<TuningOutcome>& outcomes, std::string& error) {
    std::ofstream rows;
    if (!OpenForWriting(rows, reportPath, error)) return false;
    rows << "tuning,games,time";
    // Time has a single value per row and is written apart, so the spreads start at column 1. The
    // order median, p10, p90 has to match the row loop below.
    for (size_t c = 1; c < kStatColumnCount; ++c) {
        const std::string name = kStatColumnNames[c];
        rows << "," << name << "," << name << "_p10," << name << "_p90";
    }
    rows << "\n";
    for (const TuningOutcome& outcome : outcomes)
        for (size_t r = 0; r < outcome.time.size(); ++r) {
            rows << outcome.name << "," << outcome.games << "," << Number(outcome.time[r]);
            for (size_t c = 1; c < kStatColumnCount; ++c) {
                const Spread& s = outcome.columns[c][r];
                rows << "," << Number(s.median) << "," << Number(s.p10) << "," << Number(s.p90);
            }
            rows << "\n";
        }
    if (!Finish(rows, reportPath, error)) return false;

    const std::string firstsPath = FirstsPath(reportPath);
    std::ofstream firsts;
    if (!OpenForWriting(firsts, firstsPath, error)) return false;
    // An empty cell is a moment most games (or, for the 90th percentile, the slowest tenth) never
    // reached within the run.
    firsts << "tuning,first,median_seconds,p10_seconds,p90_seconds,games_reached,games\n";
    for (const TuningOutcome& outcome : outcomes)
        for (const FirstSpread& first : outcome.firsts)
            firsts << outcome.name << "," << first.what << "," << Number(first.seconds.median) << ","
                   << Number(first.seconds.p10) << "," << Number(first.seconds.p90) << "," << first.reached << ","
                   << outcome.games << "\n";
    return Finish(firsts, firstsPath, error);
}

}  // namespace mf::app
