/*
 * Builds the animal shop's interface in code: the button that stands for it in the HUD, the hidden
 * panel with its scrolling list, and the recipe for one row. Small helpers add a rect, an image or
 * a text, and the two builders combine them into object trees. BuildShop only creates an empty
 * list; rows come later from ShopRowTemplate, whose function runs for each new row. Other code
 * reaches the parts through the handles and pointers stored in the HUD manager, FarmHud and each
 * row's ShopUIItem, so those assignments matter as much as the layout.
 */
#include "farm/farm_shop.h"

#include <string>
#include <utility>

#include "animals/shop_ui_item.h"
#include "farm/farm_hud.h"
#include "farm/farm_icons.h"
#include "farm/shop_list.h"
#include "platform/scene.h"
#include "platform/ui_button.h"
#include "platform/ui_image.h"
#include "platform/ui_mask.h"
#include "platform/ui_rect.h"
#include "platform/ui_text.h"
#include "presentation/in_game_ui_manager.h"

namespace mf::farm_shop {
namespace {

using farm_icons::FarmIcons;

// Canvas units of the 1080 × 1920 design: the panel nearly spans the width, a row is a thumb tall.
constexpr Vector2 kPanelSize{960, 1240};
// Lifts the panel this far above the middle of the canvas.
constexpr float kPanelRise = 60;
constexpr Vector2 kRowSize{880, 172};
// A row's height of 172 plus a gap of 16; it must stay above the row height or rows would overlap.
constexpr float kRowPitch = 188;
constexpr float kTitleHeight = 130;
// The margin at the sides and bottom of the list. 960 - 2 * 40 = 880, which is exactly a row's
// width, so change the three together.
constexpr float kListInset = 40;
constexpr Vector2 kBuyButtonSize{270, 140};
constexpr float kNameFont = 58, kNumberFont = 46, kPriceFont = 44, kTitleFont = 84;

constexpr Color kPanelColour = Color::Hex(0x2E3A59, 0.96f);
constexpr Color kRowColour = Color::Hex(0xFFF1C1);
constexpr Color kRowInk = Color::Hex(0x3B2A1A);
constexpr Color kBuyColour = Color::Hex(0x3DBE5A);
constexpr Color kBadgeColour = Color::Hex(0xFF8A3D);
constexpr Color kInk = Color::Hex(0xFFFFFF);

// Creates a child object with a rect of fixed size. Using one anchor for both corners means it
// keeps its size when the parent is resized.
UiRect& AddRect(Scene& scene, const char* name, SceneObject& parent, Vector2 anchor, Vector2 pivot, Vector2 position,
                Vector2 size) {
    UiRect& rect = scene.CreateObject(name, &parent).AddComponent<UiRect>();
    rect.Place(anchor, anchor, pivot, position, size);
    return rect;
}

// Without a set or a sprite name the image is left without a sprite, as for the animal's picture,
// which is filled in later.
UiImage& AddImage(UiRect& rect, Color colour, const std::shared_ptr<SpriteAtlas>& set, const char* sprite) {
    UiImage& image = rect.Object().AddComponent<UiImage>();
    image.color = colour;
    if (set && sprite) image.SetSprite(set, sprite);
    image.sliced = true;  // panels keep their round corners at any size; other sprites draw whole
    return image;
}

UiText& AddText(UiRect& rect, float size, Color colour, TextAlign align, std::string initial = {}) {
    UiText& text = rect.Object().AddComponent<UiText>(std::move(initial));
    text.fontSize = size;
    text.color = colour;
    text.align = align;
    text.wordWrap = false;
    return text;
}

// Fills the root object of a new row. Across the width of 880 the badge takes 18 to 96, the
// picture 108 to 244, the name 262 to 582 and the button 592 to 862, so a wider name box would
// soon run under the button.
void BuildRow(SceneObject& root, const FarmIcons& icons) {
    Scene& scene = root.GetScene();
    UiRect& rect = root.AddComponent<UiRect>();
    rect.Place({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {}, kRowSize);
    // The background and decorations are no touch targets; the buy button's image stays one so
    // that it can be pressed.
    AddImage(rect, kRowColour, icons.coinSet, farm_icons::kPanel).raycastTarget = false;
    ShopUIItem& item = root.AddComponent<ShopUIItem>();

    UiRect& badge = AddRect(scene, "Number Badge", root, {0, 0.5f}, {0, 0.5f}, {18, 0}, {78, 78});
    AddImage(badge, kBadgeColour, icons.coinSet, farm_icons::kDisc).raycastTarget = false;
    UiText& number = AddText(badge, kNumberFont, kInk, TextAlign::Center);
    item.animalIndexText = Handle<UiText>(&number);

    UiRect& icon = AddRect(scene, "Animal Icon", root, {0, 0.5f}, {0, 0.5f}, {108, 0}, {136, 136});
    UiImage& picture = AddImage(icon, Color::White(), nullptr, nullptr);
    // Animal pictures may differ in shape, so they are fitted into the square without stretching.
    picture.preserveAspect = true;
    picture.raycastTarget = false;
    item.animalImage = Handle<UiImage>(&picture);

    UiRect& name = AddRect(scene, "Animal Name", root, {0, 0.5f}, {0, 0.5f}, {262, 0}, {320, 90});
    item.animalName = Handle<UiText>(&AddText(name, kNameFont, kRowInk, TextAlign::Left));

    UiRect& buy = AddRect(scene, "Buy Button", root, {1, 0.5f}, {1, 0.5f}, {-18, 0}, kBuyButtonSize);
    AddImage(buy, kBuyColour, icons.coinSet, farm_icons::kPanel);
    item.buyButton = Handle<UiButton>(&buy.Object().AddComponent<UiButton>());
    UiRect& price = AddRect(scene, "Price", buy.Object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, kBuyButtonSize);
    UiText& priceText = AddText(price, kPriceFont, kInk, TextAlign::Center);
    // Gives the text the set from which it can draw sprites within the price.
    priceText.spriteSet = icons.coinSet;
    item.costText = Handle<UiText>(&priceText);
}

}  // namespace

Template ShopRowTemplate(const FarmIcons& icons) {
    // The icons are captured by value because the recipe runs later, when the caller's reference
    // may be gone.
    return {"Shop Row", [icons](SceneObject& root) { BuildRow(root, icons); }};
}

void BuildShop(Scene& scene, SceneObject& canvas, const FarmIcons& icons, InGameUiManager& hud, FarmHud& out) {
    UiRect& buttonRect = AddRect(scene, "Shop Button", canvas, {1, 0}, {1, 0}, {-40, 250}, {176, 176});
    AddImage(buttonRect, Color::Hex(0x2EC4B6), icons.coinSet, farm_icons::kDisc);
    // The button starts hidden, and the HUD manager gets its object below so that it can show it.
    buttonRect.Object().SetActive(false);
    out.shopButton = &buttonRect.Object().AddComponent<UiButton>();
    UiRect& shopPicture =
        AddRect(scene, "Shop Icon", buttonRect.Object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 6}, {112, 112});
    AddImage(shopPicture, Color::White(), icons.coinSet, farm_icons::kShop).raycastTarget = false;
    hud.shopIcon = Handle<SceneObject>(&buttonRect.Object());

    UiRect& panel = AddRect(scene, "Shop Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kPanelRise}, kPanelSize);
    AddImage(panel, kPanelColour, icons.coinSet, farm_icons::kPanel);
    UiRect& title = AddRect(scene, "Shop Title", panel.Object(), {0.5f, 1}, {0.5f, 1}, {0, -20}, {600, kTitleHeight});
    AddText(title, kTitleFont, kInk, TextAlign::Center, "SHOP");

    UiRect& close = AddRect(scene, "Close Shop", panel.Object(), {1, 1}, {1, 1}, {-24, -24}, {110, 110});
    AddImage(close, Color::Hex(0xFF5D8F), icons.coinSet, farm_icons::kDisc);
    out.closeShop = &close.Object().AddComponent<UiButton>();
    UiRect& cross = AddRect(scene, "Close Mark", close.Object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {110, 110});
    AddText(cross, 64, kInk, TextAlign::Center, "X");

    // The list fills the panel below the title; rows outside it are masked away.
    UiRect& window = scene.CreateObject("Shop Window", &panel.Object()).AddComponent<UiRect>();
    // The window is stretched with its panel, so the size is a difference from the panel's: 960 -
    // 80 = 880 wide and 1240 - 200 = 1040 high. Its top is 160 below the panel's top, which leaves
    // 40 free at the bottom.
    window.Place({0, 0}, {1, 1}, {0.5f, 1}, {0, -(kTitleHeight + 30)},
                 {-2 * kListInset, -(kTitleHeight + 30 + kListInset)});
    window.Object().AddComponent<UiMask>().showGraphic = false;
    UiRect& rows = scene.CreateObject("Shop Items", &window.Object()).AddComponent<UiRect>();
    // The content spans the window's width and hangs from its top edge, starting with no height.
    rows.Place({0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 0});
    hud.animalShopContainer = Handle<SceneObject>(&rows.Object());
    ShopList& list = window.Object().AddComponent<ShopList>();
    list.viewport = Handle<UiRect>(&window);
    list.content = Handle<UiRect>(&rows);
    // The list needs the distance from row to row, gap included. At 188 about five and a half rows
    // fit in 1040, and the cut-off row hints that the list scrolls.
    list.rowHeight = kRowPitch;
    out.shopList = &list;

    // The panel starts closed; its pointer in out lets other code open it.
    panel.Object().SetActive(false);
    out.shopPanel = &panel.Object();
}

}  // namespace mf::farm_shop
