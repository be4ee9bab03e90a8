// A save from arbitrary bytes, opened the way the game opens one and played for a few frames: no
// input may crash start-up, hang it, or leave a balance below zero or not a number.
//
// The first byte picks what the rest is. Even: the bytes are the save file itself, and the store
// must take it or move it aside. Odd: the bytes are rows of keys the game reads (a key from the
// catalogue with a fuzzed number or identifier, a kind, a value), written through the store, so
// that the fuzzer reaches every owner's checked read instead of SQLite's page checks.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "animals/merge_manager.h"
#include "economy/inventory_manager.h"
#include "economy/save_keys.h"
#include "farm/default_farm.h"
#include "farm/farm_layout.h"
#include "fuzz_bytes.h"
#include "platform/game_world.h"
#include "platform/memory_preferences_store.h"
#include "platform/sqlite_preferences_store.h"

namespace {

namespace fs = std::filesystem;
using namespace mf;

using mf::fuzz::Bytes;
using mf::fuzz::Require;

std::string LandGuid(std::uint8_t pick) {
    return std::string(farm_layout::kLandPlan[pick % farm_layout::kLandPlan.size()].guid);
}

// A key the game reads, chosen and completed by the input.
std::string PickKey(Bytes& in) {
    const std::uint8_t pick = in.Byte();
    const int number = in.Byte() % 40 - 4;
    switch (pick % 14) {
        case 0:
            return "Coins_mag";
        case 1:
            return "Coins_coeff";
        case 2:
            return "Wood_mag";
        case 3:
            return "Wood_coeff";
        case 4:
            return save_keys::SPAWNED_ANIMAL_COUNT;
        case 5:
            return save_keys::LAST_UNLOCK_ANIMAL_INDEX;
        case 6:
            return save_keys::HAS_INITIALIZED_GAME;
        case 7:
            return save_keys::AnimalPurchaseCountKey(number);
        case 8:
            return LandGuid(in.Byte()) + save_keys::IS_UNLOCKED_SUFFIX;
        case 9:
            return LandGuid(in.Byte()) + save_keys::CURRENT_GIVEN_SUFFIX + "_mag";
        case 10:
            return LandGuid(in.Byte()) + save_keys::CURRENT_GIVEN_SUFFIX + "_coeff";
        case 11:
            return LandGuid(in.Byte()) + save_keys::LAST_BUILD_INDEX_SUFFIX;
        default:
            return save_keys::SpawnedAnimalIndexKey(number);
    }
}

void WriteRows(Bytes& in, PreferencesStore& store) {
    for (int row = 0; row < 64 && !in.Empty(); ++row) {
        const std::string key = PickKey(in);
        switch (in.Byte() % 3) {
            case 0:
                store.SetInt(key, in.Take<std::int32_t>());
                break;
            case 1:
                store.SetFloat(key, in.Take<float>());
                break;
            default:
                store.SetString(key, in.Text(in.Byte() % 12));
                break;
        }
    }
}

void Play(PreferencesStore& store) {
    GameWorld world(store, 7);
    const std::unique_ptr<Farm> farm = BuildDefaultFarm(world);
    for (int frame = 0; frame < 3; ++frame) world.Frame(1.0f / 60);
    for (const ResourceType type : {ResourceType::Coins, ResourceType::Wood}) {
        const BigAmount balance = farm->inventory->GetResource(type)->CurrentResourceCount();
        Require(!std::isnan(balance.coefficient) && balance.coefficient >= 0);
    }
    Require(farm->mergeManager->currentAnimals <= farm->mergeManager->animalCapacity);
    world.GetScene().Quit();
}

const fs::path& Folder() {
    static const fs::path folder = fs::temp_directory_path() / ("mergefarm-fuzz-" + std::to_string(getpid()));
    return folder;
}

void PlayFile(std::string_view bytes) {
    std::error_code ignored;
    fs::remove_all(Folder(), ignored);
    fs::create_directories(Folder());
    const fs::path save = Folder() / "save.db";
    std::ofstream(save, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::ostringstream quiet;
    {
        SqlitePreferencesStore store(save, quiet);
        Play(store);
    }
    // Whatever the file was, it is either still there or was moved aside: never lost.
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(Folder()))
        kept |= entry.path().filename().string().rfind("save.db", 0) == 0;
    Require(kept || bytes.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    if (in.Byte() % 2 == 0) {
        PlayFile(in.Rest());
        return 0;
    }
    MemoryPreferencesStore store;
    WriteRows(in, store);
    Play(store);
    return 0;
}
