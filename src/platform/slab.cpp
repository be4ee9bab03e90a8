#include "platform/slab.h"

#include <array>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define MF_SLOT_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define MF_SLOT_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define MF_SLOT_POISON(p, n) ((void)(p), (void)(n))
#define MF_SLOT_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace mf {
namespace {

constexpr std::size_t kLine = 64;
constexpr std::size_t kStep = 16;  // the heap's own alignment
constexpr std::size_t kLargestSlot = 4096;
constexpr std::size_t kBlockBytes = 64 * 1024;
constexpr std::size_t kSizes = kLargestSlot / kStep;

std::size_t SizeIndex(std::size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }
std::size_t SlotBytes(std::size_t index) { return (index + 1) * kStep; }

// Every size is carved from the same block, in the order things are made, so what is made
// together (an animal's objects, components and tokens) lies together, as the frame visits it.
// A slot given back waits for the next thing of its size.
struct Slab {
    char* next = nullptr;
    char* end = nullptr;
    std::array<std::vector<void*>, kSizes> returned;
    uint64_t taken = 0;

    void* Take(std::size_t index) {
        std::vector<void*>& spare = returned[index];
        if (!spare.empty()) {
            void* slot = spare.back();
            spare.pop_back();
            return slot;
        }
        const std::size_t bytes = SlotBytes(index);
        if (static_cast<std::size_t>(end - next) < bytes) StartBlock();
        void* slot = next;
        next += bytes;
        return slot;
    }

    // Blocks are never handed back to the heap: a size that was needed once is needed again.
    void StartBlock() {
        // From the ordinary heap, so that whatever counts its allocations sees the blocks.
        auto* raw = static_cast<char*>(::operator new(kBlockBytes + kLine));
        const auto address = reinterpret_cast<std::uintptr_t>(raw);
        next = raw + (kLine - address % kLine) % kLine;
        end = next + kBlockBytes;
        MF_SLOT_POISON(next, kBlockBytes);
    }
};

// Never destroyed: objects made by statics may be freed after every static has gone.
Slab& TheSlab() {
    static Slab* slab = new Slab;
    return *slab;
}

}  // namespace

void* TakeSlot(std::size_t size) {
    Slab& slab = TheSlab();
    ++slab.taken;
    if (size > kLargestSlot) return ::operator new(size);
    const std::size_t index = SizeIndex(size);
    void* slot = slab.Take(index);
    MF_SLOT_UNPOISON(slot, size);
    return slot;
}

void GiveSlot(void* slot, std::size_t size) noexcept {
    if (!slot) return;
    if (size > kLargestSlot) {
        ::operator delete(slot, size);
        return;
    }
    const std::size_t index = SizeIndex(size);
    MF_SLOT_POISON(slot, SlotBytes(index));
    TheSlab().returned[index].push_back(slot);
}

uint64_t SlotsTaken() { return TheSlab().taken; }

}  // namespace mf
