/*
 * Builds the farm's screen interface as a tree of objects under one canvas and connects it to the
 * InGameUiManager on that canvas. BuildFarmHud creates the canvas inactive, passes it through the
 * builders for the counters, the spawn button, the shop and the new-animal panel, and switches it
 * on at the end. Each builder stores handles in the manager for the parts it works with. Controls
 * that the caller must reach itself come back as pointers in FarmHud; they point into the scene
 * and own nothing.
 */
#include "farm/farm_hud.h"

#include <string>

#include "farm/farm_icons.h"
#include "farm/farm_shop.h"
#include "platform/scene.h"
#include "platform/ui_button.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_mask.h"
#include "platform/ui_rect.h"
#include "platform/ui_text.h"
#include "presentation/in_game_ui_manager.h"

namespace mf {
namespace {

using farm_icons::FarmIcons;

constexpr Color kPanel = Color::Hex(0x2E3A59, 0.78f);
constexpr Color kInk = Color::Hex(0xFFFFFF);

// The anchors are fractions of the parent, from 0,0 at the bottom left to 1,1 at the top right.
// Where both anchors are equal, size is the real size; where they span the parent, it is added to
// the parent's size, so a negative value shrinks the rect.
struct Placement {
    Vector2 anchorMin, anchorMax, pivot, position, size;
};

// The anchor serves as the pivot too, so position is the gap between matching corners: {1, 1} with
// {-36, -48} puts the top right corner 36 left of and 48 below the parent's.
constexpr Placement Corner(Vector2 anchor, Vector2 position, Vector2 size) {
    return {anchor, anchor, anchor, position, size};
}
constexpr Placement Centred(Vector2 position, Vector2 size) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
}
// The inset is taken off both sides, hence the factor of two: an inset of 26 in a 420 wide parent
// leaves 368, centred.
constexpr Placement Fill(Vector2 inset = {}) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, inset * -2.0f}; }

UiRect& AddRect(Scene& scene, const char* name, SceneObject& parent, const Placement& at, bool active = true) {
    SceneObject& object = scene.CreateObject(name, &parent, active);
    UiRect& rect = object.AddComponent<UiRect>();
    rect.Place(at.anchorMin, at.anchorMax, at.pivot, at.position, at.size);
    return rect;
}

UiImage& AddImage(Scene& scene, const char* name, SceneObject& parent, const Placement& at, Color color,
                  const std::shared_ptr<SpriteAtlas>& set = nullptr, const char* sprite = nullptr) {
    UiImage& image = AddRect(scene, name, parent, at).Object().AddComponent<UiImage>();
    image.color = color;
    // A sprite needs both its set and its name; without them the image has only its colour, like
    // the dim and the banner of the new-animal panel.
    if (set && sprite) image.SetSprite(set, sprite);
    image.sliced = true;  // panels keep their round corners at any size; other sprites draw whole
    return image;
}

UiText& AddText(Scene& scene, const char* name, SceneObject& parent, const Placement& at, std::string text,
                float fontSize, TextAlign align = TextAlign::Center,
                const std::shared_ptr<SpriteAtlas>& set = nullptr) {
    UiText& label = AddRect(scene, name, parent, at).Object().AddComponent<UiText>(std::move(text));
    label.fontSize = fontSize;
    label.align = align;
    label.color = kInk;
    // Tags such as <sprite=0> in the coin counter draw from this set; a label that shows plain
    // text can leave it null.
    label.spriteSet = set;
    // A number that outgrows its rect stays on one line instead of breaking inside the panel.
    label.wordWrap = false;
    return label;
}

void BuildCounters(Scene& scene, SceneObject& canvas, const FarmIcons& icons, InGameUiManager& hud) {
    UiImage& coins = AddImage(scene, "Coins", canvas, Corner({0, 1}, {36, -48}, {420, 116}), kPanel, icons.coinSet,
                              farm_icons::kPanel);
    coins.raycastTarget = false;
    // This handle is the whole coin panel, while coinIconRectTransform below is only the small
    // target inside it. For wood, both handles are the log image.
    hud.coinIcon = Handle<UiRect>(coins.Rect());
    // Where the coin sits in the counter's text: flying coins end here.
    hud.coinIconRectTransform =
        Handle<UiRect>(&AddRect(scene, "Coin Target", coins.Object(), Corner({0, 0.5f}, {66, 0}, {80, 80})));
    hud.coinText = Handle<UiText>(
        &AddText(scene, "Coin Text", coins.Object(), Fill({26, 0}), "<sprite=0>0", 66, TextAlign::Left, icons.coinSet));

    UiImage& wood = AddImage(scene, "Wood", canvas, Corner({1, 1}, {-36, -48}, {420, 116}), kPanel, icons.coinSet,
                             farm_icons::kPanel);
    wood.raycastTarget = false;
    UiImage& log = AddImage(scene, "Wood Icon", wood.Object(), Corner({0, 0.5f}, {22, 0}, {92, 92}), Color::White(),
                            icons.woodSet, farm_icons::kLog);
    log.raycastTarget = false;
    hud.woodIcon = Handle<UiRect>(log.Rect());
    hud.woodIconRectTransform = Handle<UiRect>(log.Rect());
    // Shifted and shrunk to clear the log: in the 420 wide panel the text runs from 138 to 406,
    // and the log ends at 114.
    hud.woodTest =
        Handle<UiText>(&AddText(scene, "Wood Text", wood.Object(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {62, 0}, {-152, 0}},
                                "1K", 66, TextAlign::Left));

    UiImage& animals = AddImage(scene, "Animals", canvas, Corner({0, 1}, {36, -180}, {340, 96}), kPanel, icons.coinSet,
                                farm_icons::kPanel);
    animals.raycastTarget = false;
    AddImage(scene, "Animal Icon", animals.Object(), Corner({0, 0.5f}, {12, 0}, {80, 80}), Color::White(),
             icons.animalSet, "Chick")
        .raycastTarget = false;
    // The same layout in a 340 wide panel: the text runs from 112 to 336, and the icon ends at 92.
    hud.animalCountText =
        Handle<UiText>(&AddText(scene, "Animal Count", animals.Object(),
                                {{0, 0}, {1, 1}, {0.5f, 0.5f}, {54, 0}, {-116, 0}}, "0 / 0", 52, TextAlign::Left));
    // Kept for a tile counter; nothing writes it yet, so it shows nothing.
    hud.tileCountText = Handle<UiText>(
        &AddText(scene, "Tile Count", canvas, Corner({1, 1}, {-36, -180}, {300, 96}), "", 52, TextAlign::Right));
}

// The spawn button rests 430 units above its anchor: the HUD slides it down by that much to hide
// it (when the shredder shows), and a hidden button ends at its anchor, just below the screen's
// edge. Resting 280 units up leaves room below it for the tutorial's hand, which points up at it.
void BuildSpawnButton(Scene& scene, SceneObject& canvas, const FarmIcons& icons, InGameUiManager& hud, FarmHud& out) {
    // The anchor lies 150 below the screen's bottom edge. The button is 290 high, so once slid
    // down onto the anchor its top is at -150 + 145 = -5, just out of sight; a larger button needs
    // a lower anchor.
    UiRect& anchor = AddRect(scene, "Spawn Anchor", canvas, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, -150}, {10, 10}});
    UiImage& base = AddImage(scene, "Spawn Button", anchor.Object(), Centred({0, 430}, {290, 290}),
                             Color::Hex(0xB8560A), icons.coinSet, farm_icons::kDisc);
    out.spawnButton = &base.Object().AddComponent<UiButton>();
    hud.spawnButtonRoot = Handle<SceneObject>(&base.Object());

    UiImage& track = AddImage(scene, "Spawn Track", base.Object(), Centred({}, {258, 258}), Color::Hex(0xE07A12),
                              icons.coinSet, farm_icons::kDisc);
    // The fill is as large as the track, and the smaller face created after it covers the middle.
    // What stays visible is a ring (258 - 206) / 2 = 26 units wide, which fills clockwise from the
    // top.
    UiImage& fill = AddImage(scene, "Spawn Fill", base.Object(), Centred({}, {258, 258}), Color::Hex(0xFFE14D),
                             icons.coinSet, farm_icons::kDisc);
    fill.fillMethod = UiFillMethod::Radial;
    fill.fillOrigin = UiFillOrigin::Top;
    fill.fillClockwise = true;
    fill.SetFillAmount(0);
    hud.spawnImageFill = Handle<UiImage>(&fill);
    UiImage& face = AddImage(scene, "Spawn Face", base.Object(), Centred({}, {206, 206}), Color::Hex(0xFFA62B),
                             icons.coinSet, farm_icons::kDisc);
    UiImage& box = AddImage(scene, "Spawn Box", base.Object(), Centred({0, 22}, {126, 126}), Color::White(),
                            icons.coinSet, farm_icons::kBox);
    // The layers are only decoration: the base disc, which carries the button, is the one image
    // here that takes the tap.
    for (UiImage* image : {&track, &fill, &face, &box}) image->raycastTarget = false;
    hud.spawnButtonText =
        Handle<UiText>(&AddText(scene, "Spawn Countdown", base.Object(), Centred({0, -62}, {220, 70}), "", 56));
}

void BuildShowcasePanel(Scene& scene, SceneObject& canvas, SceneObject& showcase, InGameUiManager& hud, FarmHud& out) {
    hud.animalContainer = Handle<SceneObject>(&showcase);
    // The panel covers the screen to take the closing tap, but draws only its banner and texts:
    // the turntable in front of the camera shows through its middle.
    UiImage& root = AddImage(scene, "New Animal", canvas, Fill(), Color::Hex(0x000000, 0.0f));
    out.closeShowcase = &root.Object().AddComponent<UiButton>();
    hud.newAnimalRoot = Handle<UiRect>(root.Rect());
    // The farm dims around a window in the middle, where the new animal turns on its plate.
    UiRect& window = AddRect(scene, "Spotlight", root.Object(), Centred({0, 0}, {800, 800}));
    // The mask marks the window's area without drawing it, for the dim below to test against.
    window.Object().AddComponent<UiMask>().showGraphic = false;
    // Far larger than its parent window on purpose: it reaches 3000 units each way from the
    // centre, well past the edges of the 1080 by 1920 layout.
    UiImage& dim = AddImage(scene, "Dim", window.Object(), Centred({}, {6000, 6000}), Color::Hex(0x101828, 0.6f));
    // Turns the mask inside out: the dim is drawn where the window is not, so the turning animal
    // stays bright.
    dim.stencilOverride = StencilCompare::NotEqual;
    // The dim covers the whole panel, so it must let the closing tap through to the root's button.
    dim.raycastTarget = false;
    UiImage& banner = AddImage(scene, "New Animal Banner", root.Object(), Centred({0, 470}, {780, 160}),
                               Color::Hex(0xFF5D8F), nullptr, nullptr);
    banner.raycastTarget = false;
    AddText(scene, "New Animal Title", banner.Object(), Fill(), "NEW ANIMAL!", 86);
    out.showcaseName = &AddText(scene, "New Animal Name", root.Object(), Centred({0, -470}, {800, 110}), "", 84);
    AddText(scene, "New Animal Hint", root.Object(), Centred({0, -580}, {800, 70}), "Tap to continue", 44);
    // The panel starts hidden; the manager holds its root, and the name stays empty until
    // something writes to showcaseName.
    root.Object().SetActive(false);
}

}  // namespace

FarmHud BuildFarmHud(Scene& scene, const FarmIcons& icons, SceneObject& showcase) {
    // Inactive while it is built, so the manager does not start before its handles are set.
    SceneObject& canvas = scene.CreateObject("HUD", nullptr, false);
    canvas.AddComponent<UiCanvas>(Vector2{1080, 1920}, 0.5f);
    InGameUiManager& hud = canvas.AddComponent<InGameUiManager>();
    FarmHud out;
    out.manager = &hud;
    BuildCounters(scene, canvas, icons, hud);
    BuildSpawnButton(scene, canvas, icons, hud, out);
    farm_shop::BuildShop(scene, canvas, icons, hud, out);
    // Comes last so that the full-screen panel lies over the counters, the spawn button and the
    // shop.
    BuildShowcasePanel(scene, canvas, showcase, hud, out);
    canvas.SetActive(true);
    return out;
}

}  // namespace mf
