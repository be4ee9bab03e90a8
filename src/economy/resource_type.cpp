/*
 * Gives each resource type the text its balance is saved under.
 */
#include "economy/resource_type.h"

namespace mf {

std::string ResourceTypeName(ResourceType type) {
    switch (type) {
        case ResourceType::Coins:
            return "Coins";
        case ResourceType::Wood:
            return "Wood";
        case ResourceType::Tile:
            return "Tile";
    }
    // Reached by values outside the enumeration: 7 reads as "7".
    return std::to_string(static_cast<std::int32_t>(type));
}

}  // namespace mf
