#pragma once
// Memory for the many small things a frame walks: components, scene objects and their life tokens.
// The heap puts each wherever it has room, between strings, list buffers and whatever was freed
// before, so a frame that visits a thousand animals reads lines that hold little it wants. Here
// they are carved from large blocks of their own, one after another in the order they are made,
// so what is made together (an animal's objects, components and tokens) lies together, as the
// frame visits it. A slot given back is the next one handed out of its size; things of more than
// 4 KiB go to the heap.
//
// One thread: the scene and everything in it live on the thread that runs it.
#include <cstddef>
#include <cstdint>
#include <new>

namespace mf {

// A slot of at least `size` bytes, aligned to 16 bytes as the heap's are.
void* TakeSlot(std::size_t size);
// Gives back a slot taken with the same size.
void GiveSlot(void* slot, std::size_t size) noexcept;
// Every slot handed out so far, new or reused: what a count of heap allocations would have seen.
uint64_t SlotsTaken();

// For containers and shared pointers whose storage should come from the slots.
template <class T>
struct SlotAllocator {
    using value_type = T;
    SlotAllocator() = default;
    template <class U>
    SlotAllocator(const SlotAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(TakeSlot(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { GiveSlot(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const SlotAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace mf
