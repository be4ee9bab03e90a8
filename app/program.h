#pragma once
// The whole program behind main: reads the command line and the tuning files, then plays. Kept
// in the library so tests run the program exactly as a person starts it.
#include <string>
#include <vector>

namespace mf::app {

// `program` is the path of the mergefarm executable, which balance runs of many games start
// again once per game. Returns the exit code.
int RunProgram(const std::vector<std::string>& arguments, const std::string& program);

}  // namespace mf::app
