#include "app/command_line.h"

#include <charconv>
#include <cmath>

namespace mf::app {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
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
            if (in.TakeValue(flag, value, error)) o.savePath = value;
        } else if (flag == "--new-game") {
            o.newGame = true;
        } else if (flag == "--seed") {
            uint64_t seed = 0;
            if (in.TakeValue(flag, value, error) && !ParseNumber(value, seed))
                error = "--seed takes a whole number, not '" + value + "'";
            else
                o.seed = seed;
        } else if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--seconds") {
            double seconds = 0;
            if (in.TakeValue(flag, value, error) &&
                (!ParseNumber(value, seconds) || !std::isfinite(seconds) || seconds <= 0))
                error = "--seconds takes a positive number, not '" + value + "'";
            else
                o.seconds = seconds;
        } else if (flag == "--autoplay") {
            o.autoplay = true;
        } else if (flag == "--screenshot") {
            if (in.TakeValue(flag, value, error)) o.screenshotPath = value;
        } else if (flag == "--frames") {
            int frames = 0;
            if (in.TakeValue(flag, value, error) && (!ParseNumber(value, frames) || frames <= 0))
                error = "--frames takes a positive whole number, not '" + value + "'";
            else
                o.frames = frames;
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
           "  --seed N           seed the game's random numbers, so a run repeats exactly\n"
           "  --headless         no window: simulate at a fixed 60 Hz and print a summary\n"
           "  --seconds N        with --headless: how many simulated seconds to run\n"
           "  --autoplay         a simple player taps the spawn button, pops boxes and merges pairs\n"
           "  --screenshot FILE  render --frames N frames, write the last one as a PNG and exit\n"
           "  --frames N         frames to render before the screenshot\n"
           "  --fullscreen       fill the screen\n"
           "  --version          print the version and exit\n"
           "  -h, --help         show this help and exit\n"
           "\n"
           "Controls: tap the spawn button for the next box sooner; tap a box to open it; drag an\n"
           "animal onto one of its level to merge them; drag the ground to look around; the mouse\n"
           "wheel or a trackpad pinch zooms; key A adds resources (a designer's shortcut).\n"
           "\n"
           "Exit codes: 0 done, 1 the game could not run (for example no display), 2 bad command line.\n";
}

}  // namespace mf::app
