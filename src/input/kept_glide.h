#pragma once
// A glide step is a pure function of its arguments: the value, the target, the rate carried between
// frames, the smoothing time and the frame's duration. Once a glide has come to rest it is asked the
// same question every frame, so the last answer is kept and given again while every argument reads
// the same, bit for bit; any change at all works the step out anew.
#include <cstring>
#include <type_traits>

namespace mf {

template <class Value, class Rate>
class KeptGlide {
    static_assert(std::is_trivially_copyable_v<Value> && std::is_trivially_copyable_v<Rate>);

public:
    // `step(current, target, rate, smoothTime, deltaTime)` returns the next value and updates rate.
    template <class Step>
    Value Glide(Value current, Value target, Rate& rate, float smoothTime, float deltaTime, Step step) {
        if (known_ && Same(current, current_) && Same(target, target_) && Same(rate, rateBefore_) &&
            Same(smoothTime, smoothTime_) && Same(deltaTime, deltaTime_)) {
            rate = rateAfter_;
            return next_;
        }
        current_ = current;
        target_ = target;
        rateBefore_ = rate;
        smoothTime_ = smoothTime;
        deltaTime_ = deltaTime;
        next_ = step(current, target, rate, smoothTime, deltaTime);
        rateAfter_ = rate;
        known_ = true;
        return next_;
    }

private:
    template <class T>
    static bool Same(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }

    bool known_ = false;
    Value current_{}, target_{}, next_{};
    Rate rateBefore_{}, rateAfter_{};
    float smoothTime_ = 0, deltaTime_ = 0;
};

}  // namespace mf
