#pragma once
// A service or manager that the scene set-up guarantees is missing: the scene was wired wrongly.
// That must not pass as work that quietly never happens, so the scene's log names what is missing
// and a Debug or sanitizer build stops on the spot; other builds carry on without it. Where absence
// is a real state of the game, a plain check is the right one instead.
//
//     if (!MF_EXPECT_WIRED(physics, Log(), "physics world, for the drag plane")) return;
#include <string_view>

namespace mf {

class DebugLog;

// Writes "wiring: missing <what>" to `log` and, where wiring mistakes stop the program, stops it.
// Returns false, for the caller to skip the work.
bool ReportMissingWiring(DebugLog& log, std::string_view what);

// Whether a wiring mistake stops this build (Debug and sanitizer builds) or is only logged.
bool WiringMistakesStop();

}  // namespace mf

// True when `present` is; otherwise reports what is missing.
#define MF_EXPECT_WIRED(present, log, what) (static_cast<bool>(present) || ::mf::ReportMissingWiring((log), (what)))
