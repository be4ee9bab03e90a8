#pragma once
// Starts the tile manager's spawn timer before the first frame, after the farm has loaded. The
// tutorial will take this over (it holds the timer on a first launch until the spawn button is
// pressed); until then every launch starts it at once.
#include "platform/component.h"

namespace mf {

class SpawnTimerStarter : public Component {
public:
    bool HasStarted() const { return started_; }

protected:
    void OnFirstFrame() override;

private:
    bool started_ = false;
};

}  // namespace mf
