/*
 * Walks the active canvases depth first and turns their images, texts and masks into quads and
 * fans in screen pixels. Shapes gather in the drawer's queue; a change of texture or stencil test
 * hands the queue to the batches, and a mask write or the end of Draw puts those on the screen.
 * The stencil buffer counts the masks covering a pixel, and the depth carried down the walk is
 * what elements compare with it. The drawer pointer is set only while Draw runs, so the other
 * drawing methods must be called from within it.
 */
#include "backend/hud_renderer.h"

#include <algorithm>
#include <cmath>

#include "backend/gl.h"
#include "backend/mesh_drawer.h"
#include "platform/scene.h"
#include "platform/sprite_atlas.h"
#include "platform/text_font.h"
#include "platform/ui_button.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_mask.h"
#include "platform/ui_system.h"
#include "platform/ui_text.h"

namespace mf {
namespace {

constexpr float kDegreesToRadians = 3.14159265f / 180;
// Far enough that no HUD element's z (normally 0) is clipped.
constexpr float kDepthRange = 100000;

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// GL puts the reference on the left: GL_LESS passes where the reference, here the mask depth, is
// below the stored count.
GLenum GlCompare(StencilCompare compare) {
    switch (compare) {
        case StencilCompare::Never:
            return GL_NEVER;
        case StencilCompare::Less:
            return GL_LESS;
        case StencilCompare::Equal:
            return GL_EQUAL;
        case StencilCompare::LessEqual:
            return GL_LEQUAL;
        case StencilCompare::Greater:
            return GL_GREATER;
        case StencilCompare::NotEqual:
            return GL_NOTEQUAL;
        case StencilCompare::GreaterEqual:
            return GL_GEQUAL;
        case StencilCompare::Always:
            return GL_ALWAYS;
    }
    return GL_EQUAL;
}

// Four corners of a local rectangle carried to the screen, in drawing order
// (bottom-left, top-left, top-right, bottom-right).
void ScreenQuad(const Matrix4x4& toScreen, const UiArea& area, Vector3 (&corners)[4]) {
    // Callers fill their uvs in this same order, so changing it here alone would turn or mirror
    // the pictures.
    corners[0] = toScreen.MultiplyPoint3x4({area.min.x, area.min.y, 0});
    corners[1] = toScreen.MultiplyPoint3x4({area.min.x, area.max.y, 0});
    corners[2] = toScreen.MultiplyPoint3x4({area.max.x, area.max.y, 0});
    corners[3] = toScreen.MultiplyPoint3x4({area.max.x, area.min.y, 0});
}

// The uv rectangle's part that matches `part` of `whole` (v = 0 at the top of the sprite).
void SubUvs(const UiArea& whole, const UiArea& part, Vector2 uvMin, Vector2 uvMax, Vector2 (&uvs)[4]) {
    // Each point's share of `whole` picks the same share of the uv range, with v turned over
    // because local y runs up. At x = 50 in an area from 0 to 200, with u from 0.5 to 1, u is 0.5
    // + 0.5 * 0.25 = 0.625.
    const Vector2 size = whole.Size();
    auto at = [&](float x, float y) {
        const float fx = size.x != 0 ? (x - whole.min.x) / size.x : 0;
        const float fy = size.y != 0 ? (y - whole.min.y) / size.y : 0;
        return Vector2{uvMin.x + (uvMax.x - uvMin.x) * fx, uvMax.y - (uvMax.y - uvMin.y) * fy};
    };
    uvs[0] = at(part.min.x, part.min.y);
    uvs[1] = at(part.min.x, part.max.y);
    uvs[2] = at(part.max.x, part.max.y);
    uvs[3] = at(part.max.x, part.min.y);
}

// The largest rectangle of the sprite's shape centred in `area`.
UiArea FitAspect(const UiArea& area, float aspect) {
    // A 200 x 100 area with aspect 1 is too wide, so the width shrinks to 100; with aspect 4 it is
    // too tall, so the height shrinks to 50.
    const Vector2 size = area.Size();
    if (aspect <= 0 || size.x <= 0 || size.y <= 0) return area;
    Vector2 fitted = size;
    if (size.x / size.y > aspect)
        fitted.x = size.y * aspect;
    else
        fitted.y = size.x / aspect;
    const Vector2 centre = area.Centre();
    return {centre - fitted * 0.5f, centre + fitted * 0.5f};
}

// Where a ray from the rectangle's centre at `degrees` leaves it.
Vector2 BoundaryPoint(const UiArea& area, float degrees) {
    // The ray meets the side edges at distance tx and the top or bottom at ty, and leaves at the
    // nearer. With half sizes 50 and 20 at 45 degrees, tx is about 70.7 and ty 28.3, so the point
    // lies 20 right and 20 up from the centre.
    const Vector2 centre = area.Centre();
    const Vector2 half = area.Size() * 0.5f;
    const float dx = std::cos(degrees * kDegreesToRadians), dy = std::sin(degrees * kDegreesToRadians);
    // A ray almost parallel to an edge pair gets a huge distance in place of a division by nearly
    // zero, so the other pair decides.
    const float tx = std::fabs(dx) > 1e-6f ? half.x / std::fabs(dx) : 1e30f;
    const float ty = std::fabs(dy) > 1e-6f ? half.y / std::fabs(dy) : 1e30f;
    const float t = std::min(tx, ty);
    return {centre.x + dx * t, centre.y + dy * t};
}

}  // namespace

HudRenderer::HudRenderer() : material_("hud", Shader::kUnlit) {
    material_.blend = BlendMode::AlphaBlend;
    canvases_.reserve(8);
    fanPoints_.reserve(96);
    fanUvs_.reserve(96);
}

void HudRenderer::CollectCanvases(Scene& scene) {
    canvases_.clear();
    if (UiSystem* ui = scene.Service<UiSystem>()) {
        for (UiCanvas* canvas : ui->Canvases()) canvases_.push_back(canvas);
        return;
    }
    // Without the HUD service (a bare test scene) the canvases are still seen.
    scene.FindAll(canvases_);
    // Insertion sort: stable, in place, and the list is a handful long.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j - 1]->sortOrder > canvases_[j]->sortOrder; --j)
            std::swap(canvases_[j - 1], canvases_[j]);
    for (UiCanvas* canvas : canvases_) canvas->Refresh();
}

void HudRenderer::Draw(Scene& scene, MeshDrawer& drawer, int width, int height, long frame) {
    CollectCanvases(scene);
    if (canvases_.empty()) return;
    drawer_ = &drawer;
    // Canvases place elements in the scene's screen pixels; map those onto the whole framebuffer.
    const ScreenInfo& screen = scene.Screen();
    const float screenWidth = screen.width > 0 ? screen.width : static_cast<float>(width);
    const float screenHeight = screen.height > 0 ? screen.height : static_cast<float>(height);
    // Must come before any quad is drawn: it sets the projection, with the origin at the bottom
    // left, and the frame number under which textures count as used.
    drawer.Begin(Matrix4x4::Orthographic(0, screenWidth, 0, screenHeight, -kDepthRange, kDepthRange), SceneLighting{},
                 frame);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_STENCIL_TEST);
    // All eight bits are open for the counts WriteMask keeps, while KEEP stops ordinary drawing
    // from changing them. The walk starts at depth 0, so the buffer has to hold zeros here.
    glStencilMask(0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // No GL compare value or mask depth is -1, so the first UseStencil takes effect whatever the
    // last frame left.
    stencilCompare_ = stencilReference_ = -1;
    batchTexture_ = nullptr;
    for (const UiCanvas* canvas : canvases_)
        if (canvas->IsActiveAndEnabled()) DrawElement(canvas->Object(), 0);
    // Draws what has gathered since the last mask write, so it has to run while the stencil test
    // is still on.
    DrawBatches();
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    drawer_ = nullptr;
}

// The order matters: the object's own graphics, then its mask, then the children, then the mask
// undone. An inactive object takes its whole subtree with it.
void HudRenderer::DrawElement(const SceneObject& object, int maskDepth) {
    if (!object.ActiveInHierarchy()) return;
    const UiMask* mask = object.GetComponent<UiMask>();
    // A switched-off mask counts as none: the graphic shows and the children are not clipped by
    // it.
    if (mask && !mask->IsActiveAndEnabled()) mask = nullptr;
    const UiButton* button = object.GetComponent<UiButton>();

    if (!mask || mask->showGraphic) {
        for (const auto& component : object.Components()) {
            const auto* graphic = dynamic_cast<const UiGraphic*>(component.get());
            if (!graphic || !graphic->IsActiveAndEnabled() || !graphic->Rect()) continue;
            Color color = graphic->color;
            if (button && button->TargetGraphic() == graphic) color = Multiply(color, button->CurrentTint());
            // Skipping a clear graphic does not stop its mask, which WriteMask draws in white
            // whatever the graphic's colour.
            if (color.a <= 0) continue;
            // The object's own graphics use the depth from outside its mask. Under an Equal test
            // at depth 2, a pixel passes only where both enclosing masks cover it.
            UseStencil(static_cast<int>(GlCompare(graphic->Stencil())), maskDepth);
            if (const auto* image = dynamic_cast<const UiImage*>(graphic))
                DrawImage(*image, color);
            else if (const auto* text = dynamic_cast<const UiText*>(graphic))
                DrawText(*text, color);
        }
    }

    // WriteMask uses the rectangle without a check, so a mask lacking one is left out and the
    // children keep this depth.
    const bool masking = mask && object.GetComponent<UiRect>();
    if (masking) WriteMask(object, maskDepth, true);
    for (const SceneObject* child : object.Children()) DrawElement(*child, masking ? maskDepth + 1 : maskDepth);
    if (masking) WriteMask(object, maskDepth, false);
}

void HudRenderer::DrawImage(const UiImage& image, Color color) {
    const UiRect& rect = *image.Rect();
    const Sprite* sprite = image.HasSprite() ? image.spriteSet->Find(image.spriteId) : nullptr;
    const Texture* texture = sprite ? image.spriteSet->GetTexture().get() : nullptr;
    Vector2 uvMin{0, 0}, uvMax{1, 1};
    if (sprite) {
        uvMin = sprite->uvMin;
        uvMax = sprite->uvMax;
        color = Multiply(color, sprite->tint);
    }
    UiArea area = rect.LocalArea();
    if (image.preserveAspect && sprite) area = FitAspect(area, sprite->AspectRatio());
    if (image.fillMethod != UiFillMethod::None && image.FillAmount() <= 0) return;
    // Has to precede the first quad, because the whole queue is handed on under a single texture.
    UseTexture(texture);
    if (image.DrawsSliced()) {
        DrawSliced(image, area, *sprite, color);
        return;
    }
    if (image.fillMethod == UiFillMethod::Radial) {
        if (image.FillAmount() < 1) {
            DrawRadialFill(image, area, uvMin, uvMax, color);
            return;
        }
    }
    const UiArea shown = image.FilledArea(area);
    Vector3 corners[4];
    Vector2 uvs[4];
    ScreenQuad(image.Object().LocalToWorld(), shown, corners);
    // The uvs are cut by the same share as the rectangle, so a partial fill uncovers the sprite
    // instead of squeezing it.
    SubUvs(area, shown, uvMin, uvMax, uvs);
    drawer_->Quads().AddQuad(corners, uvs, color);
}

// Four boundaries on each axis make a 3 x 3 grid, row 0 at the bottom. Boundaries x = 0, 10, 90,
// 100 give a middle column from 10 to 90.
void HudRenderer::DrawSliced(const UiImage& image, const UiArea& area, const Sprite& sprite, Color color) {
    const UiSlices slices = image.Slices(area, sprite);
    const Matrix4x4 toScreen = image.Object().LocalToWorld();
    Vector3 corners[4];
    Vector2 uvs[4];
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const float left = slices.x[column], right = slices.x[column + 1];
            const float bottom = slices.y[row], top = slices.y[row + 1];
            if (right <= left || top <= bottom) continue;  // corners that meet leave no middle
            ScreenQuad(toScreen, {{left, bottom}, {right, top}}, corners);
            uvs[0] = {slices.u[column], slices.v[row]};
            uvs[1] = {slices.u[column], slices.v[row + 1]};
            uvs[2] = {slices.u[column + 1], slices.v[row + 1]};
            uvs[3] = {slices.u[column + 1], slices.v[row]};
            drawer_->Quads().AddQuad(corners, uvs, color);
        }
}

// Builds a fan around the centre whose rim follows the rectangle's edge. Angles run
// counter-clockwise from the right; a negative sweep goes clockwise, so start 90 with sweep -90
// takes 15 steps of 6 degrees from top to right.
void HudRenderer::DrawRadialFill(const UiImage& image, const UiArea& area, Vector2 uvMin, Vector2 uvMax, Color color) {
    const float start = image.RadialStartDegrees();
    const float sweep = image.RadialSweepDegrees();
    const Matrix4x4 toScreen = image.Object().LocalToWorld();
    const Vector2 size = area.Size();
    auto uvAt = [&](Vector2 p) {
        const float fx = size.x != 0 ? (p.x - area.min.x) / size.x : 0;
        const float fy = size.y != 0 ? (p.y - area.min.y) / size.y : 0;
        return Vector2{uvMin.x + (uvMax.x - uvMin.x) * fx, uvMax.y - (uvMax.y - uvMin.y) * fy};
    };
    fanPoints_.clear();
    fanUvs_.clear();
    const Vector2 centre = area.Centre();
    fanPoints_.push_back(toScreen.MultiplyPoint3x4({centre.x, centre.y, 0}));
    fanUvs_.push_back(uvAt(centre));
    // Steps of at most 6 degrees, plus every corner the sweep passes, so the edge stays square.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / 6.0f)));
    const float direction = sweep < 0 ? -1.0f : 1.0f;
    float cornerAngles[4];
    const Vector2 half = size * 0.5f;
    // The top right corner's angle; the others follow by symmetry. A 200 x 100 area gives about
    // 26.6, 153.4, 206.6 and 333.4 degrees.
    const float cornerAngle = std::atan2(half.y, half.x) / kDegreesToRadians;
    cornerAngles[0] = cornerAngle;
    cornerAngles[1] = 180 - cornerAngle;
    cornerAngles[2] = 180 + cornerAngle;
    cornerAngles[3] = 360 - cornerAngle;
    auto addAngle = [&](float degrees) {
        const Vector2 p = BoundaryPoint(area, degrees);
        fanPoints_.push_back(toScreen.MultiplyPoint3x4({p.x, p.y, 0}));
        fanUvs_.push_back(uvAt(p));
    };
    float previous = 0;  // progress along the sweep, in degrees
    for (int i = 0; i <= steps; ++i) {
        // At least one step is taken, so a zero sweep does not divide by zero, and the last step
        // lands on the full sweep.
        const float progress = std::fabs(sweep) * static_cast<float>(i) / static_cast<float>(steps);
        for (int pass = 0; pass < 2; ++pass)  // corners may lie one turn further on
            for (const float corner : cornerAngles) {
                // How far along the sweep the corner lies. Going clockwise from 90, the corner at
                // 26.6 gives -(26.6 - 90) = 63.4. Adding 720 keeps a start within one turn from
                // giving fmod a negative argument, whose sign the result would take.
                float along = std::fmod((corner - start) * direction + 720.0f, 360.0f) + 360.0f * pass;
                // Strict on both sides, so a corner that falls on a step point is not added twice.
                if (along > previous && along < progress) addAngle(start + along * direction);
            }
        addAngle(start + progress * direction);
        previous = progress;
    }
    drawer_->Quads().AddFan(fanPoints_.data(), fanUvs_.data(), static_cast<int>(fanPoints_.size()), color);
}

void HudRenderer::DrawText(const UiText& text, Color color) {
    if (text.Text().empty()) return;
    const std::shared_ptr<const Font> font = text.font ? text.font : Font::Default();
    if (!font) return;
    const UiArea area = text.Rect()->LocalArea();
    TextStyle style = text.StyleFor(area.Size().x);
    style.color = color;
    style.yDown = false;
    LayoutText(text.Text(), *font, style, layout_, text.spriteSet.get());
    // The alignment point is a share of the rectangle: (0.5, 1) in a 200 x 100 area lies 100 right
    // of and 100 above the lower left corner.
    const Vector2 origin =
        area.min + Vector2{area.Size().x * text.AlignmentPoint().x, area.Size().y * text.AlignmentPoint().y};
    const Matrix4x4 toScreen = text.Object().LocalToWorld();
    Vector3 corners[4];
    Vector2 uvs[4];
    if (!layout_.glyphs.empty()) {
        UseTexture(font->Atlas().get());
        for (const TextGlyphQuad& q : layout_.glyphs) {
            ScreenQuad(toScreen, {origin + q.min, origin + q.max}, corners);
            uvs[0] = {q.uvMin.x, q.uvMax.y};
            uvs[1] = {q.uvMin.x, q.uvMin.y};
            uvs[2] = {q.uvMax.x, q.uvMin.y};
            uvs[3] = {q.uvMax.x, q.uvMax.y};
            drawer_->Quads().AddQuad(corners, uvs, q.color);
        }
    }
    if (!layout_.sprites.empty() && text.spriteSet) {
        UseTexture(text.spriteSet->GetTexture().get());
        for (const TextSpriteQuad& q : layout_.sprites) {
            const Sprite* sprite = text.spriteSet->Find(q.spriteId);
            if (!sprite) continue;
            ScreenQuad(toScreen, {origin + q.min, origin + q.max}, corners);
            uvs[0] = {sprite->uvMin.x, sprite->uvMax.y};
            uvs[1] = {sprite->uvMin.x, sprite->uvMin.y};
            uvs[2] = {sprite->uvMax.x, sprite->uvMin.y};
            uvs[3] = {sprite->uvMax.x, sprite->uvMax.y};
            drawer_->Quads().AddQuad(corners, uvs, Multiply(q.color, sprite->tint));
        }
    }
}

// What is queued was meant for the counts as they stand, so it has to be drawn before they change.
void HudRenderer::WriteMask(const SceneObject& object, int maskDepth, bool entering) {
    DrawBatches();
    const UiRect* rect = object.GetComponent<UiRect>();
    Vector3 corners[4];
    Vector2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    ScreenQuad(object.LocalToWorld(), rect->LocalArea(), corners);
    // The mask's own sprite cuts the rectangle to its shape: its clear pixels are dropped by the
    // shader and so never reach the stencil, which makes a disc a round window.
    const UiImage* image = object.GetComponent<UiImage>();
    const Sprite* sprite = image && image->HasSprite() ? image->spriteSet->Find(image->spriteId) : nullptr;
    const Texture* shape = sprite ? image->spriteSet->GetTexture().get() : nullptr;
    if (sprite) {
        uvs[0] = {sprite->uvMin.x, sprite->uvMax.y};
        uvs[1] = {sprite->uvMin.x, sprite->uvMin.y};
        uvs[2] = {sprite->uvMax.x, sprite->uvMin.y};
        uvs[3] = {sprite->uvMax.x, sprite->uvMax.y};
    }
    // Inside the mask the count of masks around a point goes up by one for the children, and back
    // down after them, so siblings further on see the stencil as it was.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Only pixels already inside all outer masks may change. A mask at depth 1 raises 1 to 2 and
    // leaves 0 alone; on the way out the same quad lowers 2 back to 1.
    glStencilFunc(GL_EQUAL, entering ? maskDepth : maskDepth + 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, entering ? GL_INCR : GL_DECR);
    batchTexture_ = nullptr;
    // Goes straight to the drawer once DrawBatches has handed on the queue, because a batch
    // records neither a colour mask nor a stencil operation.
    drawer_->Quads().AddQuad(corners, uvs, Color::White());
    drawer_->DrawQuads(drawer_->Quads(), material_, shape, false);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // The stencil function was set without UseStencil, so the remembered test no longer holds.
    stencilCompare_ = stencilReference_ = -1;
}

// Flushes under the old texture before noting the new one; the other way round, queued quads would
// be drawn with the wrong picture.
void HudRenderer::UseTexture(const Texture* texture) {
    if (texture == batchTexture_) return;
    Flush();
    batchTexture_ = texture;
}

// Compare and reference count together: the same comparison at another mask depth starts a new
// piece.
void HudRenderer::UseStencil(int compare, int reference) {
    if (compare == stencilCompare_ && reference == stencilReference_) return;
    Flush();
    stencilCompare_ = compare;
    stencilReference_ = reference;
}

void HudRenderer::Flush() { batches_.Take(drawer_->Quads(), batchTexture_, stencilCompare_, stencilReference_); }

void HudRenderer::DrawBatches() {
    Flush();
    batches_.DrawAll(*drawer_, material_);
}

}  // namespace mf
