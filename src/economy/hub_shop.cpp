#include "economy/hub_shop.h"

#include <cmath>
#include <limits>

#include "economy/inventory_manager.h"

namespace mf {
namespace {

constexpr double kTwoToThe63 = 9223372036854775808.0;
// From here on a double holds whole numbers only, so a quotient needs no truncation.
constexpr double kTwoToThe53 = 9007199254740992.0;
// An amount's coefficient goes through a few divisions by 1000 when it is normalised: this much of
// it, relatively, is noise.
constexpr double kPrecision = 1e-12;

// False for NaN and infinities as well: the conversion to a 64-bit integer would be undefined.
bool FitsInWholeCoins(double coins) { return coins > -kTwoToThe63 && coins < kTwoToThe63; }

// Coins handed back: never negative, and capped where 64 bits end rather than wrapping.
std::int64_t WholeCoinsHandedBack(double coins) {
    if (!(coins > 0)) return 0;
    if (coins >= kTwoToThe63) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(coins);
}

// Both sides fit in 64-bit coins: whole units and the coins they leave, exactly.
BigAmount DivideWholeCoins(double coins, double price, std::int64_t& remainder) {
    const auto dividend = static_cast<std::int64_t>(coins);
    const auto divisor = static_cast<std::int64_t>(price);
    remainder = dividend % divisor;
    return BigAmount(static_cast<double>(dividend / divisor));
}

// Past 64-bit coins the division is one of amounts. A quotient small enough to hold a fraction
// (only when one unit costs more than 64 bits of coins) is cut to whole units, and what those leave
// comes back as coins.
BigAmount DivideAmounts(const BigAmount& coinValue, double price, std::int64_t& remainder) {
    const BigAmount unitPrice(price);
    const BigAmount quotient = coinValue / unitPrice;
    const double units = quotient.ToDouble();
    if (units >= kTwoToThe53) {
        remainder = 0;
        return quotient;
    }
    const BigAmount wholeUnits(std::trunc(units));
    const double left = (coinValue - wholeUnits * unitPrice).ToDouble();
    // What is left below the amount's own precision is rounding, not change.
    remainder = left > coinValue.ToDouble() * kPrecision ? WholeCoinsHandedBack(left) : 0;
    return wholeUnits;
}

}  // namespace

BigAmount HubShop::CoinValueOf(ResourceType type) {
    const InventoryManager* inventory = InventoryManager::Active.Get();
    if (!inventory) return BigAmount(1.0);
    const ResourceData* asset = inventory->GetResource(type);
    return asset ? asset->ResourceValueInCoins() : BigAmount::Zero();
}

BigAmount HubShop::ExchangeForCurrency(ResourceType providedResource, const BigAmount& resourceAmount) {
    const BigAmount coins = resourceAmount * CoinValueOf(providedResource);
    return coins.coefficient > 0 ? coins : BigAmount::Zero();
}

BigAmount HubShop::ExchangeForResource(ResourceType providedResource, const BigAmount& resourceAmount,
                                       ResourceType expectedResource, std::int64_t& remainder) {
    remainder = 0;
    const BigAmount coinValue = ExchangeForCurrency(providedResource, resourceAmount);
    if (coinValue.IsZero()) return BigAmount::Zero();
    const double coins = std::trunc(coinValue.ToDouble());
    const double price = std::trunc(CoinValueOf(expectedResource).ToDouble());
    if (!(price >= 1)) {
        remainder = WholeCoinsHandedBack(coins);
        return BigAmount::Zero();
    }
    if (FitsInWholeCoins(coins) && FitsInWholeCoins(price)) return DivideWholeCoins(coins, price, remainder);
    return DivideAmounts(coinValue, price, remainder);
}

}  // namespace mf
