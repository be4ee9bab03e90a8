/*
 * Turns the outcomes of one or more tunings into a PNG with two stacked panels over the same
 * stretch of time: level and tiles on a linear scale, coins and wood on a log scale.
 * DrawBalancePlot checks the input, loads the fonts and sizes both panels from all outcomes
 * together, so that the tunings can be compared by eye. It then paints from back to front: grid,
 * land moments, series, frames, legends. The first outcome is drawn solid and later ones dashed,
 * and the legend follows the same rule.
 */
#include "app/balance_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/chart_canvas.h"
#include "economy/big_amount.h"
#include "platform/text_font.h"

namespace mf::app {
namespace {

constexpr int kWidth = 1600, kHeight = 1150;
constexpr float kLeft = 110, kRight = 1290, kLegendLeft = 1320;
constexpr float kClimbTop = 150, kClimbBottom = 550, kEconomyTop = 640, kEconomyBottom = 1040;
constexpr Rgba kBackground{255, 255, 255}, kInk{40, 40, 48}, kGrid{226, 228, 234}, kAxis{120, 122, 130};
constexpr Rgba kLevelColour{123, 63, 181}, kTilesColour{46, 158, 72}, kCoinsColour{214, 150, 0},
    kWoodColour{139, 90, 43}, kLandColour{90, 110, 140};
// Out of 255, so about a fifth opaque: grid lines and overlapping bands still show through. Bands
// of dashed outcomes use half of it, 28.
constexpr uint8_t kBandAlpha = 56;
constexpr float kSeriesWidth = 3, kDash = 9;

// The drawing functions dereference these without a check, so they may run only after LoadFonts
// has returned true.
struct Fonts {
    std::shared_ptr<Font> title, label, small;
};

// Curves and legend read the same entries, which keeps a line's colour and its legend text in
// step.
struct Series {
    StatColumn column;
    const char* name;
    Rgba colour;
};
// DrawLegend takes an array of exactly two series, so a third entry here or in kEconomy needs a
// change there too.
constexpr Series kClimb[] = {{StatColumn::HighestLevel, "highest level", kLevelColour},
                             {StatColumn::TilesUnlocked, "tiles unlocked", kTilesColour}};
constexpr Series kEconomy[] = {{StatColumn::Coins, "coins", kCoinsColour}, {StatColumn::Wood, "wood", kWoodColour}};

// Where values land in one panel; a log panel spans whole powers of ten.
struct Panel {
    float top, bottom;
    double seconds;
    // Plain values on a linear panel, exponents of ten on a log one: 0 and 4 there span 1 to
    // 10000. They must differ, because Y divides by their distance.
    double low, high;
    bool log;

    // Needs a duration above zero. Half of the duration lands at 110 + 0.5 * 1180 = 700.
    float X(double t) const { return kLeft + static_cast<float>(t / seconds) * (kRight - kLeft); }
    // Pixels grow downwards, so the height is taken off the bottom. On a log panel, values under
    // the lowest power are lifted to it first, which puts zero coins on the bottom line instead of
    // asking for log10(0). With exponents 0 to 4, 100 gives 2 / 4 = 0.5, the middle of the panel.
    // Anything outside the range is clamped to an edge.
    float Y(double value) const {
        const double v = log ? std::log10(std::max(value, std::pow(10.0, low))) : value;
        const double f = std::clamp((v - low) / (high - low), 0.0, 1.0);
        return bottom - static_cast<float>(f) * (bottom - top);
    }
};

// Looks at the 90th percentile rather than the median, so the top of the band fits in the panel
// too. Without any rows the answer is 0.
double Highest(const std::vector<TuningOutcome>& outcomes, StatColumn column) {
    double highest = 0;
    for (const TuningOutcome& outcome : outcomes)
        for (const Spread& s : outcome.Column(column)) highest = std::max(highest, s.p90);
    return highest;
}

// A step of 1, 2 or 5 times a power of ten that gives about six gridlines.
double NiceStep(double range) {
    // A range of 20 gives a rough step of 3.33 and a power of 1; 1 and 2 are too small, so the
    // step is 5. A range of 50 gives 8.33, which even 5 does not reach, and falls through to 10.
    // The step is never below 1, since DrawValueAxis prints whole numbers.
    const double rough = std::max(range, 1.0) / 6;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double m : {1.0, 2.0, 5.0})
        if (m * power >= rough) return std::max(1.0, m * power);
    return std::max(1.0, 10 * power);
}

// The first step that cuts the duration into at most ten parts: for 3600 s, 300 would give twelve,
// so it is 600. Past 72000 s the step stays at four hours, however many lines that makes.
double TimeStep(double seconds) {
    for (const double step : {5.0, 10.0, 15.0, 30.0, 60.0, 120.0, 300.0, 600.0, 900.0, 1800.0, 3600.0, 7200.0})
        if (seconds / step <= 10) return step;
    return 14400;
}

// The unit depends on the whole duration, not on t, so all labels of an axis share it. With a
// total of 7200, 5400 s reads "1:30".
std::string TimeLabel(double t, double total) {
    char text[32];
    if (total < 600)
        std::snprintf(text, sizeof text, "%.0f s", t);
    else if (total < 7200)
        std::snprintf(text, sizeof text, "%.0f min", t / 60);
    else
        std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(t / 3600),
                      static_cast<int>(std::fmod(t, 3600) / 60));
    return text;
}

void DrawTimeAxis(ChartCanvas& canvas, const Fonts& fonts, const Panel& panel) {
    const double step = TimeStep(panel.seconds);
    // The small slack keeps the last gridline when the duration falls a hair short of a multiple
    // of the step.
    for (double t = 0; t <= panel.seconds + 1e-6; t += step) {
        canvas.Line(panel.X(t), panel.top, panel.X(t), panel.bottom, kGrid, 1);
        canvas.Text(*fonts.small, panel.X(t), panel.bottom + 22, TimeLabel(t, panel.seconds), kInk, TextAlign::Centre);
    }
}

void DrawValueAxis(ChartCanvas& canvas, const Fonts& fonts, const Panel& panel) {
    if (panel.log) {
        // Here p is an exponent: one gridline for each power of ten, labelled with the amount
        // itself.
        for (double p = panel.low; p <= panel.high + 1e-9; p += 1) {
            const float y = panel.Y(std::pow(10.0, p));
            canvas.Line(kLeft, y, kRight, y, kGrid, 1);
            canvas.Text(*fonts.small, kLeft - 10, y + 6, BigAmount(std::pow(10.0, p)).ToString("F0"), kInk,
                        TextAlign::Right);
        }
        return;
    }
    const double step = NiceStep(panel.high - panel.low);
    for (double v = panel.low; v <= panel.high + 1e-9; v += step) {
        const float y = panel.Y(v);
        canvas.Line(kLeft, y, kRight, y, kGrid, 1);
        canvas.Text(*fonts.small, kLeft - 10, y + 6, std::to_string(static_cast<long>(v)), kInk, TextAlign::Right);
    }
}

void DrawFrame(ChartCanvas& canvas, const Panel& panel) {
    canvas.Line(kLeft, panel.top, kLeft, panel.bottom, kAxis, 1.5f);
    canvas.Line(kLeft, panel.bottom, kRight, panel.bottom, kAxis, 1.5f);
}

// The band first, then the median over it. A step series holds each value until the next row;
// the others join their rows with straight lines.
void DrawSeries(ChartCanvas& canvas, const Panel& panel, const TuningOutcome& outcome, const Series& series,
                bool dashed, bool steps) {
    const std::vector<Spread>& values = outcome.Column(series.column);
    const std::vector<double>& time = outcome.time;
    if (values.size() < 2) return;
    // A single game has no spread to show. Each rectangle holds row i's percentiles until row i +
    // 1, for joined series as well, so the last row only closes the band. The time column must be
    // at least as long as the values.
    if (outcome.games > 1)
        for (size_t i = 0; i + 1 < values.size(); ++i)
            canvas.FillRect(panel.X(time[i]), panel.Y(values[i].p90), panel.X(time[i + 1]), panel.Y(values[i].p10),
                            series.colour.WithAlpha(dashed ? kBandAlpha / 2 : kBandAlpha));
    std::vector<Vector2> points;
    for (size_t i = 0; i < values.size(); ++i) {
        const Vector2 point{panel.X(time[i]), panel.Y(values[i].median)};
        // An extra corner at the new time and the old height makes the line run flat and then
        // jump. Level 2 at 60 s and level 3 at 120 s become (60, 2), (120, 2), (120, 3).
        if (steps && !points.empty() && points.back().y != point.y) points.push_back({point.x, points.back().y});
        points.push_back(point);
    }
    canvas.Polyline(points, series.colour, kSeriesWidth, dashed ? kDash : 0);
}

// A dashed upright at the median moment of every land piece, labelled L1, L2 … above the climb
// where there is room for the label.
void DrawLandMoments(ChartCanvas& canvas, const Fonts& fonts, const Panel& climb, const Panel& economy,
                     const TuningOutcome& outcome, bool second) {
    const Rgba colour = second ? kLandColour.WithAlpha(150) : kLandColour;
    // Far off to the left, so that the first label always finds room.
    float lastLabelRight = -1e9f;
    for (int piece = 1;; ++piece) {
        const FirstSpread* first = outcome.First(LandFirst(piece));
        if (!first) {
            // One missing piece is stepped over, two in a row end the search. With pieces 1, 2 and
            // 4 known, 3 is skipped and the loop stops at 5.
            if (!outcome.First(LandFirst(piece + 1))) break;
            continue;
        }
        const float x = climb.X(first->seconds.median);
        canvas.Line(x, climb.top, x, climb.bottom, colour, 1.5f, second ? 3 : 6);
        canvas.Line(x, economy.top, x, economy.bottom, colour, 1.5f, second ? 3 : 6);
        std::string label = std::to_string(piece);
        label.insert(label.begin(), 'L');
        const float half = ChartCanvas::TextWidth(*fonts.small, label) / 2;
        // Only the label is dropped when it would come within 4 pixels of the last one drawn; the
        // upright stays.
        if (x - half > lastLabelRight + 4) {
            // The first outcome's labels sit 18 pixels higher than those of later ones, so the two
            // rows don't run into each other.
            canvas.Text(*fonts.small, x, climb.top - (second ? 8 : 26), label, colour, TextAlign::Centre);
            lastLabelRight = x + half;
        }
    }
}

void LegendLine(ChartCanvas& canvas, const Fonts& fonts, float y, Rgba colour, bool dashed, const std::string& text,
                bool band) {
    // The swatch reaches from 12 above y to 4 below it, which puts the sample line through its
    // middle.
    if (band) canvas.FillRect(kLegendLeft, y - 12, kLegendLeft + 44, y + 4, colour.WithAlpha(kBandAlpha));
    canvas.Line(kLegendLeft, y - 4, kLegendLeft + 44, y - 4, colour, kSeriesWidth, dashed ? 7 : 0);
    canvas.Text(*fonts.label, kLegendLeft + 54, y + 2, text, kInk);
}

// Colour tells the series apart and dashes tell the tunings apart, so tuning names get neutral ink
// lines, and only when there are several. Reads the first outcome for the game count, so the list
// must not be empty.
void DrawLegend(ChartCanvas& canvas, const Fonts& fonts, float top, const Series (&series)[2],
                const std::vector<TuningOutcome>& outcomes) {
    float y = top + 20;
    const bool band = outcomes.front().games > 1;
    for (const Series& s : series) {
        LegendLine(canvas, fonts, y, s.colour, false, s.name, band);
        y += 32;
    }
    if (outcomes.size() > 1)
        for (size_t i = 0; i < outcomes.size(); ++i) {
            LegendLine(canvas, fonts, y, kInk, i > 0, outcomes[i].name, false);
            y += 32;
        }
    if (band) {
        canvas.Text(*fonts.small, kLegendLeft, y, "line: median of " + std::to_string(outcomes.front().games), kInk);
        canvas.Text(*fonts.small, kLegendLeft, y + 22, "band: 10th to 90th", kInk);
        canvas.Text(*fonts.small, kLegendLeft, y + 44, "percentile", kInk);
    }
}

bool LoadFonts(Fonts& fonts, std::string& error) {
    fonts.title = Font::Load(MF_FONT_PATH, 30);
    fonts.label = Font::Load(MF_FONT_PATH, 20);
    fonts.small = Font::Load(MF_FONT_PATH, 17);
    if (fonts.title && fonts.label && fonts.small) return true;
    error = std::string("cannot read the font ") + MF_FONT_PATH;
    return false;
}

std::string Title(const std::vector<TuningOutcome>& outcomes, const std::string& players, double seconds) {
    std::string tunings;
    for (const TuningOutcome& outcome : outcomes) tunings += (tunings.empty() ? "" : " vs ") + outcome.name;
    char duration[32];
    // Rounds to a tenth of the unit, and %g drops a trailing zero: 5400 s is 15 tenths, "1.5 h",
    // and 7200 s is "2 h".
    if (seconds >= 3600)
        std::snprintf(duration, sizeof duration, "%g h", std::round(seconds / 360) / 10);
    else if (seconds >= 60)
        std::snprintf(duration, sizeof duration, "%g min", std::round(seconds / 6) / 10);
    else
        std::snprintf(duration, sizeof duration, "%g s", std::round(seconds * 10) / 10);
    return "mergefarm balance: " + tunings + ", " + players + ", " + duration;
}

}  // namespace

// Returns false with the reason in `error` when there is too little to draw, a font cannot be
// loaded or the PNG cannot be written. Only the first outcome's rows are counted here; each
// further one needs at least one row, because its last time is read below.
bool DrawBalancePlot(const std::vector<TuningOutcome>& outcomes, const std::string& players, const std::string& path,
                     std::string& error) {
    if (outcomes.empty() || outcomes.front().time.size() < 2) {
        error = "a plot needs at least two rows of a report";
        return false;
    }
    Fonts fonts;
    if (!LoadFonts(fonts, error)) return false;
    double seconds = 0;
    // The longest outcome sets the time axis; a shorter one simply ends before the right edge.
    for (const TuningOutcome& outcome : outcomes) seconds = std::max(seconds, outcome.time.back());
    const double climbHigh =
        std::max(Highest(outcomes, StatColumn::HighestLevel), Highest(outcomes, StatColumn::TilesUnlocked));
    const double climbStep = NiceStep(climbHigh);
    // The added half leaves air above the highest value, and rounding up to a step ends the panel
    // on a gridline. A highest value of 20 with step 5 gives 20.5 / 5 = 4.1, so the top is 25.
    const Panel climb{kClimbTop, kClimbBottom, seconds, 0, std::ceil((climbHigh + 0.5) / climbStep) * climbStep, false};
    // The floor of 10 keeps the log panel at least one power of ten high; with nothing earned its
    // range would otherwise be empty. A richest value of 3200 gives log10 of about 3.5, so the top
    // is 10000.
    const double richest = std::max({10.0, Highest(outcomes, StatColumn::Coins), Highest(outcomes, StatColumn::Wood)});
    const Panel economy{kEconomyTop, kEconomyBottom, seconds, 0, std::ceil(std::log10(richest)), true};

    ChartCanvas canvas(kWidth, kHeight, kBackground);
    canvas.Text(*fonts.title, kLeft, 50, Title(outcomes, players, seconds), kInk);
    canvas.Text(*fonts.label, kLeft, kClimbTop - 50, "The climb: highest animal level and tiles unlocked", kInk);
    canvas.Text(*fonts.label, kLeft, kEconomyTop - 24, "The economy: coins and wood in hand (log scale)", kInk);
    for (const Panel* panel : {&climb, &economy}) {
        DrawValueAxis(canvas, fonts, *panel);
        DrawTimeAxis(canvas, fonts, *panel);
    }
    for (size_t i = 0; i < outcomes.size(); ++i) {
        DrawLandMoments(canvas, fonts, climb, economy, outcomes[i], i > 0);
        for (const Series& s : kClimb) DrawSeries(canvas, climb, outcomes[i], s, i > 0, true);
        for (const Series& s : kEconomy) DrawSeries(canvas, economy, outcomes[i], s, i > 0, false);
    }
    // Drawn after the series, so that bands and curves don't cover the axis lines.
    DrawFrame(canvas, climb);
    DrawFrame(canvas, economy);
    // These limits must match the ones in TimeLabel, or the caption would name another unit than
    // the labels show.
    canvas.Text(*fonts.label, (kLeft + kRight) / 2, kHeight - 40,
                seconds < 600    ? "simulated time"
                : seconds < 7200 ? "simulated time (minutes)"
                                 : "simulated time (h:mm)",
                kInk, TextAlign::Centre);
    DrawLegend(canvas, fonts, kClimbTop, kClimb, outcomes);
    DrawLegend(canvas, fonts, kEconomyTop, kEconomy, outcomes);
    canvas.Text(*fonts.small, kLegendLeft, kClimbBottom - 10, "L1, L2 ...: land pieces", kLandColour);
    canvas.Text(*fonts.small, kLegendLeft, kClimbBottom + 12, "bought (median)", kLandColour);
    return WritePng(canvas.Image(), path, &error);
}

}  // namespace mf::app
