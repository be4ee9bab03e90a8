#pragma once
// One resource's balance asset, shared by everything that shows or changes it. The balance is
// run-time state only: every start overwrites it from the saved state.
#include <cstdint>

#include "economy/big_amount.h"
#include "economy/resource_type.h"

namespace mf {

class ResourceData {
public:
    // Editor-set.
    double resourceValueInCoins = 0;  // what one unit is worth at the exchange station
    ResourceType resourceType = ResourceType::Coins;

    ResourceData() = default;
    explicit ResourceData(ResourceType type, double valueInCoins = 0)
        : resourceValueInCoins(valueInCoins), resourceType(type) {}

    const BigAmount& CurrentResourceCount() const { return currentResourceCount_; }
    ResourceType GetResourceType() const { return resourceType; }
    std::int32_t ResourceId() const { return static_cast<std::int32_t>(resourceType); }
    // A coin is worth exactly one coin, whatever the editor field says.
    BigAmount ResourceValueInCoins() const;

    void AddResource(const BigAmount& amount);
    void SetResource(const BigAmount& amount);
    // Refuses, changing nothing, when the balance does not cover the amount; spending the whole
    // balance succeeds and leaves zero.
    bool SpendResource(const BigAmount& amount);

private:
    BigAmount currentResourceCount_;
};

}  // namespace mf
