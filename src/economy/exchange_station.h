#pragma once
// What a place that trades resources offers: coins for a resource, or one resource for another,
// both by the resources' worth in coins.
#include <cstdint>

#include "economy/big_amount.h"
#include "economy/resource_type.h"

namespace mf {

class IExchangeStation {
public:
    virtual ~IExchangeStation() = default;

    virtual BigAmount ExchangeForCurrency(ResourceType providedResource, const BigAmount& resourceAmount) = 0;
    // Whole units of `expectedResource`; the coins left over that buy no whole unit come back
    // through `remainder`.
    virtual BigAmount ExchangeForResource(ResourceType providedResource, const BigAmount& resourceAmount,
                                          ResourceType expectedResource, std::int64_t& remainder) = 0;
};

}  // namespace mf
