/*
 * Evaluates a curve by finding the two neighbouring keys and blending them with a cubic. The
 * constructor and AddKey keep the keys sorted by time, which the binary search in Evaluate relies
 * on.
 */
#include "platform/keyframe_curve.h"

#include <algorithm>
#include <cmath>

namespace mf {
namespace {

bool EarlierThan(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

float HermiteSegment(const Keyframe& from, const Keyframe& to, float time) {
    // Must come before the blend: at t = 0 an infinite tangent would be multiplied by zero and
    // give NaN.
    if (std::isinf(from.outTangent) || std::isinf(to.inTangent)) return from.value;
    const float span = to.time - from.time;
    if (!(span > 0)) return to.value;
    const float t = (time - from.time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2;
    const float h11 = t3 - t2;
    // Tangents are slopes per unit of time, so span scales them to the 0..1 range of t. From (0,
    // 0) to (2, 4) with slopes 2, time 1 gives 0.5 + 2 - 0.5 = 2.
    return h00 * from.value + h10 * span * from.outTangent + h01 * to.value + h11 * span * to.inTangent;
}

}  // namespace

KeyframeCurve::KeyframeCurve(std::initializer_list<Keyframe> keys) : keys_(keys) {
    std::stable_sort(keys_.begin(), keys_.end(), EarlierThan);
}

KeyframeCurve KeyframeCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return KeyframeCurve{{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}};
}

KeyframeCurve KeyframeCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float span = timeEnd - timeStart;
    const float slope = span != 0 ? (valueEnd - valueStart) / span : 0;
    return KeyframeCurve{{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}};
}

float KeyframeCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    // Written so that a NaN time reads as before the curve rather than searching garbage.
    if (!(time > keys_.front().time)) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The checks above leave a time strictly inside the curve, so next is neither the first key
    // nor the end.
    const auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
    return HermiteSegment(*(next - 1), *next, time);
}

void KeyframeCurve::AddKey(const Keyframe& key) {
    // Lands after keys of equal time, matching the order the constructor's stable sort keeps.
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key, EarlierThan);
    keys_.insert(at, key);
}

}  // namespace mf
