/*
 * Reads tuning text line by line into a FarmBalance and can print the defaults in the same format.
 * The table from BalanceKeys drives both directions: it supplies the names, the ranges, and the
 * Read and Write of each value. LoadTuningFile only fetches the text, while ParseTuning does the
 * checking and stops at the first bad line.
 */
#include "app/tuning_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace mf::app {
namespace {

// The carriage return is stripped too, so files with Windows line ends read the same.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

const BalanceKey* FindKey(const std::string& key) {
    for (const BalanceKey& known : BalanceKeys())
        if (key == known.key) return &known;
    return nullptr;
}

std::string Shown(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The whole text must be used up, so "1.5x" is refused. from_chars accepts "inf" and "nan", which
// the last test turns away.
bool ParseValue(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

// Why the value cannot go under `key`, or nothing when it can.
std::string Refusal(const BalanceKey& key, const std::string& text, double& value) {
    if (!ParseValue(text, value)) return "'" + text + "' is not a number";
    if (key.WholeNumber() && value != std::floor(value)) return Shown(value) + " is not a whole number";
    // Both bounds are themselves allowed.
    if (value < key.lowest || value > key.highest)
        return Shown(value) + " is outside " + Shown(key.lowest) + " to " + Shown(key.highest);
    return {};
}

}  // namespace

bool ParseTuning(const std::string& text, const std::string& fileName, FarmBalance& balance, std::string& error) {
    // Values go into a copy that replaces `balance` only after the last line has passed, so a
    // refusal halfway changes nothing.
    FarmBalance read = balance;
    std::map<std::string, int> seenOnLine;
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines count as well, so the number matches what an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::string where = fileName + " line " + std::to_string(number) + ": ";
        // Without a "#", find returns npos and substr keeps the whole line.
        const std::string content = Trimmed(line.substr(0, line.find('#')));
        if (content.empty()) continue;
        // The first "=" splits the line: "a = b = 3" has the value "b = 3", which is no number.
        const size_t equals = content.find('=');
        if (equals == std::string::npos) {
            error = where + "expected key = value, not '" + content + "'";
            return false;
        }
        const std::string key = Trimmed(content.substr(0, equals));
        const std::string value = Trimmed(content.substr(equals + 1));
        const BalanceKey* known = FindKey(key);
        if (!known) {
            error = where + "unknown key '" + key + "' (mergefarm --tuning-keys lists them)";
            return false;
        }
        // Two values for one key leave the designer guessing which one played.
        if (const auto seen = seenOnLine.find(key); seen != seenOnLine.end()) {
            error = where + key + " is given again (first on line " + std::to_string(seen->second) + ")";
            return false;
        }
        seenOnLine[key] = number;
        double parsed = 0;
        if (const std::string why = Refusal(*known, value, parsed); !why.empty()) {
            error = where + key + ": " + why;
            return false;
        }
        known->Write(read, parsed);
    }
    balance = read;
    return true;
}

bool LoadTuningFile(const std::string& path, FarmBalance& balance, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the tuning file " + path;
        return false;
    }
    std::ostringstream text;
    // An empty file gives empty text, which ParseTuning accepts without changing anything.
    text << in.rdbuf();
    return ParseTuning(text.str(), path, balance, error);
}

// Range and meaning follow a "#", so ParseTuning skips them when the text is read back.
std::string DefaultTuningText() {
    const FarmBalance defaults;
    std::ostringstream out;
    out << "# The default farm's balance. Keep the lines you change; a key left out keeps its default.\n";
    for (const BalanceKey& key : BalanceKeys())
        out << key.key << " = " << Shown(key.Read(defaults)) << "  # " << key.meaning << "; " << Shown(key.lowest)
            << " to " << Shown(key.highest) << (key.WholeNumber() ? ", whole" : "") << "\n";
    return out.str();
}

}  // namespace mf::app
