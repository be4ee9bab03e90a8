#pragma once
// The two ways the program plays: in a window, or headless at a fixed 60 Hz. Each returns the
// program's exit code.
#include "app/command_line.h"

namespace mf::app {

int RunHeadless(const Options& options);
int RunInWindow(const Options& options);

}  // namespace mf::app
