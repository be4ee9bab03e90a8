// Renders small scenes in a hidden window and reads the pixels back. Set MF_BACKEND_SHOT_DIR to
// keep a PNG of each picture for a look by eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "backend/backend.h"
#include "backend/scene_renderer.h"
#include "backend/screenshot.h"
#include "backend_test_window.h"
#include "platform/camera.h"
#include "platform/particle_system.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/sprite_atlas.h"
#include "platform/text_label.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_mask.h"
#include "platform/voxel_mesh.h"
#include "sample_farm.h"

namespace mf {
namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
    int Brightness() const { return r + g + b; }
};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend_ = test::OpenTestWindow(180, 320);
        if (!backend_) GTEST_SKIP() << "no display and no offscreen GL here";
        scene_.Screen() = {180, 320, 160};
    }

    // Renders the scene once and keeps the picture; saved as `name`.png when asked for.
    const PixelImage& Shoot(const char* name) {
        backend_->Render(scene_);
        const Vector2 size = backend_->DrawableSize();
        picture_ = ReadBackBuffer(static_cast<int>(size.x), static_cast<int>(size.y));
        if (const char* folder = std::getenv("MF_BACKEND_SHOT_DIR"))
            WritePng(picture_, std::string(folder) + "/" + name + ".png", nullptr);
        backend_->Present();
        return picture_;
    }
    // x and y as fractions of the picture, y from the top.
    Rgb At(float fx, float fy) const {
        const int x = static_cast<int>(fx * static_cast<float>(picture_.width - 1));
        const int y = static_cast<int>(fy * static_cast<float>(picture_.height - 1));
        const uint8_t* p = &picture_.rgba[(static_cast<size_t>(y) * picture_.width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    Rgb Background() const {
        const Color c = backend_->Renderer().background;
        return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                static_cast<int>(c.b * 255 + 0.5f)};
    }
    static bool Near(Rgb a, Rgb b, int tolerance = 6) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }
    size_t PixelsUnlike(Rgb colour) const {
        size_t count = 0;
        for (size_t i = 0; i < picture_.rgba.size(); i += 4)
            if (!Near({picture_.rgba[i], picture_.rgba[i + 1], picture_.rgba[i + 2]}, colour)) ++count;
        return count;
    }

    // A camera straight above the origin, x to the right of the picture and +z to its top.
    Camera& AddTopDownCamera(float height = 10) {
        SceneObject& eye = scene_.CreateObject("camera");
        eye.SetPosition({0, height, 0});
        eye.LookAt({0, 0, 0}, Vector3::Forward());
        Camera& camera = eye.AddComponent<Camera>();
        camera.fieldOfView = 40;
        return camera;
    }

    std::unique_ptr<Backend> backend_;
    Scene scene_;
    PixelImage picture_;
};

TEST_F(RenderTest, SampleFarmIsColourfulAndNotOneFlatColour) {
    test::SampleFarm farm;
    test::BuildSampleFarm(scene_, farm);
    Shoot("sample_farm");
    std::set<std::tuple<int, int, int>> colours;
    for (size_t i = 0; i < picture_.rgba.size(); i += 4 * 7)
        colours.insert({picture_.rgba[i] / 8, picture_.rgba[i + 1] / 8, picture_.rgba[i + 2] / 8});
    EXPECT_GT(colours.size(), 40u);
    EXPECT_GT(PixelsUnlike(Background()), picture_.rgba.size() / 4 / 2) << "the farm fills most of the view";
    const FrameStats& stats = backend_->Renderer().LastFrame();
    EXPECT_GE(stats.meshRenderers, 8u);
    EXPECT_EQ(stats.sprites, 1u);
    EXPECT_GT(stats.particles, 1u);
}

TEST_F(RenderTest, ToonLightKeepsTopFacesBrightAndShadedSidesTintedNotBlack) {
    AddTopDownCamera();
    // Three slabs tilted so their visible faces meet the sun at different angles.
    const Vector3 tilts[] = {{0, 0, 0}, {0, 0, -60}, {0, 0, 80}};
    const float xs[] = {0, -2.4f, 2.4f};
    for (int i = 0; i < 3; ++i) {
        SceneObject& slab = test::AddModel(scene_, "slab", MakeBoxMesh({1.6f, 0.2f, 1.6f}, Color::White()),
                                           MakeToonMaterial("toon"), {xs[i], 0, 0});
        slab.SetLocalEulerAngles(tilts[i]);
    }
    Shoot("toon_bands");
    const Rgb flat = At(0.5f, 0.5f);
    const Rgb right = At(0.5f + 0.26f, 0.5f);
    const Rgb left = At(0.5f - 0.26f, 0.5f);
    EXPECT_GT(flat.Brightness(), 600) << "a face turned to the sun shows its colour nearly as given";
    // Every slab is white; their faces must differ in brightness (bands), and shade keeps a tint.
    const int darkest = std::min({flat.Brightness(), right.Brightness(), left.Brightness()});
    const int brightest = std::max({flat.Brightness(), right.Brightness(), left.Brightness()});
    EXPECT_GT(brightest - darkest, 80);
    EXPECT_GT(darkest, 200) << "shadow is a colour, not black";
}

TEST_F(RenderTest, OutlineLookDrawsARimBeyondTheSilhouette) {
    AddTopDownCamera();
    SceneObject& cube =
        test::AddModel(scene_, "cube", MakeCubeMesh(2, Color::Hex(0x3366CC)), MakeToonMaterial("toon"), {});
    Shoot("outline_off");
    const size_t plain = PixelsUnlike(Background());

    MeshRenderer& renderer = *cube.GetComponent<MeshRenderer>();
    renderer.SetSharedMaterial(MakeOutlineMaterial("outline", Color::Hex(0x3366CC), Color::Hex(0xFF2222), 0.2f));
    Shoot("outline_on");
    const size_t outlined = PixelsUnlike(Background());
    EXPECT_GT(outlined, plain + plain / 10) << "the rim widens what is covered";
    // Somewhere around the cube the rim colour shows.
    size_t red = 0;
    for (size_t i = 0; i < picture_.rgba.size(); i += 4)
        if (picture_.rgba[i] > 200 && picture_.rgba[i + 1] < 80 && picture_.rgba[i + 2] < 80) ++red;
    EXPECT_GT(red, 100u);
}

TEST_F(RenderTest, ChangedMeshesAndMovedObjectsShowInTheNextFrame) {
    AddTopDownCamera();
    auto mesh = MakeCubeMesh(2, Color::Hex(0xFF0000));
    SceneObject& cube = test::AddModel(scene_, "cube", mesh, MakeToonMaterial("toon"), {});
    Shoot("mesh_before");
    EXPECT_GT(At(0.5f, 0.5f).r, 150);

    mesh->SetAllColors(Color::Hex(0x00FF00));  // a deformer or recolour rewrites the mesh in place
    Shoot("mesh_recoloured");
    EXPECT_GT(At(0.5f, 0.5f).g, 150);
    EXPECT_LT(At(0.5f, 0.5f).r, 60);

    cube.SetLocalScale({0.1f, 0.1f, 0.1f});  // a squash shows without anything else to do
    Shoot("mesh_squashed");
    EXPECT_TRUE(Near(At(0.5f, 0.3f), Background()));
}

// Models alike that stand still are drawn together; one that moves shows where it went at once,
// and nothing is left where it stood.
TEST_F(RenderTest, StillModelsShareADrawAndAMovedOneShowsWhereItWent) {
    AddTopDownCamera();
    const auto mesh = MakeCubeMesh(1.2f, Color::White());
    SceneObject& left = test::AddModel(scene_, "left", mesh, MakeToonMaterial("red", Color::Hex(0xFF0000)), {-1, 0, 0});
    test::AddModel(scene_, "right", mesh, MakeToonMaterial("red too", Color::Hex(0xFF0000)), {1, 0, 0});
    auto red = [](Rgb c) { return c.r > 150 && c.g < 80 && c.b < 80; };
    Shoot("still_first");
    const size_t drawsWhenNew = backend_->Renderer().LastFrame().drawCalls;
    for (int i = 0; i < 40; ++i) Shoot("still_settled");
    EXPECT_LT(backend_->Renderer().LastFrame().drawCalls, drawsWhenNew) << "the two still cubes share a draw";
    // x = -1 and 1 fall at about a quarter and three quarters of the picture's width.
    const float leftX = 0.26f, rightX = 0.74f;
    EXPECT_TRUE(red(At(leftX, 0.5f)));
    EXPECT_TRUE(red(At(rightX, 0.5f)));

    left.SetPosition({0, 0, 2});  // up the picture, out of its old place
    Shoot("still_moved");
    EXPECT_TRUE(Near(At(leftX, 0.5f), Background())) << "nothing left where it stood";
    EXPECT_TRUE(red(At(0.5f, 0.22f))) << "drawn where it went";
    EXPECT_TRUE(red(At(rightX, 0.5f))) << "the other still drawn";
}

TEST_F(RenderTest, HiddenAndInactiveRenderersAreNotDrawn) {
    AddTopDownCamera();
    SceneObject& cube =
        test::AddModel(scene_, "cube", MakeCubeMesh(2, Color::Hex(0xFF0000)), MakeToonMaterial("toon"), {});
    struct Case {
        const char* name;
        bool visible, enabled, active, drawn;
    };
    const Case cases[] = {
        {"shown", true, true, true, true},
        {"not visible", false, true, true, false},
        {"renderer disabled", true, false, true, false},
        {"object inactive", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshRenderer& renderer = *cube.GetComponent<MeshRenderer>();
        renderer.visible = c.visible;
        renderer.SetEnabled(c.enabled);
        cube.SetActive(c.active);
        Shoot("visibility");
        EXPECT_EQ(!Near(At(0.5f, 0.5f), Background()), c.drawn);
    }
}

// The floating reward text: a particle drawn with the text's mesh rises and fades over its life.
TEST_F(RenderTest, RewardTextParticleRisesAndFades) {
    SceneObject& eye = scene_.CreateObject("camera");
    eye.SetPosition({0, 0, -8});  // looking along +z at the text's face
    eye.AddComponent<Camera>().fieldOfView = 40;

    test::SampleFarm farm;
    test::AddIcons(farm);
    SceneObject& text = scene_.CreateObject("reward");
    TextLabel& label = text.AddComponent<TextLabel>();
    label.SetFontSize(0.8f);
    label.SetColor(Color::Hex(0xFFFFFF));
    label.SetText("+ 5.00K");
    label.ForceMeshUpdate();
    text.GetComponent<MeshRenderer>()->visible = false;
    ParticleSystem& rise = text.AddComponent<ParticleSystem>();
    rise.main.looping = false;
    rise.main.startLifetime = 1;
    rise.main.startSpeed = 2;
    rise.emission.rateOverTime = 0;
    rise.emission.bursts.push_back(ParticleBurst(0, 1));
    rise.shape.shapeType = ParticleShapeType::Mesh;  // no mesh: starts at the origin, flies forward
    rise.shape.rotation = {-90, 0, 0};               // forward turned upwards
    rise.colorOverLifetime.enabled = true;
    rise.colorOverLifetime.gradient.AddAlphaKey(0, 1);
    rise.colorOverLifetime.gradient.AddAlphaKey(1, 0);
    rise.renderer.renderMode = ParticleRenderMode::Mesh;
    rise.renderer.mesh = label.GetMesh();
    rise.renderer.material = label.GetMaterial();

    // Rows (from the top) and brightness of the pixels the text lightens.
    auto measure = [&](float& meanRow, int& brightest) {
        double rowSum = 0;
        size_t count = 0;
        brightest = 0;
        const Rgb sky = Background();
        for (int y = 0; y < picture_.height; ++y)
            for (int x = 0; x < picture_.width; ++x) {
                const uint8_t* p = &picture_.rgba[(static_cast<size_t>(y) * picture_.width + x) * 4];
                const int lift = (p[0] + p[1] + p[2]) - sky.Brightness();
                if (lift > 30) {
                    rowSum += y;
                    ++count;
                }
                brightest = std::max(brightest, lift);
            }
        meanRow = count ? static_cast<float>(rowSum / static_cast<double>(count)) : -1;
    };
    scene_.Frame(1.0f / 60);
    Shoot("reward_text_start");
    ASSERT_EQ(rise.ParticleCount(), 1);
    float startRow = 0, laterRow = 0;
    int startLift = 0, laterLift = 0;
    measure(startRow, startLift);
    for (int i = 0; i < 42; ++i) scene_.Frame(1.0f / 60);
    Shoot("reward_text_later");
    measure(laterRow, laterLift);
    ASSERT_GT(startRow, 0) << "the text is seen at first";
    ASSERT_GT(laterRow, 0) << "and still seen, fainter, later";
    EXPECT_LT(laterRow, startRow - 10) << "it rose";
    EXPECT_LT(laterLift, startLift * 3 / 4) << "it faded";
    for (int i = 0; i < 30; ++i) scene_.Frame(1.0f / 60);
    Shoot("reward_text_gone");
    EXPECT_EQ(PixelsUnlike(Background()), 0u) << "gone when its life ends";
}

// The HUD: a canvas over the whole 180 x 320 window (reference 1080 x 1920, so 1 unit = 1/6 px).
class HudRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (!backend_) return;
        canvas_ = &scene_.CreateObject("hud");
        canvas_->AddComponent<UiCanvas>();
    }
    UiImage& AddImage(SceneObject& parent, Vector2 position, Vector2 size, Color color) {
        return test::AddHudImage(scene_, "image", parent, {0, 0}, {0, 0}, {0, 0}, position, size, color);
    }
    SceneObject* canvas_ = nullptr;
};

TEST_F(HudRenderTest, LinearFillsShowOnlyTheirFilledPart) {
    struct Case {
        const char* name;
        UiFillMethod method;
        UiFillOrigin origin;
        Vector2 shownPoint, hiddenPoint;  // fractions of the image, from its bottom-left
    };
    const Case cases[] = {
        {"from the left", UiFillMethod::Horizontal, UiFillOrigin::Left, {0.2f, 0.5f}, {0.8f, 0.5f}},
        {"from the right", UiFillMethod::Horizontal, UiFillOrigin::Right, {0.8f, 0.5f}, {0.2f, 0.5f}},
        {"from the bottom", UiFillMethod::Vertical, UiFillOrigin::Bottom, {0.5f, 0.2f}, {0.5f, 0.8f}},
        {"from the top", UiFillMethod::Vertical, UiFillOrigin::Top, {0.5f, 0.8f}, {0.5f, 0.2f}},
    };
    // The image covers the middle of the screen: x 0.25..0.75, y 0.25..0.75.
    UiImage& bar = AddImage(*canvas_, {270, 480}, {540, 960}, Color::Hex(0x00C000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar.fillMethod = c.method;
        bar.fillOrigin = c.origin;
        bar.SetFillAmount(0.5f);
        Shoot("hud_fill");
        auto screenAt = [&](Vector2 f) { return At(0.25f + 0.5f * f.x, 0.75f - 0.5f * f.y); };
        EXPECT_TRUE(Near(screenAt(c.shownPoint), {0, 192, 0})) << "filled part";
        EXPECT_TRUE(Near(screenAt(c.hiddenPoint), Background())) << "unfilled part";
    }
    bar.SetFillAmount(0);
    Shoot("hud_fill_empty");
    EXPECT_EQ(PixelsUnlike(Background()), 0u);
}

// Drawn in this order: a plain square on the left, a red sprite in the middle, a plain square on
// the right, a second red sprite above, and a blue plain bar across the first sprite's lower part.
// Shapes that overlap nothing share a draw with their own kind; the bar stays on top of the sprite.
TEST_F(HudRenderTest, ShapesShareDrawsWhereTheyDoNotOverlapAndKeepTheirOrderWhereTheyDo) {
    auto shapes = std::make_shared<SpriteAtlas>(64);
    shapes->Add("block", 16, 16, sprite_paint::Block(Color::Hex(0xFF0000), Color::Hex(0xFF0000)));
    const Color green = Color::Hex(0x00C000);
    AddImage(*canvas_, {60, 860}, {200, 200}, green);
    AddImage(*canvas_, {440, 760}, {200, 400}, Color::White()).SetSprite(shapes, "block");
    AddImage(*canvas_, {820, 860}, {200, 200}, green);
    AddImage(*canvas_, {440, 1400}, {200, 200}, Color::White()).SetSprite(shapes, "block");
    AddImage(*canvas_, {400, 700}, {280, 260}, Color::Hex(0x0000FF));
    Shoot("hud_batches");
    EXPECT_EQ(backend_->Renderer().LastFrame().drawCalls, 3u) << "plain squares, sprites, then the bar over a sprite";
    EXPECT_TRUE(Near(At(160.0f / 1080, 0.5f), {0, 192, 0})) << "left square";
    EXPECT_TRUE(Near(At(920.0f / 1080, 0.5f), {0, 192, 0})) << "right square";
    EXPECT_GT(At(0.5f, 1 - 1060.0f / 1920).r, 200) << "the sprite above the bar";
    EXPECT_GT(At(0.5f, 1 - 1500.0f / 1920).r, 200) << "the second sprite";
    const Rgb bar = At(0.5f, 1 - 860.0f / 1920);
    EXPECT_GT(bar.b, 200) << "the bar drawn after the sprite covers it";
    EXPECT_LT(bar.r, 60);
}

// A frame that looks like the last one sends nothing to the GPU again; a change of colour alone,
// with every size the same, is still seen.
TEST_F(HudRenderTest, AnUnchangedFrameUploadsNothingAndAChangedOneShows) {
    test::SampleFarm farm;
    test::BuildSampleFarm(scene_, farm);
    UiImage& square = AddImage(*canvas_, {440, 860}, {200, 200}, Color::Hex(0xFF0000));
    Shoot("hud_unchanged_first");
    Shoot("hud_unchanged_again");
    EXPECT_EQ(backend_->Renderer().LastFrame().bytesUploaded, 0u);
    EXPECT_GT(At(0.5f, 0.5f).r, 200);

    square.color = Color::Hex(0x0000FF);
    Shoot("hud_unchanged_recoloured");
    EXPECT_GT(backend_->Renderer().LastFrame().bytesUploaded, 0u);
    const Rgb recoloured = At(0.5f, 0.5f);
    EXPECT_GT(recoloured.b, 200);
    EXPECT_LT(recoloured.r, 60);
}

TEST_F(HudRenderTest, RadialFillSweepsFromItsOriginInItsDirection) {
    UiImage& timer = AddImage(*canvas_, {270, 480}, {540, 960}, Color::Hex(0xFF0000));
    timer.fillMethod = UiFillMethod::Radial;
    timer.fillOrigin = UiFillOrigin::Top;
    timer.fillClockwise = true;
    timer.SetFillAmount(0.25f);  // a quarter from twelve o'clock, clockwise: the top-right quarter
    Shoot("hud_radial");
    auto imageAt = [&](float fx, float fy) { return At(0.25f + 0.5f * fx, 0.75f - 0.5f * fy); };
    EXPECT_GT(imageAt(0.75f, 0.75f).r, 200);
    EXPECT_TRUE(Near(imageAt(0.25f, 0.75f), Background()));
    EXPECT_TRUE(Near(imageAt(0.75f, 0.25f), Background()));
    // The far corner of the swept quarter is filled right up to it: the edge follows the square.
    EXPECT_GT(imageAt(0.97f, 0.97f).r, 200);

    timer.fillClockwise = false;
    Shoot("hud_radial_ccw");
    EXPECT_GT(imageAt(0.25f, 0.75f).r, 200);
    EXPECT_TRUE(Near(imageAt(0.75f, 0.75f), Background()));
}

TEST_F(HudRenderTest, MasksClipTheirChildrenAndCutoutsDrawOnlyOutside) {
    // A mask over the middle third of the screen's width; a wide child inside it, and a cut-out
    // child that dims everything except the mask's window.
    UiImage& window = AddImage(*canvas_, {360, 0}, {360, 1920}, Color::Clear());
    window.Object().AddComponent<UiMask>().showGraphic = false;
    UiImage& stripe = test::AddHudImage(scene_, "inside", window.Object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                        {0, 480}, {1080, 200}, Color::Hex(0x0000FF));
    UiImage& dimming = test::AddHudImage(scene_, "dimming", window.Object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                         {0, -480}, {1080, 200}, Color::Hex(0x000000));
    dimming.stencilOverride = StencilCompare::NotEqual;
    (void)stripe;
    Shoot("hud_mask");
    const float stripeY = 0.5f - 480.0f / 1920, dimY = 0.5f + 480.0f / 1920;
    EXPECT_GT(At(0.5f, stripeY).b, 200) << "inside the mask";
    EXPECT_TRUE(Near(At(0.1f, stripeY), Background())) << "clipped left of the mask";
    EXPECT_TRUE(Near(At(0.9f, stripeY), Background())) << "clipped right of the mask";
    EXPECT_TRUE(Near(At(0.5f, dimY), Background())) << "the cut-out leaves the window clear";
    EXPECT_LT(At(0.1f, dimY).Brightness(), 30) << "and dims outside it";

    // Siblings after the mask are not clipped by it.
    AddImage(*canvas_, {0, 1800}, {1080, 60}, Color::Hex(0xFFFF00));
    Shoot("hud_mask_sibling");
    EXPECT_GT(At(0.05f, 1.0f - 1830.0f / 1920).r, 200);
}

TEST_F(HudRenderTest, AMaskWithASpriteCutsItsShapeForARoundWindow) {
    // A disc-shaped mask in the middle of the screen, half its width across, and a cut-out that dims
    // everything but the window.
    auto shapes = std::make_shared<SpriteAtlas>(128);
    shapes->Add("disc", 64, 64, sprite_paint::Disc(Color::White()));
    UiImage& window = AddImage(*canvas_, {270, 690}, {540, 540}, Color::White());
    window.SetSprite(shapes, "disc");
    window.Object().AddComponent<UiMask>().showGraphic = false;
    UiImage& dimming = test::AddHudImage(scene_, "dimming", window.Object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                         {}, {4000, 4000}, Color::Hex(0x000000));
    dimming.stencilOverride = StencilCompare::NotEqual;
    Shoot("hud_round_mask");
    // The window spans x 0.25..0.75 and y (from the top) 0.5 - 0.14 .. 0.5 + 0.14 of the screen.
    EXPECT_TRUE(Near(At(0.5f, 0.5f), Background())) << "clear in the middle of the disc";
    EXPECT_TRUE(Near(At(0.3f, 0.5f), Background())) << "and near its edge";
    EXPECT_LT(At(0.27f, 0.38f).Brightness(), 30) << "dimmed in the square's corner, outside the disc";
    EXPECT_LT(At(0.1f, 0.1f).Brightness(), 30) << "and everywhere else";
}

// A rounded panel drawn in nine pieces has corners of one size however large the panel is, where a
// stretched sprite would turn each into a wide, soft ellipse.
TEST_F(HudRenderTest, SlicedPanelsKeepTheirCornerRadiusAtEverySize) {
    auto shapes = std::make_shared<SpriteAtlas>(128);
    const int panel = shapes->Add("panel", 96, 96, sprite_paint::RoundedSquare(Color::White(), 40.0f / 96));
    shapes->SetSliceBorder(panel, 44);
    struct Case {
        const char* name;
        Vector2 position, size;  // canvas units from the bottom-left; 6 units to a pixel
    };
    const Case cases[] = {{"small", {60, 1200}, {700, 600}}, {"large", {40, 60}, {1000, 1100}}};
    for (const Case& c : cases) {
        UiImage& image = AddImage(*canvas_, c.position, c.size, Color::Hex(0x00C000));
        image.SetSprite(shapes, panel);
        image.sliced = true;
        image.slicePixelSize = 6;  // the sprite's 40 px radius becomes 240 units, 40 screen pixels
    }
    Shoot("hud_sliced_panels");
    auto green = [&](int x, int y) {
        const uint8_t* p = &picture_.rgba[(static_cast<size_t>(y) * picture_.width + x) * 4];
        return p[1] > 96 && p[0] < 60;
    };
    // From a corner of the panel's box inwards along the diagonal to its first half-covered pixel:
    // for a round corner of radius r that is r (1 - 1/sqrt 2) on each axis.
    auto diagonalInset = [&](int x, int y, int stepX, int stepY) {
        for (int k = 0; k < 80; ++k)
            if (green(x + k * stepX, y + k * stepY)) return k;
        return -1;
    };
    const float expected = 40 * (1 - 0.7071f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int left = static_cast<int>(std::ceil(c.position.x / 6));
        const int right = static_cast<int>((c.position.x + c.size.x) / 6) - 1;
        const int top = 320 - static_cast<int>((c.position.y + c.size.y) / 6);
        const int bottom = 319 - static_cast<int>(std::ceil(c.position.y / 6));
        EXPECT_NEAR(diagonalInset(left, top, 1, 1), expected, 1.6f) << "top left";
        EXPECT_NEAR(diagonalInset(right, top, -1, 1), expected, 1.6f) << "top right";
        EXPECT_NEAR(diagonalInset(left, bottom, 1, -1), expected, 1.6f) << "bottom left";
        EXPECT_NEAR(diagonalInset(right, bottom, -1, -1), expected, 1.6f) << "bottom right";
        // Between the corners the edge runs straight to the box, and the middle is filled.
        EXPECT_TRUE(green(left, (top + bottom) / 2)) << "left edge";
        EXPECT_TRUE(green((left + right) / 2, top)) << "top edge";
        EXPECT_TRUE(green((left + right) / 2, (top + bottom) / 2)) << "middle";
    }
}

TEST_F(HudRenderTest, TextAndInlineSpritesDrawOverTheWorld) {
    AddTopDownCamera();
    test::AddModel(scene_, "ground", MakeBoxMesh({40, 0.2f, 40}, Color::Hex(0x228822)),
                   MakeUnlitMaterial("flat", Color::White()), {});
    test::SampleFarm farm;
    test::AddIcons(farm);
    UiImage& panel = AddImage(*canvas_, {90, 1500}, {900, 300}, Color::Hex(0x000000, 0.5f));
    UiText& label = test::AddHudText(scene_, panel.Object(), "<sprite=0> 88", 200, farm.icons);
    Shoot("hud_text");
    // Somewhere in the panel there are white glyph pixels and the coin's yellow.
    size_t white = 0, yellow = 0;
    for (size_t i = 0; i < picture_.rgba.size(); i += 4) {
        const uint8_t r = picture_.rgba[i], g = picture_.rgba[i + 1], b = picture_.rgba[i + 2];
        if (r > 220 && g > 220 && b > 220) ++white;
        if (r > 200 && g > 150 && b < 90) ++yellow;
    }
    EXPECT_GT(white, 50u);
    EXPECT_GT(yellow, 30u);

    label.SetText("");
    Shoot("hud_text_empty");
    size_t whiteAfter = 0;
    for (size_t i = 0; i < picture_.rgba.size(); i += 4)
        if (picture_.rgba[i] > 220 && picture_.rgba[i + 1] > 220 && picture_.rgba[i + 2] > 220) ++whiteAfter;
    EXPECT_LT(whiteAfter, white / 10);
}

}  // namespace
}  // namespace mf
