#pragma once
// The exchange station: converts a resource into coins, or into another resource, at the coin
// values of the inventory's balance assets. It keeps nothing between trades and touches no
// balance: the caller spends and credits.
#include <vector>

#include "economy/exchange_station.h"
#include "platform/component.h"

namespace mf {

class SceneObject;

class HubShop : public Component, public IExchangeStation {
public:
    // Editor-set; the trades do not consult it.
    std::vector<ResourceType> acceptedResources;

    // A negative or zero amount (or one worth nothing) trades for nothing, so a caller that
    // credits the result never takes from the player.
    BigAmount ExchangeForCurrency(ResourceType providedResource, const BigAmount& resourceAmount) override;
    // Whole units at a whole-coin price. Nothing is bought when the expected resource costs less
    // than a coin (its price rounds down to none); the coins come back as the remainder. Amounts
    // too large for 64-bit coins are divided as amounts, and their remainder is 0: at that size an
    // amount no longer resolves single coins.
    BigAmount ExchangeForResource(ResourceType providedResource, const BigAmount& resourceAmount,
                                  ResourceType expectedResource, std::int64_t& remainder) override;

    SceneObject& GetObject() const { return Object(); }

    // One unit's worth in coins: the inventory's asset's value, 1 when there is no inventory, and
    // nothing for a type the inventory has no asset for.
    static BigAmount CoinValueOf(ResourceType type);
};

}  // namespace mf
