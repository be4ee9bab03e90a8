/*
 * Builds and samples a colour ramp held in two separate arrays, one of colours and one of alphas.
 * Adding a key inserts it in time order, and evaluation relies on that order to find the
 * neighbours of a time with one forward scan. The two arrays are searched separately, so their key
 * times need not match.
 */
#include "platform/color_gradient.h"

#include <algorithm>

namespace mf {
namespace {

// Insertion keeps equal times in the order they were added. False when the keys are full.
template <class Key>
bool InsertByTime(std::array<Key, ColorGradient::kMaxKeys>& keys, int& count, Key key) {
    if (count >= ColorGradient::kMaxKeys) return false;
    int i = count++;
    // Adding 0.5 to keys at 0 and 1 moves the 1 up to slot 2 and leaves slot 1 for the new key.
    for (; i > 0 && keys[i - 1].time > key.time; --i) keys[i] = keys[i - 1];
    keys[i] = key;
    return true;
}

}  // namespace

ColorGradient ColorGradient::Between(Color from, Color to) {
    ColorGradient g;
    g.AddColorKey(0, from);
    g.AddColorKey(1, to);
    g.AddAlphaKey(0, from.a);
    g.AddAlphaKey(1, to.a);
    return g;
}

ColorGradient ColorGradient::Fade(Color color, float fromAlpha, float toAlpha) {
    ColorGradient g;
    g.AddColorKey(0, color);
    g.AddAlphaKey(0, fromAlpha);
    g.AddAlphaKey(1, toAlpha);
    return g;
}

bool ColorGradient::AddColorKey(float time, Color color) { return InsertByTime(colors_, colorCount_, {time, color}); }

bool ColorGradient::AddAlphaKey(float time, float alpha) { return InsertByTime(alphas_, alphaCount_, {time, alpha}); }

void ColorGradient::ClearKeys() { colorCount_ = alphaCount_ = 0; }

namespace {

// Index of the key pair around `time` and the blend factor between them.
template <class Key>
void Locate(const std::array<Key, ColorGradient::kMaxKeys>& keys, int count, float time, int& lo, int& hi,
            float& factor) {
    // Needs at least one key: Evaluate checks the count before it calls.
    if (time <= keys[0].time) {
        lo = hi = 0;
        factor = 0;
        return;
    }
    for (int i = 1; i < count; ++i) {
        if (time <= keys[i].time) {
            lo = i - 1;
            hi = i;
            const float span = keys[hi].time - keys[lo].time;
            // With keys at 0.2 and 0.6, time 0.3 gives 0.1 / 0.4 = 0.25. Keys almost at the same
            // time would divide by nearly zero, so the later one is taken whole.
            factor = span > 1e-6f ? (time - keys[lo].time) / span : 1.0f;
            return;
        }
    }
    lo = hi = count - 1;
    factor = 0;
}

}  // namespace

Color ColorGradient::Evaluate(float time) const {
    Color result = Color::White();
    if (colorCount_ > 0) {
        int lo, hi;
        float f;
        Locate(colors_, colorCount_, time, lo, hi, f);
        result = Color::Lerp(colors_[lo].color, colors_[hi].color, f);
    }
    // Drops whatever alpha the colour keys carried, so a gradient without alpha keys is opaque.
    result.a = 1;
    if (alphaCount_ > 0) {
        int lo, hi;
        float f;
        Locate(alphas_, alphaCount_, time, lo, hi, f);
        result.a = alphas_[lo].alpha + (alphas_[hi].alpha - alphas_[lo].alpha) * f;
    }
    return result;
}

}  // namespace mf
