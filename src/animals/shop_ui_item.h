#pragma once
// One row of the animal shop: an animal of a level the player has long surpassed, its price and a
// buy button. Every purchase of the same animal makes the next one dearer; how often each animal
// was bought is saved, so the price survives a restart.
#include <string_view>

#include "economy/big_amount.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace mf {

class UiButton;
class UiImage;
class UiText;

class ShopUIItem final : public Component {
public:
    static constexpr std::string_view ANIMAL_INDEX_ = "ANIMAL_INDEX_";

    // Editor-set parts of the row.
    Handle<UiText> animalIndexText;
    Handle<UiText> animalName;
    Handle<UiText> costText;
    Handle<UiButton> buyButton;
    Handle<UiImage> animalImage;

    float multiplier = 1.25f;  // price factor per past purchase
    int buyIndex = 0;          // saved: purchases of this animal so far
    int animalId = 0;          // the animal's level
    BigAmount curCost;         // the price of the next purchase

    // Fills the row for the animal of level `animalIndex` and reads its purchase count.
    void Init(int animalIndex);
    // Spends the price and drops a box with the animal. Coins are only taken once the box is
    // placed: a purchase that the farm cannot take (full, or no room found) keeps the coins.
    void Buy();

    // Whether a purchase would go through now: coins enough and room on the farm.
    bool CanBuy() const;

protected:
    void OnEveryFrame() override;

private:
    void Save();
    void Load();
    void ShowPrice();
};

}  // namespace mf
