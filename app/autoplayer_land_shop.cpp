// The autoplayer's land and shop: what a person does once the farm is full, with the same
// fingers as everything else (a held finger on the land on offer, taps on the HUD's buttons).
#include <algorithm>

#include "animals/merge_manager.h"
#include "animals/shop_ui_item.h"
#include "app/autoplayer.h"
#include "economy/inventory_manager.h"
#include "farm/shop_list.h"
#include "input/input_manager.h"
#include "land/tile.h"
#include "land/tile_manager.h"
#include "land/unlockable_tile.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/game_world.h"
#include "platform/touch.h"
#include "platform/ui_button.h"
#include "platform/ui_rect.h"
#include "platform/ui_system.h"
#include "presentation/in_game_ui_manager.h"

namespace mf::app {
namespace {

// Long enough for any piece of the farm's size, short enough that a stuck hold frees the finger.
constexpr int kLongestHoldFrames = 10 * 60;
// Room the player keeps free for the spawn timer's boxes and the merges they lead to.
constexpr int kPlacesKeptFree = 2;

BigAmount WoodHeld() {
    const InventoryManager* inventory = InventoryManager::Active.Get();
    const ResourceData* wood = inventory ? inventory->GetResource(ResourceType::Wood) : nullptr;
    return wood ? wood->CurrentResourceCount() : BigAmount::Zero();
}

// The land piece the farm offers now, if any.
UnlockableTile* OfferedPiece() {
    const TileManager* land = TileManager::Active.Get();
    if (!land) return nullptr;
    for (const Tile* tile : land->tiles) {
        if (tile->isUnlocked) continue;
        UnlockableTile* piece = tile->OwningPiece();
        const bool offered = piece && piece->interactionCollider && piece->interactionCollider->IsEnabled();
        return offered ? piece : nullptr;
    }
    return nullptr;
}

bool HasRoomToBuy() {
    const MergeManager* roster = MergeManager::Active.Get();
    return roster && roster->currentAnimals + kPlacesKeptFree < roster->animalCapacity;
}

// The dearest animal the player can buy now: the highest level is worth the most.
ShopUIItem* BestRowToBuy(const InGameUiManager& hud) {
    for (auto it = hud.UiSpawnedItems.rbegin(); it != hud.UiSpawnedItems.rend(); ++it) {
        const SceneObject* row = it->second.Get();
        ShopUIItem* item = row ? row->GetComponent<ShopUIItem>() : nullptr;
        if (item && item->CanBuy()) return item;
    }
    return nullptr;
}

bool Shows(const SceneObject* object) { return object && object->ActiveInHierarchy(); }

Vector2 CentreOf(const UiRect& rect) { return rect.ScreenArea().Centre(); }

}  // namespace

bool Autoplayer::TapButton(const SceneObject& button) {
    const UiRect* rect = button.GetComponent<UiRect>();
    if (!rect) return false;
    fromPixel_ = CentreOf(*rect);
    Begin(Gesture::UiTap);
    ++shopTaps_;
    return true;
}

bool Autoplayer::CloseTheShowcase() {
    InGameUiManager* hud = InGameUiManager::Active.Get();
    UiRect* showcase = hud ? hud->newAnimalRoot.Get() : nullptr;
    if (!showcase || !Shows(&showcase->Object())) return false;
    fromPixel_ = CentreOf(*showcase);
    Begin(Gesture::UiTap);
    return true;
}

bool Autoplayer::PanTowards(Vector3 target) {
    const Camera* camera = Camera::Main(world_.GetScene());
    UiSystem* ui = world_.GetScene().Service<UiSystem>();
    InputManager* input = InputManager::Active.Get();
    if (!camera || !input) return false;
    const Vector2 size{static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight())};
    const Vector3 seen = camera->WorldToScreenPoint(target);
    Vector2 towards = size * 0.5f - Vector2{seen.x, seen.y};
    if (seen.z <= 0 || towards.Magnitude() < 1) return false;
    // The ground follows the finger: a swipe from the target's side towards the middle brings it in.
    towards = towards.Normalized() * (size.y * 0.3f);
    static constexpr Vector2 kStarts[] = {{0.5f, 0.5f}, {0.5f, 0.35f}, {0.5f, 0.65f}, {0.3f, 0.5f}, {0.7f, 0.5f},
                                          {0.3f, 0.3f}, {0.7f, 0.7f},  {0.3f, 0.7f},  {0.7f, 0.3f}};
    for (const Vector2 start : kStarts) {
        const Vector2 from{size.x * start.x - towards.x * 0.5f, size.y * start.y - towards.y * 0.5f};
        if (ui && ui->IsOverUi(from)) continue;
        const Ray ray = camera->ScreenPointToRay({from.x, from.y, 0});
        if (world_.Physics().Raycast(ray, 225, input->interactableMask)) continue;  // it would grab, not pan
        fromPixel_ = from;
        toPixel_ = from + towards;
        to_ = {};
        Begin(Gesture::Swipe);
        return true;
    }
    return false;
}

bool Autoplayer::StartHoldOnLand() {
    UnlockableTile* piece = OfferedPiece();
    if (!piece) return false;
    // Holding pays in ticks; a player starts once the wood covers what is left of the price.
    const bool affordable = WoodHeld() >= piece->tileCost - piece->curGiven;
    if (!WaitedToBuyLand(affordable)) return false;
    if (!TouchPointOn(piece->Object(), fromPixel_)) return PanTowards(piece->Object().Position());
    heldPiece_ = Handle<SceneObject>(&piece->Object());
    Begin(Gesture::Hold);
    ++landHolds_;
    return true;
}

void Autoplayer::ContinueHold() {
    const SceneObject* held = heldPiece_.Get();
    const UnlockableTile* piece = held ? held->GetComponent<UnlockableTile>() : nullptr;
    const bool done = !piece || piece->isUnlocked || WoodHeld() < piece->singleTileCost;
    if (!done && gestureFrame_ < kLongestHoldFrames) return;  // the finger stays down
    world_.Touch().Release(0, fromPixel_);
    gesture_ = Gesture::None;
}

ShopList* Autoplayer::Shop() const {
    ShopList* list = shop_.Get();
    if (!list) {
        list = world_.GetScene().FindFirst<ShopList>(true);
        shop_ = list;
    }
    return list && list->viewport && list->Object().Parent() ? list : nullptr;
}

bool Autoplayer::StartShopping() {
    InGameUiManager* hud = InGameUiManager::Active.Get();
    SceneObject* shopButton = hud ? hud->shopIcon.Get() : nullptr;
    const ShopList* list = Shop();
    if (!Shows(shopButton) || !list || Shows(list->Object().Parent())) return false;
    return HasRoomToBuy() && BestRowToBuy(*hud) && TapButton(*shopButton);
}

bool Autoplayer::ContinueShopping() {
    InGameUiManager* hud = InGameUiManager::Active.Get();
    SceneObject* shopButton = hud ? hud->shopIcon.Get() : nullptr;
    const ShopList* list = Shop();
    if (!hud || !list || !Shows(list->Object().Parent())) return false;
    ShopUIItem* best = HasRoomToBuy() ? BestRowToBuy(*hud) : nullptr;
    if (!best) return shopButton && TapButton(*shopButton);  // nothing worth buying: close the shop

    // Scroll the row into the window first, then press its button.
    const UiArea window = list->viewport->ScreenArea();
    const UiArea button = best->buyButton->GetComponent<UiRect>()->ScreenArea();
    if (button.min.y >= window.min.y && button.max.y <= window.max.y) return TapButton(best->buyButton->Object());
    const float reach = window.Size().y * 0.4f;
    const float towards = button.Centre().y < window.min.y ? reach : -reach;
    fromPixel_ = window.Centre() - Vector2{0, towards * 0.5f};
    toPixel_ = fromPixel_ + Vector2{0, towards};
    to_ = {};
    Begin(Gesture::Swipe);
    return true;
}

}  // namespace mf::app
