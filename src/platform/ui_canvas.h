#pragma once
// A canvas lays the HUD over the whole screen. It is a root object whose rectangle is the screen
// seen at the canvas's scale: its pivot sits at the screen's centre, its scale is the scale factor,
// so the world position of any element below it is in screen pixels.
//
// The scale factor follows the screen: with w and h the screen's ratios to the reference resolution,
// factor = w^(1 − matchHeight) × h^matchHeight — the width's ratio at 0, the height's at 1, their
// geometric blend in between. Designers lay the HUD out at the reference resolution.
#include "platform/ui_rect.h"

namespace mf {

class UiCanvas final : public UiRect {
public:
    explicit UiCanvas(Vector2 reference = {1080, 1920}, float matchHeightShare = 0.5f)
        : referenceResolution(reference), matchHeight(matchHeightShare) {}

    // Changes to these take effect at the next Refresh (every frame, and before every hit test).
    Vector2 referenceResolution;
    float matchHeight;  // 0 follows the screen's width, 1 its height
    int sortOrder = 0;  // canvases with a higher order are drawn over and touched before others
    // One unit is one screen pixel at every screen size (the scale factor stays 1): for what follows
    // a finger, whose position comes in pixels.
    bool measuresInPixels = false;

    // Before the first placement the canvas has the reference size.
    Vector2 Size() const override { return appliedSize_; }
    float ScaleFactor() const { return appliedScale_; }
    // The factor the current screen asks for.
    float ScaleFactorFor(float screenWidth, float screenHeight) const;

    // Puts the canvas over the screen if the screen or the settings changed since the last time,
    // keeping every element's anchored position. Cheap when nothing changed.
    void Refresh();

    Vector2 ScreenToCanvas(Vector2 screenPixels) const;
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;

    // Executes first of all components so every behaviour sees this frame's layout.
    int ExecutionOrder() const override { return -10000; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnEveryFrame() override { Refresh(); }

private:
    // What the scale factor was last worked out from: a canvas is refreshed every frame and before
    // every hit test, and the factor takes two logarithms and a power.
    struct ScaleInputs {
        float screenWidth = -1, screenHeight = -1;
        Vector2 reference;
        float match = 0;
        bool pixels = false;
        bool SameAs(const ScaleInputs& other) const;
    };
    float CurrentScaleFactor(const ScaleInputs& now);

    Vector2 appliedSize_{1080, 1920};
    float appliedScale_ = 1;
    ScaleInputs scaleInputs_;
    float scaleForInputs_ = 1;
    bool scaleKnown_ = false;
    // The last refresh found the canvas in place, from scaleInputs_ and with its object at this world
    // stamp: while both read the same it is in place still, as a few comparisons tell.
    bool settled_ = false;
    uint64_t settledStamp_ = 0;
};

}  // namespace mf
