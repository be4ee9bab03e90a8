#pragma once
// Holds the curve that many progression formulas share, so a designer reshapes them all at once.
#include "platform/keyframe_curve.h"
#include "platform/single_instance.h"

namespace mf {

class IncrementalMaster : public SingleInstance<IncrementalMaster> {
public:
    KeyframeCurve masterCurve;

    // The shared curve of the scene's instance, or nullptr when the scene has none.
    static const KeyframeCurve* MasterCurve();
};

}  // namespace mf
