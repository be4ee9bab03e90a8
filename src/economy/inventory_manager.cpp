#include "economy/inventory_manager.h"

#include <cmath>

#include "economy/ppfs.h"
#include "economy/saved_state_reader.h"
#include "platform/keyboard.h"
#include "platform/scene.h"

namespace mf {
namespace {

// What the keyboard key A hands out while trying the game: 2 × 10^15, read as "2a".
const BigAmount kTryOutGift(2, 5);

double DefaultBalance(ResourceType type) { return type == ResourceType::Wood ? 1000 : 0; }

}  // namespace

void InventoryManager::Initialize() {
    if (!Active) Active = Handle<InventoryManager>(this);
    for (ResourceData* asset : availableResources) {
        if (asset && !GetResource(asset->GetResourceType())) {
            resources.emplace_back(asset->GetResourceType(), asset);
            balanceWriters_.emplace_back(save_keys::BalanceKey(asset->GetResourceType()));
        }
    }
    Load();
}

ResourceData* InventoryManager::GetResource(ResourceType type) const {
    for (const auto& [mappedType, asset] : resources) {
        if (mappedType == type) return asset;
    }
    return nullptr;
}

void InventoryManager::AddResource(ResourceType type, const BigAmount& amount) {
    ResourceData* asset = GetResource(type);
    if (!asset) return;
    asset->AddResource(amount);
    OnResourceChanged.Raise(type);
    Save();
}

bool InventoryManager::SpendResouce(ResourceType type, const BigAmount& amount) {
    ResourceData* asset = GetResource(type);
    if (!asset || !asset->SpendResource(amount)) return false;
    OnResourceChanged.Raise(type);
    Save();
    return true;
}

void InventoryManager::OnEveryFrame() {
    if (!GetScene().Keys().GetKeyDown(Key::A)) return;
    AddResource(ResourceType::Coins, kTryOutGift);
    AddResource(ResourceType::Wood, kTryOutGift);
}

// The trip through a double re-normalises what was saved: 0.3 × 1000^1 comes back as 300. A
// balance too large for a double keeps its saved form instead of turning into zero.
BigAmount InventoryManager::Renormalised(const BigAmount& saved) {
    const double value = saved.ToDouble();
    return std::isfinite(value) ? BigAmount(value) : saved;
}

// A balance the save cannot back (negative, not a number) loads as zero and is corrected at the
// next commit; a balance never reads below zero.
void InventoryManager::Load() {
    SavedStateReader saved(Log());
    for (const auto& [type, asset] : resources) {
        const BigAmount savedBalance = saved.Amount(save_keys::BalanceKey(type), DefaultBalance(type));
        asset->SetResource(Renormalised(savedBalance));
    }
}

// Every balance, not only the one that changed: a balance loaded in a new normal form, or an
// asset changed without a credit, reaches the store with the next save. The writers skip only the
// keys that already hold what they would write.
void InventoryManager::Save() const {
    if (lastToSave_ != this)
        for (AmountKeyWriter& writer : balanceWriters_) writer.Forget();
    lastToSave_ = this;
    for (std::size_t i = 0; i < resources.size(); ++i)
        balanceWriters_[i].Write(resources[i].second->CurrentResourceCount());
}

}  // namespace mf
