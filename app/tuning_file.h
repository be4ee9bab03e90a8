#pragma once
// A tuning file: the farm's balanced values as a designer writes them, one "key = value" a line,
// with "#" starting a comment. A key left out keeps the farm's own value. A file with an unknown
// key, a value that is not a number or one outside its range is refused whole, naming the line,
// so no run ever plays a tuning other than the one written.
#include <string>

#include "farm/farm_balance.h"

namespace mf::app {

// On refusal `error` says which line and why, and `balance` is left as it was.
bool ParseTuning(const std::string& text, const std::string& fileName, FarmBalance& balance, std::string& error);
bool LoadTuningFile(const std::string& path, FarmBalance& balance, std::string& error);

// A tuning file holding every key at its default, with its range and meaning: a designer's start.
std::string DefaultTuningText();

}  // namespace mf::app
