#pragma once
// The picture of a balance run: the climb (highest level and tiles unlocked, as steps) above, the
// economy (coins and wood, on a log scale) below, and the moment of each land piece marked across
// both. Many games draw their median with the 10th-90th percentile band around it; a second
// tuning draws dashed over the first.
#include <string>
#include <vector>

#include "app/balance_report.h"

namespace mf::app {

// `players` says who played, for the title ("16 keen players").
bool DrawBalancePlot(const std::vector<TuningOutcome>& outcomes, const std::string& players, const std::string& path,
                     std::string& error);

}  // namespace mf::app
