#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <type_traits>

namespace mf::app {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Every numeric flag says its range, and a value outside it is refused with that range named.
template <class T>
struct NumberRange {
    T lowest;
    T highest;
    bool lowestIncluded = true;
    const char* text;  // "from 1 to 1000000", as the refusal and the help say it
};

constexpr NumberRange<uint64_t> kSeedRange{0, std::numeric_limits<uint64_t>::max(), true,
                                           "a whole number from 0 to 18446744073709551615"};
// Up to about 31 years of play: a frame count far from any integer's end, and longer than any run.
constexpr NumberRange<double> kSecondsRange{0, 1e9, false, "a number of seconds above 0 and at most 1000000000"};
// Over four hours of frames at 60 a second, far more than a screenshot needs.
constexpr NumberRange<int> kFramesRange{1, 1000000, true, "a whole number from 1 to 1000000"};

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
    explicit Reader(const std::vector<std::string>& args) : args_(args) {}
    bool Done() const { return next_ >= args_.size(); }
    const std::string& Take() { return args_[next_++]; }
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

std::string CheckCombination(const Options& o) {
    if (o.headless && o.seconds <= 0) return "--headless needs --seconds N (simulated seconds to run)";
    if (!o.headless && o.seconds > 0) return "--seconds goes with --headless";
    if (!o.screenshotPath.empty() && o.headless) return "--screenshot draws a window; it cannot go with --headless";
    if (o.frames > 0 && o.screenshotPath.empty()) return "--frames goes with --screenshot FILE";
    if (!o.screenshotPath.empty() && o.frames <= 0) return "--screenshot FILE needs --frames N";
    if (o.fullscreen && o.headless) return "--fullscreen cannot go with --headless";
    return {};
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
    ParseResult result;
    Options& o = result.options;
    std::string& error = result.error;
    Reader in(arguments);
    while (!in.Done() && error.empty()) {
        const std::string flag = in.Take();
        std::string value;
        if (flag == "--help" || flag == "-h") {
            o.showHelp = true;
        } else if (flag == "--version") {
            o.showVersion = true;
        } else if (flag == "--save") {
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
        } else {
            error = "unknown option '" + flag + "'";
        }
    }
    if (error.empty() && !o.showHelp && !o.showVersion) error = CheckCombination(o);
    return result;
}

std::string HelpText() {
    return "Usage: mergefarm [options]\n"
           "An idle merge-farm game: pop the boxes that drop out of the pipe, drag animals of one\n"
           "level together to merge them, and watch them farm coins.\n"
           "\n"
           "Options:\n"
           "  --save PATH        the save file (default: $XDG_DATA_HOME/mergefarm/save.db,\n"
           "                     else ~/.local/share/mergefarm/save.db)\n"
           "  --new-game         start fresh; the old save is moved aside with a timestamp, never deleted\n"
           "  --seed N           seed the game's random numbers, so a run repeats exactly (0 to 2^64 - 1)\n"
           "  --headless         no window: simulate at a fixed 60 Hz and print a summary\n"
           "  --seconds N        with --headless: how many simulated seconds to run (above 0, at most\n"
           "                     1000000000; any positive time runs at least one frame)\n"
           "  --autoplay         a simple player taps the spawn button, pops boxes and merges pairs\n"
           "  --screenshot FILE  render --frames N frames, write the last one as a PNG and exit\n"
           "  --frames N         frames to render before the screenshot (1 to 1000000)\n"
           "  --fullscreen       fill the screen\n"
           "  --version          print the version and exit\n"
           "  -h, --help         show this help and exit\n"
           "\n"
           "Controls: tap the spawn button for the next box sooner; tap a box to open it; drag an\n"
           "animal onto one of its level to merge them; drag the ground to look around; the mouse\n"
           "wheel or a trackpad pinch zooms; key A adds resources (a designer's shortcut).\n"
           "\n"
           "Exit codes: 0 done, 1 the game could not run (for example no display, or the save is in use by\n"
           "another game), 2 bad command line.\n";
}

}  // namespace mf::app
