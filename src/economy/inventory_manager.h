#pragma once
// The one door through which the game credits and spends. It announces every change and writes
// every balance to the saved state at once, so a credit is never lost to a later crash of the
// game logic.
#include <utility>
#include <vector>

#include "economy/big_amount.h"
#include "economy/ppfs.h"
#include "economy/resource_data.h"
#include "economy/resource_type.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/handle.h"

namespace mf {

class InventoryManager : public Component {
public:
    // The instance other components address; set before the first frame, never cleared (it reads
    // empty once that instance is destroyed). Look it up no earlier than your own first frame.
    static inline Handle<InventoryManager> Active;

    // Editor-set: the balance assets in play, one per resource type. Not owned.
    std::vector<ResourceData*> availableResources;

    // After every successful credit or spend, with the type that changed.
    Event<ResourceType> OnResourceChanged;

    // Before the first frame: claims Active if free, maps the assets by type and loads balances.
    // An asset of a type already mapped is ignored.
    void Initialize();

    // The asset of that type, or nullptr when none was configured.
    ResourceData* GetResource(ResourceType type) const;
    // Credits, announces and saves. A type without an asset is ignored.
    void AddResource(ResourceType type, const BigAmount& amount);
    // Spends if the balance covers it, then announces and saves; false (and nothing else) when it
    // does not, or when the type has no asset.
    bool SpendResouce(ResourceType type, const BigAmount& amount);

protected:
    void OnFirstFrame() override { Initialize(); }
    void OnEveryFrame() override;

private:
    static BigAmount Renormalised(const BigAmount& saved);
    void Load();
    void Save() const;

    // In the order the assets were configured; a handful of entries, so a scan beats hashing.
    std::vector<std::pair<ResourceType, ResourceData*>> resources;
    // Beside each entry of `resources`, the writer of its balance's keys.
    mutable std::vector<AmountKeyWriter> balanceWriters_;
    // The inventory whose balances the store holds: another one's save may have written over ours.
    static inline const InventoryManager* lastToSave_ = nullptr;
};

}  // namespace mf
