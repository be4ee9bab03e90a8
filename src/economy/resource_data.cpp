/*
 * Does the arithmetic on one resource's balance; announcing and saving a change is left to the
 * caller.
 */
#include "economy/resource_data.h"

namespace mf {

BigAmount ResourceData::ResourceValueInCoins() const {
    if (resourceType == ResourceType::Coins) return BigAmount(1.0);
    return BigAmount(resourceValueInCoins);
}

void ResourceData::AddResource(const BigAmount& amount) { currentResourceCount_ = currentResourceCount_ + amount; }

void ResourceData::SetResource(const BigAmount& amount) { currentResourceCount_ = amount; }

bool ResourceData::SpendResource(const BigAmount& amount) {
    // Subtracts first and judges the result: 5 minus 5 leaves 0 and passes, 5 minus 6 leaves -1
    // and is refused before the balance is touched.
    const BigAmount left = currentResourceCount_ - amount;
    if (left.ToDouble() < 0) return false;
    currentResourceCount_ = left;
    return true;
}

}  // namespace mf
