/*
 * Lends a pointer into the active instance, valid only while that instance lives.
 */
#include "economy/incremental_master.h"

namespace mf {

const KeyframeCurve* IncrementalMaster::MasterCurve() {
    const IncrementalMaster* master = Active();
    return master ? &master->masterCurve : nullptr;
}

}  // namespace mf
