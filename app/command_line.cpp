/*
 * Turns the program's arguments into Options, or into one message saying what is wrong with them.
 * ParseCommandLine walks the arguments through Reader, which fetches values and checks numbers
 * against a NumberRange, and stops at the first error. Rules that involve several flags wait until
 * the whole line is read, in CheckCombination and then CheckBalanceRun, so flags may come in any
 * order. Nothing is opened or created here; the disk is consulted just to see what a --save path
 * names.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <type_traits>

namespace mf::app {
namespace {

// Accepts the text only if the number uses all of it: "12x", an empty text and a leading space are
// refused, and so is a value too large for T. A minus sign is refused for unsigned types instead
// of wrapping round to a huge number.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Every numeric flag says its range, and a value outside it is refused with that range named.
template <class T>
struct NumberRange {
    // The bounds are what InRange tests, while the text is written by hand, so a changed bound
    // needs its text changed too.
    T lowest;
    T highest;
    // False makes the lower bound itself invalid, as for --seconds, where 0 is refused but any
    // finite value above it up to the top is taken.
    bool lowestIncluded = true;
    const char* text;  // "from 1 to 1000000", as the refusal and the help say it
};

// Spans the whole of uint64_t, so a text that parses as a seed is also in range.
constexpr NumberRange<uint64_t> kSeedRange{0, std::numeric_limits<uint64_t>::max(), true,
                                           "a whole number from 0 to 18446744073709551615"};
// Up to about 31 years of play: a frame count far from any integer's end, and longer than any run.
constexpr NumberRange<double> kSecondsRange{0, 1e9, false, "a number of seconds above 0 and at most 1000000000"};
// Over four hours of frames at 60 a second, far more than a screenshot needs.
constexpr NumberRange<int> kFramesRange{1, 1000000, true, "a whole number from 1 to 1000000"};
// A row a frame is the finest the game can be seen at.
constexpr NumberRange<double> kReportStepRange{1.0 / 60.0, 1e9, true, "a number of seconds from 1/60 to 1000000000"};
// Each game is a process of its own; a thousand is more than any machine runs at once.
constexpr NumberRange<int> kPlayersRange{1, 1000, true, "a whole number from 1 to 1000"};

// For --report-step, 0.0167 passes and 0.0166 does not, since 1/60 is 0.01666 and so on. The test
// for finite values is compiled for floating-point types alone; from_chars accepts "inf" and "nan"
// as numbers, and they are turned away here.
template <class T>
bool InRange(T value, const NumberRange<T>& range) {
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return false;
    }
    const bool aboveLowest = range.lowestIncluded ? value >= range.lowest : value > range.lowest;
    return aboveLowest && value <= range.highest;
}

// What a save path names, when it is something a save cannot be; empty for a file or nothing.
std::string NotASaveFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    // status follows symbolic links, so a link to a folder counts as a directory. The error_code
    // form reports trouble without throwing; a path that does not exist or cannot be examined
    // gives the empty answer, which lets a new save be named.
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status) || fs::is_regular_file(status)) return {};
    if (fs::is_directory(status)) return "a directory";
    if (fs::is_block_file(status) || fs::is_character_file(status)) return "a device";
    if (fs::is_fifo(status)) return "a pipe";
    if (fs::is_socket(status)) return "a socket";
    return "not a regular file";
}

// Every option that takes a value reads it from the next argument.
class Reader {
public:
    // Keeps a reference, so the argument list must outlive the reader.
    explicit Reader(const std::vector<std::string>& args) : args_(args) {}
    bool Done() const { return next_ >= args_.size(); }
    // Does not check the end; call it only while Done is false.
    const std::string& Take() { return args_[next_++]; }
    // A following flag is not swallowed as a value: "--save --headless" reports that --save needs
    // a value. A single dash does pass, so "--frames -5" reaches the range check and gets the
    // message that names the range. On failure the position does not move.
    bool TakeValue(const std::string& flag, std::string& value, std::string& error) {
        if (Done() || args_[next_].rfind("--", 0) == 0) {
            error = flag + " needs a value";
            return false;
        }
        value = Take();
        return true;
    }

    template <class T>
    bool TakeNumber(const std::string& flag, const NumberRange<T>& range, T& out, std::string& error) {
        std::string value;
        if (!TakeValue(flag, value, error)) return false;
        // Parsed into a local first, so a refused number leaves the option at the value it had
        // before.
        T number{};
        if (!ParseNumber(value, number) || !InRange(number, range)) {
            error = flag + " takes " + range.text + ", not '" + value + "'";
            return false;
        }
        out = number;
        return true;
    }

private:
    const std::vector<std::string>& args_;
    size_t next_ = 0;
};

// Returns the first rule broken, or an empty text when the options fit together. The order decides
// which message a user with several mistakes sees: the missing --headless is named before anything
// about seeds or saves.
std::string CheckBalanceRun(const Options& o) {
    // Either output is enough to make the run a recorded one, so a plot can be drawn without
    // asking for a CSV.
    const bool records = !o.reportPath.empty() || !o.plotPath.empty();
    if ((records || o.players > 0) && !o.headless) return "--report, --plot and --players go with --headless";
    if (o.PlaysManyGames() && (!o.savePath.empty() || o.seed || o.newGame))
        return "--players and a tuning comparison play new games with seeds 1 to N in a temporary folder; "
               "they cannot go with --save, --seed or --new-game";
    if (o.tuningPaths.size() > 2) return "--tuning goes at most twice (two tunings are compared)";
    if (o.PlaysManyGames() && !records) return "--players and a tuning comparison need --report FILE or --plot FILE";
    return {};
}

// A value of 0 in seconds or frames stands for a flag that was not given. That works because their
// ranges refuse 0, so it cannot be typed.
std::string CheckCombination(const Options& o) {
    if (o.headless && o.seconds <= 0) return "--headless needs --seconds N (simulated seconds to run)";
    if (!o.headless && o.seconds > 0) return "--seconds goes with --headless";
    if (!o.screenshotPath.empty() && o.headless) return "--screenshot draws a window; it cannot go with --headless";
    if (o.frames > 0 && o.screenshotPath.empty()) return "--frames goes with --screenshot FILE";
    // Together with the rule above it, this makes --frames and --screenshot require each other.
    if (!o.screenshotPath.empty() && o.frames <= 0) return "--screenshot FILE needs --frames N";
    if (o.fullscreen && o.headless) return "--fullscreen cannot go with --headless";
    // Comes last, so the basic rules about --headless and --seconds are settled before those for
    // balance runs.
    return CheckBalanceRun(o);
}

}  // namespace

// On an error the options hold whatever was read before it, so look at the error first. Giving a
// flag twice keeps the later value, except for --tuning, which collects its files in the order
// given.
ParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
    ParseResult result;
    Options& o = result.options;
    std::string& error = result.error;
    Reader in(arguments);
    // The error test ends the loop, so the first mistake is the one reported and a later one
    // cannot overwrite it.
    while (!in.Done() && error.empty()) {
        const std::string flag = in.Take();
        std::string value;
        if (flag == "--help" || flag == "-h") {
            o.showHelp = true;
        } else if (flag == "--version") {
            o.showVersion = true;
        } else if (flag == "--save") {
            // The error is already set, so continue goes to the loop's test and ends the reading.
            if (!in.TakeValue(flag, value, error)) continue;
            // An empty path would quietly mean the default save; a directory or a device is
            // nothing a save can be written to, and nothing there may be moved out of the way.
            if (value.empty()) {
                error = "--save takes the path of a save file, not an empty one";
            } else if (const std::string what = NotASaveFile(value); !what.empty()) {
                error = "--save " + value + " is " + what + ", not a save file";
            } else {
                o.savePath = value;
            }
        } else if (flag == "--new-game") {
            o.newGame = true;
        } else if (flag == "--seed") {
            uint64_t seed = 0;
            // Goes through a local of the exact type the range uses; the option is assigned only
            // once the number has passed.
            if (in.TakeNumber(flag, kSeedRange, seed, error)) o.seed = seed;
        } else if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--seconds") {
            in.TakeNumber(flag, kSecondsRange, o.seconds, error);
        } else if (flag == "--autoplay") {
            o.autoplay = true;
        } else if (flag == "--screenshot") {
            if (in.TakeValue(flag, value, error)) o.screenshotPath = value;
        } else if (flag == "--frames") {
            in.TakeNumber(flag, kFramesRange, o.frames, error);
        } else if (flag == "--fullscreen") {
            o.fullscreen = true;
        } else if (flag == "--report") {
            if (in.TakeValue(flag, value, error)) o.reportPath = value;
        } else if (flag == "--report-step") {
            in.TakeNumber(flag, kReportStepRange, o.reportStep, error);
        } else if (flag == "--plot") {
            if (in.TakeValue(flag, value, error)) o.plotPath = value;
        } else if (flag == "--players") {
            // Several games make sense only with the autoplayer, so a valid count turns it on
            // without --autoplay. Choosing a style with --player does the same.
            if (in.TakeNumber(flag, kPlayersRange, o.players, error)) o.autoplay = true;
        } else if (flag == "--player") {
            if (in.TakeValue(flag, value, error) && value != "keen" && value != "casual")
                error = "--player is keen or casual, not '" + value + "'";
            else
                o.player = value, o.autoplay = true;
        } else if (flag == "--tuning") {
            // The count is not limited here; CheckBalanceRun refuses a third file once the line is
            // read.
            if (in.TakeValue(flag, value, error)) o.tuningPaths.push_back(value);
        } else if (flag == "--tuning-keys") {
            o.showTuningKeys = true;
        } else {
            // Plain words without a dash end up here too, since there are no positional arguments.
            error = "unknown option '" + flag + "'";
        }
    }
    // Requests for information skip the combination rules, so "--headless --help" shows the help
    // instead of asking for --seconds. Mistakes found while reading, such as an unknown option,
    // still count.
    if (error.empty() && !o.showHelp && !o.showVersion && !o.showTuningKeys) error = CheckCombination(o);
    return result;
}

// The ranges are typed out here and not taken from the constants above. If kFramesRange changes,
// for example, the "1 to 1000000" beside --frames has to change with it, and a new flag in
// ParseCommandLine needs its own entry.
std::string HelpText() {
    return "Usage: mergefarm [options]\n"
           "An idle merge-farm game: pop the boxes that drop out of the pipe, drag animals of one\n"
           "level together to merge them, watch them farm coins, shred trees into wood and buy land\n"
           "with it. A first launch on a new save is led through the game by a short tutorial.\n"
           "\n"
           "Options:\n"
           "  --save PATH        the save file (default: $XDG_DATA_HOME/mergefarm/save.db,\n"
           "                     else ~/.local/share/mergefarm/save.db)\n"
           "  --new-game         start fresh; the old save is moved aside with a timestamp, never deleted\n"
           "  --seed N           seed the game's random numbers, so a run repeats exactly (0 to 2^64 - 1)\n"
           "  --headless         no window: simulate at a fixed 60 Hz and print a summary\n"
           "  --seconds N        with --headless: how many simulated seconds to run (above 0, at most\n"
           "                     1000000000; any positive time runs at least one frame)\n"
           "  --autoplay         a simple player taps the spawn button, pops boxes, merges pairs and\n"
           "                     pulls trees into the shredder\n"
           "  --screenshot FILE  render --frames N frames, write the last one as a PNG and exit\n"
           "  --frames N         frames to render before the screenshot (1 to 1000000)\n"
           "  --fullscreen       fill the screen\n"
           "\n"
           "Balance runs (with --headless --seconds N):\n"
           "  --report FILE      a CSV row of the farm's counters every --report-step seconds, and the\n"
           "                     moment of each first (level, land piece) in FILE-firsts\n"
           "  --report-step S    simulated seconds between rows (default 10)\n"
           "  --plot FILE        draw the run as a PNG: levels and tiles, coins and wood, land bought\n"
           "  --players N        N autoplayed games with seeds 1 to N on the machine's cores, each with\n"
           "                     its own save in a temporary folder; medians and 10th-90th percentiles\n"
           "  --player STYLE     the autoplayer: keen (plays well, the default) or casual\n"
           "  --tuning FILE      play the farm with the values of a tuning file; give it twice to\n"
           "                     compare two tunings in one plot\n"
           "  --tuning-keys      print every tuning key with its default and range, as a tuning file\n"
           "  --version          print the version and exit\n"
           "  -h, --help         show this help and exit\n"
           "\n"
           "Controls: tap the spawn button for the next box sooner; tap a box to open it; drag an\n"
           "animal onto one of its level to merge them; pull a tree up until it comes loose and drop\n"
           "it on the shredder for wood; hold a finger on the land piece on offer to build it with\n"
           "wood; the shop button sells animals for coins; drag the ground to look around; the mouse\n"
           "wheel or a trackpad pinch zooms; key A adds resources (a designer's shortcut).\n"
           "\n"
           "Exit codes: 0 done, 1 the game could not run (for example no display, or the save is in use by\n"
           "another game), 2 bad command line.\n";
}

}  // namespace mf::app
