#pragma once
// Counts heap allocations, so a benchmark can show that a hot path allocates nothing.
// Include this in exactly one source file of a benchmark program: it replaces the global
// allocation functions of that program.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/slab.h"

namespace mf::bench {

inline std::atomic<long> allocationCount{0};

// The slots that components, scene objects and their tokens are made in count too: each is an
// allocation the heap would otherwise have made.
inline long AllocationCount() {
    return allocationCount.load(std::memory_order_relaxed) + static_cast<long>(SlotsTaken());
}

// Adds "allocs/iter": allocations since `before`, per iteration of the state's loop.
inline void ReportAllocationsPerIteration(benchmark::State& state, long before) {
    const double iterations = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(AllocationCount() - before) / iterations);
}

// Runs the loop body and reports how many heap allocations it made per iteration.
template <class Body>
void MeasureAllocations(benchmark::State& state, Body body) {
    const long before = AllocationCount();
    body();
    ReportAllocationsPerIteration(state, before);
}

}  // namespace mf::bench

// All kept out of line: inlined into a caller, GCC may pair a malloc() it sees with a delete and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
    mf::bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    mf::bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
