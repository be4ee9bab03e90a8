#pragma once
// The scene's clock. Every timer and animation of the game advances by the smoothed frame time.

namespace mf {

class FrameTime {
public:
    static constexpr float kFixedStep = 0.02f;

    float DeltaTime() const { return deltaTime_; }
    // Average of the recent frame times; equal to dt when dt is constant.
    float SmoothedDeltaTime() const { return smoothed_; }
    double Time() const { return time_; }
    float FixedDeltaTime() const { return kFixedStep; }
    long FrameCount() const { return frameCount_; }

    void Advance(float dt) {
        deltaTime_ = dt;
        history_[cursor_] = dt;
        cursor_ = (cursor_ + 1) % kHistory;
        if (filled_ < kHistory) ++filled_;
        float sum = 0;
        for (int i = 0; i < filled_; ++i) sum += history_[i];
        smoothed_ = sum / filled_;
        time_ += dt;
        ++frameCount_;
    }

private:
    static constexpr int kHistory = 8;
    float history_[kHistory] = {};
    int cursor_ = 0, filled_ = 0;
    float deltaTime_ = 0, smoothed_ = 0;
    double time_ = 0;
    long frameCount_ = 0;
};

}  // namespace mf
