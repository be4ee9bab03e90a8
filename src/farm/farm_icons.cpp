/*
 * Paints the farm's pictures pixel by pixel in memory and packs them into four sprite sets. Voxel
 * models become portraits through a small ray caster: FitBoxes frames the model, TestBox finds the
 * nearest box under a pixel, Shade lights it and PaintRim outlines the silhouette. The shop and
 * the price square come from formulas over pixel positions. The finished sets live in a
 * function-local static, so the order in which they are filled fixes the sprite numbers for the
 * whole run.
 */
#include "farm/farm_icons.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "farm/farm_animal_models.h"
#include "farm/farm_models.h"
#include "farm/farm_tuning.h"

namespace mf::farm_icons {
namespace {

constexpr int kAnimalIconSize = 88;
constexpr Color kRim = Color::Hex(0x2B2140);

// The portrait's eye: from the front, a little from the right and from above.
struct PortraitView {
    // right is level and at a right angle to toEye, since -z * x + x * z is 0; up is world up with
    // its share along toEye removed.
    Vector3 toEye = Vector3(0.5f, 0.42f, 1.0f).Normalized();
    Vector3 right, up;
    PortraitView() {
        right = Vector3(-toEye.z, 0, toEye.x).Normalized();
        up = (Vector3::Up() - toEye * Vector3::Dot(toEye, Vector3::Up())).Normalized();
    }
};

struct Hit {
    float distance = std::numeric_limits<float>::max();
    Vector3 normal;
    Color color;
    bool found = false;
};

// Slab test of a ray against one (possibly turned) box; keeps the nearer hit.
void TestBox(const VoxelBox& box, Vector3 origin, Vector3 direction, Hit& best) {
    // In the box's own axes a turned box tests like an upright one, and a rotation keeps lengths,
    // so distances found here hold in the world.
    const Quaternion toLocal = box.rotation.Inverse();
    const Vector3 o = toLocal * (origin - box.center);
    const Vector3 d = toLocal * direction;
    const Vector3 half = box.size * 0.5f;
    float enter = -std::numeric_limits<float>::max(), leave = std::numeric_limits<float>::max();
    int enterAxis = 0;
    float enterSign = 1;
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z}, hs[3] = {half.x, half.y, half.z};
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these faces either misses the box or gets no limit from this axis;
        // dividing would blow up.
        if (std::fabs(ds[axis]) < 1e-7f) {
            if (std::fabs(os[axis]) > hs[axis]) return;
            continue;
        }
        // With half size 1, origin 10 and direction -1, t0 is 11 and t1 is 9. They are swapped,
        // and the sign becomes 1 because the ray enters by the face on the positive side.
        float t0 = (-hs[axis] - os[axis]) / ds[axis], t1 = (hs[axis] - os[axis]) / ds[axis];
        float sign = -1;
        if (t0 > t1) std::swap(t0, t1), sign = 1;
        // The ray is inside only after entering all three slabs, so the latest entry counts and
        // its axis gives the face.
        if (t0 > enter) enter = t0, enterAxis = axis, enterSign = sign;
        leave = std::min(leave, t1);
        if (enter > leave) return;
    }
    // A negative entry means the ray starts inside the box or past it. At equal distance the box
    // tested earlier stays.
    if (enter < 0 || enter >= best.distance) return;
    Vector3 localNormal;
    (enterAxis == 0 ? localNormal.x : enterAxis == 1 ? localNormal.y : localNormal.z) = enterSign;
    best = {enter, box.rotation * localNormal, box.color, true};
}

// Three flat bands of light, as the farm's toon look has them.
Color Shade(Color base, Vector3 normal) {
    const Vector3 towardLight = Vector3(0.35f, 1.0f, 0.55f).Normalized();
    const float lambert = std::max(0.0f, Vector3::Dot(normal, towardLight));
    // A top face scores about 0.84 and keeps its full colour, a face towards +z about 0.46 and
    // gets 0.86, and one towards +x about 0.29 and gets 0.7.
    const float band = lambert > 0.75f ? 1.0f : (lambert > 0.35f ? 0.86f : 0.7f);
    return {base.r * band, base.g * band, base.b * band, 1};
}

struct PortraitFrame {
    Vector3 centre;
    float halfSpan = 1;
};

// Projects the corners of the boxes onto the view's right and up axes and takes the extremes. The
// bits of corner pick the signs: 5 is +x, -y, +z. The list must not be empty, or the span comes
// out negative.
PortraitFrame FitBoxes(const std::vector<VoxelBox>& boxes, const PortraitView& view) {
    float minR = 1e9f, maxR = -1e9f, minU = 1e9f, maxU = -1e9f;
    for (const VoxelBox& box : boxes)
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 offset{(corner & 1 ? 0.5f : -0.5f) * box.size.x, (corner & 2 ? 0.5f : -0.5f) * box.size.y,
                                 (corner & 4 ? 0.5f : -0.5f) * box.size.z};
            const Vector3 p = box.center + box.rotation * offset;
            const float r = Vector3::Dot(p, view.right), u = Vector3::Dot(p, view.up);
            minR = std::min(minR, r), maxR = std::max(maxR, r), minU = std::min(minU, u), maxU = std::max(maxU, u);
        }
    PortraitFrame frame;
    frame.centre = view.right * ((minR + maxR) * 0.5f) + view.up * ((minU + maxU) * 0.5f);
    // The longer side decides, so the model keeps its proportions. The factor 1.12 leaves about 5
    // pixels free on either side of a 96-pixel icon, enough for the 2-pixel rim.
    frame.halfSpan = std::max(maxR - minR, maxU - minU) * 0.5f * 1.12f;
    return frame;
}

// Reads the mask and not the canvas, so rim pixels already painted don't count as model and the
// rim can't grow.
void PaintRim(SpriteCanvas& canvas, const std::vector<uint8_t>& covered) {
    const int w = canvas.Width(), h = canvas.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (covered[static_cast<size_t>(y * w + x)]) continue;
            bool near = false;
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx) {
                    // The limit of 5 keeps offsets such as (2, 1) and drops the corners (2, 2),
                    // which rounds the rim. The range checks stand before the mask is read.
                    const int nx = x + dx, ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < w && ny < h && dx * dx + dy * dy <= 5 &&
                           covered[static_cast<size_t>(ny * w + nx)];
                }
            if (near) canvas.Set(x, y, kRim);
        }
}

// A shop: a striped awning over a counter.
SpritePainter ShopPainter() {
    return [](SpriteCanvas& c) {
        const int w = c.Width(), h = c.Height();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float fx = (x + 0.5f) / static_cast<float>(w), fy = (y + 0.5f) / static_cast<float>(h);
                if (fx < 0.08f || fx > 0.92f) continue;
                if (fy > 0.12f && fy < 0.42f) {
                    const bool red = static_cast<int>(fx * 6) % 2 == 0;
                    const bool scallop = fy > 0.36f && std::fmod(fx * 6, 1.0f) > 0.8f;
                    if (!scallop) c.Set(x, y, red ? Color::Hex(0xE63946) : Color::White());
                } else if (fy >= 0.42f && fy < 0.86f && (fx < 0.16f || fx > 0.84f)) {
                    c.Set(x, y, Color::Hex(0x8B5A2B));
                } else if (fy >= 0.66f && fy < 0.88f) {
                    // The posts are tested first, so they stay in front of the counter down to
                    // 0.86; the strip below runs from margin to margin.
                    c.Set(x, y, Color::Hex(0xC98A4B));
                }
            }
    };
}

// The outline of a land piece on offer: a soft white square ring with a faint fill.
SpritePainter PriceSquarePainter() {
    return [](SpriteCanvas& c) {
        const int w = c.Width(), h = c.Height();
        const float rim = kPriceSquareRim;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float fx = std::fabs((x + 0.5f) / static_cast<float>(w) - 0.5f) * 2;
                const float fy = std::fabs((y + 0.5f) / static_cast<float>(h) - 0.5f) * 2;
                const float edge = std::max(fx, fy);
                // The smaller coordinate runs along the side, with five dashes from its middle to
                // a corner: 0.5 gives 2.5 and is painted, 0.55 gives 2.75 and falls in a gap,
                // which stays empty.
                const bool dash = std::fmod((fx < fy ? fx : fy) * 5.0f, 1.0f) < 0.7f;
                if (edge > 1 - rim && dash)
                    c.Set(x, y, Color::Hex(0xFFFFFF, 0.95f));
                else if (edge <= 1 - rim)
                    c.Set(x, y, Color::Hex(0xFFFFFF, 0.16f));
            }
    };
}

FarmIcons PaintFarmIcons() {
    FarmIcons icons;
    icons.coinSet = std::make_shared<SpriteAtlas>(512);
    icons.coinSet->Add(kCoin, 64, 64, sprite_paint::Coin());
    // HUD panels draw this sliced: 40 px round corners kept whole at every panel size, painted at
    // the size a 1080-wide screen shows them, so they are never magnified into a blur.
    const int panel = icons.coinSet->Add(kPanel, 96, 96, sprite_paint::RoundedSquare(Color::White(), 40.0f / 96));
    // A 44-pixel border holds the whole 40-pixel corner and leaves 8 of the 96 pixels in the
    // middle to stretch.
    icons.coinSet->SetSliceBorder(panel, 44);
    icons.coinSet->Add(kCard, 128, 128, sprite_paint::RoundedSquare(Color::White(), 0.1f));
    icons.coinSet->Add(kDisc, 128, 128, sprite_paint::Disc(Color::White()));
    icons.coinSet->Add(kBox, 96, 96, VoxelPortrait(farm_models::AnimalBoxVoxels(farm_tuning::kBoxEdge, 0).Boxes()));
    icons.coinSet->Add(kShop, 96, 96, ShopPainter());
    icons.coinSet->Add(kPriceSquare, 128, 128, PriceSquarePainter());
    icons.coinSet->Add(kLog, 64, 64, sprite_paint::Log());

    icons.woodSet = std::make_shared<SpriteAtlas>(128);
    icons.woodSet->Add(kLog, 64, 64, sprite_paint::Log());

    icons.animalSet = std::make_shared<SpriteAtlas>(512);
    for (int level = 0; level < farm_models::AnimalLevelCount(); ++level)
        icons.animalSet->Add(std::string(farm_models::AnimalName(level)), kAnimalIconSize, kAnimalIconSize,
                             VoxelPortrait(farm_models::AnimalVoxels(level).Boxes()));

    icons.tutorialSet = std::make_shared<SpriteAtlas>(512);
    icons.tutorialSet->Add(kHand, 120, 156,
                           sprite_paint::PointingHand(Color::Hex(0xFFF1E0), Color::Hex(0x4EA8DE), kRim));
    icons.tutorialSet->Add(kRing, 160, 160, sprite_paint::HighlightRing(Color::White(), 0.12f, 0.03f));
    return icons;
}

}  // namespace

// The painter owns its boxes, so it can run after the caller's list is gone. An empty list leaves
// the canvas untouched.
SpritePainter VoxelPortrait(std::vector<VoxelBox> boxes) {
    return [boxes = std::move(boxes)](SpriteCanvas& canvas) {
        if (boxes.empty()) return;
        const PortraitView view;
        const PortraitFrame frame = FitBoxes(boxes, view);
        const int w = canvas.Width(), h = canvas.Height();
        std::vector<uint8_t> covered(static_cast<size_t>(w * h), 0);
        const float scale = frame.halfSpan * 2 / static_cast<float>(std::max(w, h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Canvas rows run downwards and the view's up runs upwards, so y is flipped: of 96
                // rows, row 0 has its centre 47.5 pixels above the middle.
                const float sx = (x + 0.5f - w * 0.5f) * scale, sy = (h * 0.5f - y - 0.5f) * scale;
                // The rays run parallel, so there is no perspective. They start 10 units towards
                // the eye, and the model must stay within that distance, because TestBox drops a
                // box the ray starts inside or past.
                const Vector3 origin = frame.centre + view.right * sx + view.up * sy + view.toEye * 10.0f;
                Hit hit;
                for (const VoxelBox& box : boxes) TestBox(box, origin, view.toEye * -1.0f, hit);
                if (!hit.found) continue;
                covered[static_cast<size_t>(y * w + x)] = 1;
                canvas.Set(x, y, Shade(hit.color, hit.normal));
            }
        PaintRim(canvas, covered);
    };
}

const FarmIcons& SharedFarmIcons() {
    static const FarmIcons icons = PaintFarmIcons();
    return icons;
}

}  // namespace mf::farm_icons
