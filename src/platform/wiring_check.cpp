/*
 * Reports missing scene wiring by logging it first, then either aborting with the same line on
 * stderr or returning false, as the build's preprocessor flags decide.
 */
#include "platform/wiring_check.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/debug_log.h"

namespace mf {

bool WiringMistakesStop() {
#if !defined(NDEBUG) || defined(MF_STOP_ON_WIRING_MISTAKES)
    return true;
#else
    return false;
#endif
}

bool ReportMissingWiring(DebugLog& log, std::string_view what) {
    const std::string line = "wiring: missing " + std::string(what);
    log.Write(line);
    if (WiringMistakesStop()) {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::abort();
    }
    return false;
}

}  // namespace mf
