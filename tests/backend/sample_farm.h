/*
 * Builds a small showcase scene entirely in code, with no asset files. BuildSampleFarm is the
 * entry point: it runs the Add helpers in turn, and they create objects in the caller's Scene and
 * leave what later steps need in SampleFarm. Voxel meshes reach the scene through AddModel, while
 * the HUD goes through AddHudRect and its image and text wrappers. The camera and the icon atlas
 * are the shared state that fixes the order of the calls. The pointers left in SampleFarm let a
 * caller change parts of the scene afterwards.
 */
#pragma once
// A small farm for looking at the renderer: tiles, blocky animals (one outlined as a merge
// candidate), a crate, a tree, the pipe with a bulge, a billboard coin, floating reward text as
// particles, a puff of particles and a HUD with counters, bars, a radial timer and a button.
// Shared by the backend tests and the render benchmark.
#include <memory>
#include <string>

#include "platform/bulge_modifier.h"
#include "platform/camera.h"
#include "platform/particle_system.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/sprite_atlas.h"
#include "platform/text_label.h"
#include "platform/ui_button.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_mask.h"
#include "platform/ui_system.h"
#include "platform/ui_text.h"
#include "platform/voxel_mesh.h"

namespace mf::test {

// Owns the UI system and shares the atlas; the raw pointers do not own what they point at and are
// usable only while the scene keeps those objects. Each stays null until its Add helper has run.
struct SampleFarm {
    std::unique_ptr<UiSystem> ui;
    std::shared_ptr<SpriteAtlas> icons;
    Camera* camera = nullptr;
    SceneObject* outlinedAnimal = nullptr;
    SceneObject* pipe = nullptr;
    UiImage* spawnBar = nullptr;
    UiImage* radialTimer = nullptr;
    UiText* coinText = nullptr;
};

// Boxes are given as centre and size. The legs span y 0 to 0.3, where the body starts (0.55 -
// 0.25), so the model stands on y = 0 and can be placed at ground height. The snout points towards
// -z.
inline std::shared_ptr<Mesh> SampleCowMesh() {
    const Color white = Color::Hex(0xFAFAF5), black = Color::Hex(0x2B2B2B), pink = Color::Hex(0xF4A6B7);
    VoxelMeshBuilder cow;
    cow.AddBox({0, 0.55f, 0}, {0.7f, 0.5f, 1.0f}, white);
    // The patch is sunk into the body but reaches x 0.36 and y 0.81 against the body's 0.35 and
    // 0.8, so its outer faces stand 0.01 proud instead of sharing a plane with the white ones.
    cow.AddBox({0.2f, 0.65f, 0.1f}, {0.32f, 0.32f, 0.4f}, black);
    cow.AddBox({0, 0.85f, -0.6f}, {0.5f, 0.45f, 0.4f}, white);
    cow.AddBox({0, 0.75f, -0.84f}, {0.34f, 0.2f, 0.1f}, pink);
    cow.AddBox({-0.2f, 1.1f, -0.6f}, {0.1f, 0.12f, 0.1f}, black);
    cow.AddBox({0.2f, 1.1f, -0.6f}, {0.1f, 0.12f, 0.1f}, black);
    for (const float x : {-0.22f, 0.22f})
        for (const float z : {-0.35f, 0.35f}) cow.AddBox({x, 0.15f, z}, {0.16f, 0.3f, 0.16f}, white);
    return cow.BuildShared("cow");
}

// Faces -z like the cow, so the same yaw turns both models the same way.
inline std::shared_ptr<Mesh> SampleChickMesh() {
    VoxelMeshBuilder chick;
    chick.AddBox({0, 0.35f, 0}, {0.5f, 0.45f, 0.55f}, Color::Hex(0xFFE066));
    chick.AddBox({0, 0.7f, -0.15f}, {0.36f, 0.32f, 0.32f}, Color::Hex(0xFFE066));
    chick.AddBox({0, 0.66f, -0.36f}, {0.14f, 0.1f, 0.12f}, Color::Hex(0xFF8C1A));
    chick.AddBox({0, 0.9f, -0.12f}, {0.1f, 0.1f, 0.18f}, Color::Hex(0xE63946));
    return chick.BuildShared("chick");
}

// Mesh and material are taken by value and moved into the renderer, so a caller can pass a shared
// material again and again. Callers keep the address of the returned object, which therefore has
// to stay put while more objects are created.
inline SceneObject& AddModel(Scene& scene, const char* name, std::shared_ptr<Mesh> mesh, MaterialRef material,
                             Vector3 position, float yaw = 0) {
    SceneObject& object = scene.CreateObject(name);
    object.SetPosition(position);
    object.SetLocalEulerAngles({0, yaw, 0});
    object.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return object;
}

// Lays all twelve tiles into one mesh, so the whole ground is a single object with a single
// renderer.
inline void AddGround(Scene& scene) {
    const auto toon = MakeToonMaterial("ground");
    VoxelMeshBuilder tiles;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column) {
            const bool light = (row + column) % 2 == 0;
            // The step of 2.1 against a tile width of 2.0 leaves gaps of 0.1. Columns fall at x
            // -2.1, 0 and 2.1, rows at z -3.15 to 3.15. Centre -0.2 with height 0.4 puts the top
            // at y = 0, where the props stand.
            const Vector3 centre{(column - 1) * 2.1f, -0.2f, (row - 1.5f) * 2.1f};
            tiles.AddBox(centre, {2.0f, 0.4f, 2.0f}, Color::Hex(light ? 0x8EE05A : 0x76CC48));
            // The soil's centre is at y -0.65 and it is 0.5 high, so its top is at -0.4, exactly
            // the underside of the grass block.
            tiles.AddBox(centre + Vector3{0, -0.45f, 0}, {2.0f, 0.5f, 2.0f}, Color::Hex(0xA8703C));
        }
    AddModel(scene, "tiles", tiles.BuildShared("tiles"), toon, {});
}

inline void AddProps(Scene& scene, SampleFarm& farm) {
    const auto toon = MakeToonMaterial("props");
    AddModel(scene, "cow", SampleCowMesh(), toon, {-2.1f, 0, -2.0f}, 200);
    AddModel(scene, "chick", SampleChickMesh(), toon, {2.2f, 0, -1.4f}, 160);
    AddModel(scene, "chick", SampleChickMesh(), toon, {1.5f, 0, 0.6f}, 30);
    // Gets a material of its own rather than the shared toon one, so the outline shows on this cow
    // alone.
    farm.outlinedAnimal =
        &AddModel(scene, "cow (candidate)", SampleCowMesh(),
                  MakeOutlineMaterial("candidate", Color::White(), Color::Hex(0xFFFFFF), 0.05f), {0.2f, 0, -0.6f}, 150);

    VoxelMeshBuilder crate;
    crate.AddCube({0, 0.4f, 0}, 0.8f, Color::Hex(0xC98A4B));
    // Both bands are 0.84 across on a 0.8 cube, so they stand out 0.02 on each side and stay
    // visible over the planks.
    crate.AddBox({0, 0.4f, 0}, {0.84f, 0.14f, 0.84f}, Color::Hex(0x8A5426));
    crate.AddBox({0, 0.4f, 0}, {0.14f, 0.84f, 0.84f}, Color::Hex(0x8A5426));
    AddModel(scene, "box", crate.BuildShared("crate"), toon, {-1.6f, 0, 0.9f}, 20);

    VoxelMeshBuilder tree;
    tree.AddBlockyCylinder({0, 0, 0}, 0.2f, 1.0f, Color::Hex(0x8B5A2B), 1);
    tree.AddBlockySphere({0, 1.5f, 0}, 0.75f, Color::Hex(0x3FBF5F), 5);
    AddModel(scene, "tree", tree.BuildShared("tree"), toon, {-2.1f, 0, 3.2f});
    // Builds from the same builder a second time, which relies on BuildShared leaving the added
    // shapes in place.
    AddModel(scene, "tree", tree.BuildShared("tree"), toon, {2.1f, 0, 3.0f});

    VoxelMeshBuilder pipe;
    pipe.AddBlockyTube({0, 0, 0}, 0.45f, 0.14f, 3.0f, Color::Hex(0x5DA9E9), 12);
    SceneObject& pipeObject = AddModel(scene, "pipe", pipe.BuildShared("pipe"), toon, {0.2f, 0, 4.2f});
    BulgeModifier& bulge = pipeObject.AddComponent<BulgeModifier>();
    bulge.amount = {0.45f, 0, 0.45f};
    bulge.offset = {0, -0.3f, 0};
    bulge.extent = 0.7f;
    farm.pipe = &pipeObject;
}

// Must run before AddWorldEffects and AddHud, which read the atlas. The text tags pick icons by
// number, sprite=0 for the coin and sprite=1 for the log, so keep those two first and in this
// order. Panel and dot are painted white so that each image's own colour tints them.
inline void AddIcons(SampleFarm& farm) {
    farm.icons = std::make_shared<SpriteAtlas>(256);
    farm.icons->Add("coin", 48, 48, sprite_paint::Coin());
    farm.icons->Add("log", 48, 48, sprite_paint::Log());
    farm.icons->Add("panel", 32, 32, sprite_paint::RoundedSquare(Color::White(), 0.3f));
    farm.icons->Add("dot", 32, 32, sprite_paint::Disc(Color::White()));
}

inline void AddWorldEffects(Scene& scene, SampleFarm& farm) {
    SceneObject& coin = scene.CreateObject("coin sprite");
    coin.SetPosition({-0.8f, 1.6f, 2.0f});
    SpriteRenderer& sprite = coin.AddComponent<SpriteRenderer>();
    sprite.atlas = farm.icons;
    sprite.spriteId = farm.icons->IdOf("coin");
    sprite.size = {0.7f, 0.7f};
    sprite.billboard = true;

    // The reward text rises off the candidate cow as a particle drawn with the text's mesh.
    SceneObject& text = scene.CreateObject("reward text");
    text.SetPosition({0.2f, 1.6f, -0.6f});
    // Copies the camera's rotation once, so the text faces the view as built but does not follow a
    // later camera move, unlike the billboard coin.
    text.SetRotation(farm.camera->Object().Rotation());
    TextLabel& label = text.AddComponent<TextLabel>();
    label.SetSpriteSet(farm.icons);
    label.SetFontSize(0.5f);
    label.SetText("+ <sprite=0> 12.50K");
    // Builds the text mesh now, because the particle renderer takes the label's mesh and material
    // below, before any frame has run.
    label.ForceMeshUpdate();
    ParticleSystem& rise = text.AddComponent<ParticleSystem>();
    // With no looping, a rate of zero and one burst of one at time 0, exactly one text particle
    // appears. It lives 1.25 s and stays opaque for the first 0.6 of that, 0.75 s, then fades out.
    rise.main.looping = false;
    rise.main.duration = 1;
    rise.main.startLifetime = 1.25f;
    rise.main.startSpeed = 1.2f;
    rise.main.maxParticles = 4;
    rise.emission.rateOverTime = 0;
    rise.emission.bursts.push_back(ParticleBurst(0, 1));
    rise.shape.rotation = {-90, 0, 0};
    rise.shape.angle = 0;
    rise.shape.radius = 0;
    rise.colorOverLifetime.enabled = true;
    rise.colorOverLifetime.gradient.AddAlphaKey(0, 1);
    rise.colorOverLifetime.gradient.AddAlphaKey(0.6f, 1);
    rise.colorOverLifetime.gradient.AddAlphaKey(1, 0);
    rise.renderer.renderMode = ParticleRenderMode::Mesh;
    rise.renderer.mesh = label.GetMesh();
    rise.renderer.material = label.GetMaterial();
    // Nothing here adds a MeshRenderer directly; it comes with the TextLabel, so this has to
    // follow adding the label.
    text.GetComponent<MeshRenderer>()->visible = false;  // seen only as the particle

    SceneObject& puff = scene.CreateObject("puff");
    puff.SetPosition({-1.6f, 0.5f, 0.9f});
    ParticleSystem& dust = puff.AddComponent<ParticleSystem>();
    dust.main.startLifetime = FloatRange(0.6f, 1.0f);
    dust.main.startSpeed = FloatRange(0.6f, 1.4f);
    dust.main.startSize = FloatRange(0.15f, 0.3f);
    dust.main.startColor = ColorRange(Color::Hex(0xFFFFFF, 0.9f), Color::Hex(0xFFF3C4, 0.9f));
    // At 30 particles a second living 1 s at most, about 30 are alive at once, well under this
    // cap.
    dust.main.maxParticles = 64;
    dust.main.simulationSpace = ParticleSimulationSpace::World;
    dust.emission.rateOverTime = 30;
    dust.shape.shapeType = ParticleShapeType::Hemisphere;
    dust.shape.radius = 0.3f;
    dust.shape.rotation = {-90, 0, 0};
    dust.sizeOverLifetime.enabled = true;
    dust.sizeOverLifetime.endMultiplier = 0.2f;
}

// Creates a child of parent and places it. With equal anchors, size is the rect's own size; with
// anchors {0, 0} and {1, 1} it is added to the parent's size, so zero fills the parent and a
// negative size insets it.
inline UiRect& AddHudRect(Scene& scene, const char* name, SceneObject& parent, Vector2 anchorMin, Vector2 anchorMax,
                          Vector2 pivot, Vector2 position, Vector2 size) {
    UiRect& rect = scene.CreateObject(name, &parent).AddComponent<UiRect>();
    rect.Place(anchorMin, anchorMax, pivot, position, size);
    return rect;
}

// The sprite is set only when both the atlas and a name are given; otherwise the image has just
// its colour, as the bar track and the stripes do.
inline UiImage& AddHudImage(Scene& scene, const char* name, SceneObject& parent, Vector2 anchorMin, Vector2 anchorMax,
                            Vector2 pivot, Vector2 position, Vector2 size, Color color,
                            const std::shared_ptr<SpriteAtlas>& icons = nullptr, const char* sprite = nullptr) {
    UiRect& rect = AddHudRect(scene, name, parent, anchorMin, anchorMax, pivot, position, size);
    UiImage& image = rect.Object().AddComponent<UiImage>();
    image.color = color;
    if (icons && sprite) image.SetSprite(icons, sprite);
    return image;
}

// The label stretches over its whole parent, so align works within the parent's area. The atlas is
// needed for sprite tags in the text.
inline UiText& AddHudText(Scene& scene, SceneObject& parent, std::string text, float fontSize,
                          const std::shared_ptr<SpriteAtlas>& icons, TextAlign align = TextAlign::Center) {
    UiRect& rect = AddHudRect(scene, "label", parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    UiText& label = rect.Object().AddComponent<UiText>(std::move(text));
    label.fontSize = fontSize;
    label.align = align;
    label.spriteSet = icons;
    return label;
}

inline void AddHud(Scene& scene, SampleFarm& farm) {
    farm.ui = std::make_unique<UiSystem>(scene);
    SceneObject& root = scene.CreateObject("hud");
    root.AddComponent<UiCanvas>();
    const Color panel = Color::Hex(0x2E3A59, 0.78f);
    const auto& icons = farm.icons;

    // Anchor and pivot share the top left corner, so {40, -40} moves the panel 40 in from the left
    // and 40 down. The wood panel mirrors this on the right.
    UiImage& coins =
        AddHudImage(scene, "coins", root, {0, 1}, {0, 1}, {0, 1}, {40, -40}, {420, 110}, panel, icons, "panel");
    farm.coinText = &AddHudText(scene, coins.Object(), "<sprite=0> 1.23K", 64, icons);
    UiImage& wood =
        AddHudImage(scene, "wood", root, {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {420, 110}, panel, icons, "panel");
    AddHudText(scene, wood.Object(), "<sprite=1> 45.6M", 64, icons);

    // The spawn bar: a track, its fill from the left, and the countdown on top.
    UiImage& track = AddHudImage(scene, "spawn track", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 230}, {620, 56},
                                 Color::Hex(0x1C2440, 0.8f));
    // The -12 insets the fill by 6 on each side: 608 by 44 inside the 620 by 56 track. At 0.62 it
    // covers about 377 of the width.
    farm.spawnBar = &AddHudImage(scene, "spawn fill", track.Object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-12, -12},
                                 Color::Hex(0x7BE36B));
    farm.spawnBar->fillMethod = UiFillMethod::Horizontal;
    farm.spawnBar->SetFillAmount(0.62f);
    // Parented to the track, not the fill, so the text stays centred on the whole bar whatever the
    // fill amount.
    AddHudText(scene, track.Object(), "Next box 3s", 40, icons);

    UiImage& button = AddHudImage(scene, "spawn button", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {360, 140},
                                  Color::Hex(0xFFB627), icons, "panel");
    button.Object().AddComponent<UiButton>();
    AddHudText(scene, button.Object(), "SPAWN", 60, icons);

    UiImage& timerBack = AddHudImage(scene, "timer back", root, {1, 0}, {1, 0}, {1, 0}, {-50, 60}, {140, 140},
                                     Color::Hex(0x1C2440, 0.8f), icons, "dot");
    farm.radialTimer = &AddHudImage(scene, "timer", timerBack.Object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-20, -20},
                                    Color::Hex(0xFF5E5B), icons, "dot");
    farm.radialTimer->fillMethod = UiFillMethod::Radial;
    farm.radialTimer->fillOrigin = UiFillOrigin::Top;
    farm.radialTimer->SetFillAmount(0.35f);

    // A window cut by a mask: only the middle of the striped strip shows.
    UiImage& window =
        AddHudImage(scene, "mask", root, {0, 0}, {0, 0}, {0, 0}, {50, 60}, {140, 140}, Color::Hex(0xFFFFFF, 0.25f));
    window.Object().AddComponent<UiMask>();
    // Stripe centres run from -150 to 150 in steps of 60, each 30 wide, while the window reaches
    // only from -70 to 70. Just the two at -30 and 30 fall inside, one of each colour; the next
    // ones start at 75 and are cut away.
    for (int i = 0; i < 6; ++i)
        AddHudImage(scene, "stripe", window.Object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                    {-150.0f + 60.0f * static_cast<float>(i), 0}, {30, 400}, Color::Hex(i % 2 ? 0xE63946 : 0x457B9D));
}

// Looks down at about 53 degrees: 12.5 up and 9.4 back from the point it aims at.
inline void AddCamera(Scene& scene, SampleFarm& farm) {
    SceneObject& eye = scene.CreateObject("camera");
    eye.SetPosition({0, 12.5f, -8.5f});
    eye.LookAt({0, 0, 0.9f});
    farm.camera = &eye.AddComponent<Camera>();
    farm.camera->fieldOfView = 45;
}

// Builds the farm and runs a few frames so labels, bulge and particles have something to show.
inline void BuildSampleFarm(Scene& scene, SampleFarm& farm, int warmUpFrames = 20) {
    // The camera comes first because AddWorldEffects reads its rotation, and the icons come before
    // the effects and the HUD, which both use the atlas.
    AddCamera(scene, farm);
    AddGround(scene);
    AddProps(scene, farm);
    AddIcons(farm);
    AddWorldEffects(scene, farm);
    AddHud(scene, farm);
    // The default 20 frames make a third of a second: the reward text has risen about 0.4 and is
    // still opaque, and the puff has emitted about ten particles. From 45 frames on the text
    // fades, and by 75 it is gone.
    for (int i = 0; i < warmUpFrames; ++i) scene.Frame(1.0f / 60);
}

}  // namespace mf::test
