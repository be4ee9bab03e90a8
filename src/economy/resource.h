#pragma once
// A typed quantity handed to whoever consumes it (the land builder receives one).
#include "economy/big_amount.h"
#include "economy/resource_type.h"

namespace mf {

struct Resource {
    ResourceType resourceType = ResourceType::Coins;
    BigAmount amount;

    explicit Resource(ResourceType type) : resourceType(type) {}
    Resource(ResourceType type, const BigAmount& quantity) : resourceType(type), amount(quantity) {}
};

}  // namespace mf
