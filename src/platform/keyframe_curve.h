#pragma once
// A designer-drawn float curve: keys joined by cubic Hermite segments. Evaluation is a binary
// search and a cubic, with no allocation, because progression formulas read it every frame.
#include <initializer_list>
#include <vector>

namespace mf {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at this key
    float outTangent = 0;  // slope leaving this key
};

class KeyframeCurve {
public:
    KeyframeCurve() = default;
    // Keys are kept sorted by time, whatever order they arrive in.
    KeyframeCurve(std::initializer_list<Keyframe> keys);

    // Two keys with flat tangents: from (0, 0) to (1, 1) this is 3t² − 2t³.
    static KeyframeCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Two keys joined by a straight line.
    static KeyframeCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // The curve's value at a time; before the first key it holds the first value, after the
    // last the last value. An empty curve reads 0. An infinite tangent on either side of a
    // segment makes it a step that holds the earlier key's value.
    float Evaluate(float time) const;

    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return keys_; }
    bool Empty() const { return keys_.empty(); }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace mf
