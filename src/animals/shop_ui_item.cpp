/*
 * Runs one shop row: it shows an animal's name, icon and price, and sells it as a box dropped on
 * the farm. Init loads the purchase count and rebuilds the price from it, since only the count is
 * saved. After that, each frame refreshes the button and the price text, while a click runs Buy,
 * which raises the count and the price together and saves the count.
 */
#include "animals/shop_ui_item.h"

#include <string>

#include "animals/merge_manager.h"
#include "economy/inventory_manager.h"
#include "economy/resource_data.h"
#include "economy/save_keys.h"
#include "economy/saved_state_reader.h"
#include "land/tile_manager.h"
#include "platform/debug_log.h"
#include "platform/preferences_store.h"
#include "platform/ui_button.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"
#include "presentation/vibration_manager.h"

namespace mf {
namespace {

// A missing roster counts as full, so nothing can be bought without one. A farm holding 10 of 10
// is full, and unopened boxes count towards the 10.
bool FarmIsFull() {
    const MergeManager* roster = MergeManager::Active.Get();
    return !roster || roster->currentAnimals >= roster->animalCapacity;
}

// The price grows 1.25 times per purchase, so purchase 10 000 costs about 10^969 times the first:
// no farm earns that. A larger saved count comes from a damaged save, and the price is rebuilt
// one purchase at a time at start, which a count of two billion would stall for seconds.
constexpr SavedRange kPurchasesASaveCanHold{0, 10000};

// Having exactly the price is enough; a missing inventory or coin resource counts as not enough.
bool CoinsCover(const BigAmount& price) {
    const InventoryManager* inventory = InventoryManager::Active.Get();
    const ResourceData* coins = inventory ? inventory->GetResource(ResourceType::Coins) : nullptr;
    return coins && coins->CurrentResourceCount() >= price;
}

}  // namespace

void ShopUIItem::Init(int animalIndex) {
    animalId = animalIndex;
    if (UiText* number = animalIndexText.Get()) number->SetText(std::to_string(animalIndex + 1));
    MergeManager* roster = MergeManager::Active.Get();
    // As an unsigned value a negative index becomes huge, so the size checks below reject it too.
    const auto level = static_cast<size_t>(animalIndex);
    if (roster && level < roster->animalDatabase.size() && roster->animalDatabase[level])
        if (UiText* name = animalName.Get()) name->SetText(roster->animalDatabase[level]->name);
    if (roster && level < roster->animalIconDatabase.size())
        if (UiImage* image = animalImage.Get()) {
            const AnimalIcon& icon = roster->animalIconDatabase[level];
            if (icon.spriteSet) image->SetSprite(icon.spriteSet, icon.spriteId);
        }
    // Needs animalId, which forms the key, and must come before the price loop, which runs
    // buyIndex times.
    Load();
    if (UiButton* button = buyButton.Get()) {
        button->OnClick.Add(this, &ShopUIItem::Buy);
        // Every press is felt, whether or not the purchase goes through.
        button->OnClick.Add(this, std::function<void()>([] {
                                if (VibrationManager* haptics = VibrationManager::Active.Get())
                                    haptics->Haptic(HapticKind::MediumImpact);
                            }));
    }
    // The zero price without a roster gives nothing away, because FarmIsFull then refuses the
    // purchase.
    curCost = roster ? BigAmount(roster->cost.GetValue(static_cast<float>(animalId + 1))) : BigAmount::Zero();
    // Repeats the multiplication Buy does per purchase: a base of 100 with 3 purchases goes 125,
    // 156.25, 195.3125.
    for (int i = 0; i < buyIndex; ++i) curCost = curCost * static_cast<double>(multiplier);
    ShowPrice();
}

bool ShopUIItem::CanBuy() const { return !FarmIsFull() && CoinsCover(curCost); }

void ShopUIItem::OnEveryFrame() {
    if (UiButton* button = buyButton.Get()) button->interactable = CanBuy();
    ShowPrice();
}

void ShopUIItem::ShowPrice() {
    UiText* text = costText.Get();
    if (!text) return;
    // Composed on the stack: every row rewrites its price every frame.
    static constexpr std::string_view kPrefix = "Buy\n<sprite=0>";
    // Room for the prefix and the longest amount; the text is passed on by length, so no
    // terminator is written.
    char line[kPrefix.size() + AmountText::kCapacity + 1];
    const AmountText amount = curCost.Text("F2");
    kPrefix.copy(line, kPrefix.size());
    amount.View().copy(line + kPrefix.size(), amount.length);
    text->SetText(std::string_view(line, kPrefix.size() + amount.length));
}

void ShopUIItem::Buy() {
    // Checked again here because the button's state dates from the last frame update, and coins or
    // room may have changed since.
    if (FarmIsFull() || !CoinsCover(curCost)) return;
    TileManager* land = TileManager::Active.Get();
    if (!land || !land->SpawnBox(animalId + 1)) return;
    // The inventory is used without a null check because CoinsCover is true only when there is
    // one. The spending must come before curCost is raised, or the player would pay the next
    // price.
    InventoryManager::Active.Get()->SpendResouce(ResourceType::Coins, curCost);
    buyIndex += 1;
    curCost = curCost * static_cast<double>(multiplier);
    Save();
}

void ShopUIItem::Save() {
    PreferencesStore::Current().SetInt(save_keys::AnimalPurchaseCountKey(animalId), buyIndex);
    Log().Write("Saving : " + std::string(ANIMAL_INDEX_) + std::to_string(animalId) + ", " + std::to_string(buyIndex));
}

void ShopUIItem::Load() {
    buyIndex = SavedStateReader(Log()).Int(save_keys::AnimalPurchaseCountKey(animalId), 0, kPurchasesASaveCanHold);
    Log().Write("Loading : " + std::string(ANIMAL_INDEX_) + std::to_string(animalId) + ", " + std::to_string(buyIndex));
}

}  // namespace mf
