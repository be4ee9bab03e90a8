#pragma once
// A colour that changes over a normalised time 0..1: colour keys and alpha keys, each blended
// linearly between neighbours and held flat before the first and after the last key. Fixed
// capacity, so evaluating it (every particle, every frame) never allocates.
#include <array>

#include "platform/vector.h"

namespace mf {

class ColorGradient {
public:
    static constexpr int kMaxKeys = 8;
    struct ColorKey {
        float time = 0;
        Color color = Color::White();  // alpha ignored
    };
    struct AlphaKey {
        float time = 0;
        float alpha = 1;
    };

    // White, fully opaque throughout.
    ColorGradient() = default;
    // A straight blend from one colour (with its alpha) to another.
    static ColorGradient Between(Color from, Color to);
    // Same colour throughout, alpha from `fromAlpha` to `toAlpha`.
    static ColorGradient Fade(Color color, float fromAlpha = 1, float toAlpha = 0);

    // Keys may be given in any order; they are kept sorted by time. Beyond kMaxKeys they are ignored
    // and false is returned.
    bool AddColorKey(float time, Color color);
    bool AddAlphaKey(float time, float alpha);
    void ClearKeys();

    Color Evaluate(float time) const;

    int ColorKeyCount() const { return colorCount_; }
    int AlphaKeyCount() const { return alphaCount_; }
    const ColorKey& GetColorKey(int i) const { return colors_[i]; }
    const AlphaKey& GetAlphaKey(int i) const { return alphas_[i]; }

private:
    std::array<ColorKey, kMaxKeys> colors_{};
    std::array<AlphaKey, kMaxKeys> alphas_{};
    int colorCount_ = 0, alphaCount_ = 0;
};

}  // namespace mf
