// Costs of the economy's hot paths: amount arithmetic and text run for every credit and every HUD
// redraw, progression formulas for every reward. Heap allocations are counted by replacing the
// global allocator in this program, and reported per iteration.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "economy/big_amount.h"
#include "economy/incremental_equation.h"
#include "economy/inventory_manager.h"
#include "economy/resource_data.h"
#include "platform/preferences_store.h"
#include "platform/scene.h"
#include "platform/sqlite_preferences_store.h"
#include "support/allocation_counter.h"

namespace mf {
namespace {

// Balances and prices of the kinds the HUD shows: plain, short thousands, suffixed.
const std::array<BigAmount, 8> kAmounts = {BigAmount(7),       BigAmount(1234),  BigAmount(0.3, 1),
                                           BigAmount(45.6, 2), BigAmount(2, 5),  BigAmount(123.456, 1),
                                           BigAmount(999.6),   BigAmount(0.5, 2)};

// The floor under the rows below: picking the two amounts of each step and keeping them, with no
// operation between. What a row takes above this is the operation's own cost.
void BM_AmountPickPair(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        BigAmount a = kAmounts[i & 7];
        BigAmount b = kAmounts[(i + 3) & 7];
        benchmark::DoNotOptimize(a.coefficient);
        benchmark::DoNotOptimize(b.magnitude);
        ++i;
    }
}
BENCHMARK(BM_AmountPickPair);

void BM_AmountAdd(benchmark::State& state) {
    std::size_t i = 0;
    bench::MeasureAllocations(state, [&] {
        for (auto _ : state) {
            BigAmount sum = kAmounts[i & 7] + kAmounts[(i + 3) & 7];
            benchmark::DoNotOptimize(sum);
            ++i;
        }
    });
}
BENCHMARK(BM_AmountAdd);

void BM_AmountSubtract(benchmark::State& state) {
    std::size_t i = 0;
    bench::MeasureAllocations(state, [&] {
        for (auto _ : state) {
            BigAmount difference = kAmounts[i & 7] - kAmounts[(i + 5) & 7];
            benchmark::DoNotOptimize(difference);
            ++i;
        }
    });
}
BENCHMARK(BM_AmountSubtract);

void BM_AmountMultiply(benchmark::State& state) {
    std::size_t i = 0;
    bench::MeasureAllocations(state, [&] {
        for (auto _ : state) {
            BigAmount product = kAmounts[i & 7] * kAmounts[(i + 1) & 7];
            benchmark::DoNotOptimize(product);
            ++i;
        }
    });
}
BENCHMARK(BM_AmountMultiply);

void BM_AmountMultiplyByDouble(benchmark::State& state) {
    std::size_t i = 0;
    bench::MeasureAllocations(state, [&] {
        for (auto _ : state) {
            BigAmount scaled = kAmounts[i & 7] * 1.25;
            benchmark::DoNotOptimize(scaled);
            ++i;
        }
    });
}
BENCHMARK(BM_AmountMultiplyByDouble);

void BM_AmountCompare(benchmark::State& state) {
    std::size_t i = 0;
    bench::MeasureAllocations(state, [&] {
        for (auto _ : state) {
            bool affordable = kAmounts[i & 7] >= kAmounts[(i + 2) & 7];
            benchmark::DoNotOptimize(affordable);
            ++i;
        }
    });
}
BENCHMARK(BM_AmountCompare);

// The HUD's path: into a buffer the caller owns.
void BM_AmountTextF2IntoBuffer(benchmark::State& state) {
    std::size_t i = 0;
    char buffer[32];
    bench::MeasureAllocations(state, [&] {
        for (auto _ : state) {
            std::size_t length = kAmounts[i & 7].WriteText(buffer, sizeof buffer, "F2");
            benchmark::DoNotOptimize(length);
            benchmark::DoNotOptimize(buffer);
            ++i;
        }
    });
}
BENCHMARK(BM_AmountTextF2IntoBuffer);

void BM_AmountTextF2ByValue(benchmark::State& state) {
    std::size_t i = 0;
    bench::MeasureAllocations(state, [&] {
        for (auto _ : state) {
            AmountText text = kAmounts[i & 7].Text("F2");
            benchmark::DoNotOptimize(text);
            ++i;
        }
    });
}
BENCHMARK(BM_AmountTextF2ByValue);

// Each text kind on its own, since the suffixed one and the fixed-point ones take other paths.
void BM_AmountTextF2Kind(benchmark::State& state) {
    const BigAmount amount = kAmounts[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(amount.ToString("F2"));
    char buffer[32];
    bench::MeasureAllocations(state, [&] {
        for (auto _ : state) {
            benchmark::DoNotOptimize(amount);
            std::size_t length = amount.WriteText(buffer, sizeof buffer, "F2");
            benchmark::DoNotOptimize(length);
            benchmark::DoNotOptimize(buffer);
        }
    });
}
BENCHMARK(BM_AmountTextF2Kind)->DenseRange(0, 7);

void BM_AmountToString(benchmark::State& state) {
    std::size_t i = 0;
    bench::MeasureAllocations(state, [&] {
        for (auto _ : state) {
            std::string text = kAmounts[i & 7].ToString("F2");
            benchmark::DoNotOptimize(text);
            ++i;
        }
    });
}
BENCHMARK(BM_AmountToString);

// Throughput rows: each turn runs one operation over a batch of precomputed pairs, so the loop's
// own cost is spread over the batch instead of sitting inside the figure. "per_op" is the time of a
// single operation. The pairs repeat the mix of the rows above (the same amounts, the same
// offsets), so each batch row reads against its single-operation row.
constexpr std::size_t kBatchSize = 256;

struct PairBatch {
    std::vector<BigAmount> left;
    std::vector<BigAmount> right;
};

PairBatch RepeatedPairs(std::size_t offset) {
    PairBatch pairs;
    for (std::size_t j = 0; j < kBatchSize; ++j) {
        pairs.left.push_back(kAmounts[j & 7]);
        pairs.right.push_back(kAmounts[(j + offset) & 7]);
    }
    return pairs;
}

// Amounts a long game meets at once: coefficients across the normal range, both signs now and
// then, magnitudes 0 to 8 in no order, and some zeros. Enough of them (more than a branch predictor
// can learn by heart, since the same batch runs every turn) that branches on the operands cannot be
// predicted, so this shows what a mispredicted branch costs.
constexpr std::size_t kScatteredSize = 8192;

PairBatch ScatteredPairs() {
    PairBatch pairs;
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    const auto amount = [&next] {
        const std::uint64_t r = next();
        if (r % 16 == 0) return BigAmount::Zero();
        const double unit = static_cast<double>(r >> 11) * 0x1p-53;  // [0, 1)
        const double coefficient = std::pow(10.0, unit * 5 - 2) * (r % 13 == 0 ? -1 : 1);
        return BigAmount(coefficient, static_cast<std::int32_t>((r >> 4) % 9));
    };
    for (std::size_t j = 0; j < kScatteredSize; ++j) {
        pairs.left.push_back(amount());
        pairs.right.push_back(amount());
    }
    return pairs;
}

void ReportPerOperation(benchmark::State& state, std::size_t batchSize) {
    const auto operations = static_cast<double>(state.iterations()) * static_cast<double>(batchSize);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(batchSize));
    // A rate of operations per second, inverted: the time of one operation, printed as e.g. "2.1ns".
    state.counters["per_op"] =
        benchmark::Counter(operations, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <class Operation>
void RunBatch(benchmark::State& state, const PairBatch& pairs, Operation operation) {
    using Result = decltype(operation(pairs.left[0], pairs.right[0]));
    using Stored = std::conditional_t<std::is_same_v<Result, bool>, unsigned char, Result>;  // no packed bits
    const std::size_t size = pairs.left.size();
    std::vector<Stored> results(size);
    const BigAmount* left = pairs.left.data();
    const BigAmount* right = pairs.right.data();
    Stored* out = results.data();
    bench::MeasureAllocations(state, [&] {
        for (auto _ : state) {
            benchmark::DoNotOptimize(left);
            benchmark::DoNotOptimize(right);
            for (std::size_t j = 0; j < size; ++j) out[j] = operation(left[j], right[j]);
            benchmark::DoNotOptimize(out);
            benchmark::ClobberMemory();
        }
    });
    ReportPerOperation(state, size);
}

const auto kAdd = [](const BigAmount& a, const BigAmount& b) { return a + b; };
const auto kSubtract = [](const BigAmount& a, const BigAmount& b) { return a - b; };
const auto kMultiply = [](const BigAmount& a, const BigAmount& b) { return a * b; };
const auto kMultiplyByDouble = [](const BigAmount& a, const BigAmount&) { return a * 1.25; };
const auto kCompare = [](const BigAmount& a, const BigAmount& b) { return a >= b; };

void BM_AmountAddBatch(benchmark::State& state) { RunBatch(state, RepeatedPairs(3), kAdd); }
BENCHMARK(BM_AmountAddBatch);
void BM_AmountSubtractBatch(benchmark::State& state) { RunBatch(state, RepeatedPairs(5), kSubtract); }
BENCHMARK(BM_AmountSubtractBatch);
void BM_AmountMultiplyBatch(benchmark::State& state) { RunBatch(state, RepeatedPairs(1), kMultiply); }
BENCHMARK(BM_AmountMultiplyBatch);
void BM_AmountMultiplyByDoubleBatch(benchmark::State& state) { RunBatch(state, RepeatedPairs(0), kMultiplyByDouble); }
BENCHMARK(BM_AmountMultiplyByDoubleBatch);
void BM_AmountCompareBatch(benchmark::State& state) { RunBatch(state, RepeatedPairs(2), kCompare); }
BENCHMARK(BM_AmountCompareBatch);

void BM_AmountAddScattered(benchmark::State& state) { RunBatch(state, ScatteredPairs(), kAdd); }
BENCHMARK(BM_AmountAddScattered);
void BM_AmountSubtractScattered(benchmark::State& state) { RunBatch(state, ScatteredPairs(), kSubtract); }
BENCHMARK(BM_AmountSubtractScattered);
void BM_AmountCompareScattered(benchmark::State& state) { RunBatch(state, ScatteredPairs(), kCompare); }
BENCHMARK(BM_AmountCompareScattered);

// The HUD's text path over a batch: the lengths are summed so no write can be dropped.
void RunTextBatch(benchmark::State& state, const std::vector<BigAmount>& amounts) {
    char buffer[32];
    bench::MeasureAllocations(state, [&] {
        for (auto _ : state) {
            benchmark::DoNotOptimize(amounts.data());
            std::size_t total = 0;
            for (const BigAmount& amount : amounts) {
                total += amount.WriteText(buffer, sizeof buffer, "F2");
                benchmark::DoNotOptimize(buffer);
            }
            benchmark::DoNotOptimize(total);
        }
    });
    ReportPerOperation(state, amounts.size());
}

void BM_AmountTextF2Batch(benchmark::State& state) { RunTextBatch(state, RepeatedPairs(0).left); }
BENCHMARK(BM_AmountTextF2Batch);
void BM_AmountTextF2ScatteredBatch(benchmark::State& state) { RunTextBatch(state, ScatteredPairs().left); }
BENCHMARK(BM_AmountTextF2ScatteredBatch);

void BM_EquationGetValue(benchmark::State& state) {
    const IncrementalEquation equation;
    float level = 1;
    bench::MeasureAllocations(state, [&] {
        for (auto _ : state) {
            double value = equation.GetValue(level);
            benchmark::DoNotOptimize(value);
            level = level >= 60 ? 1 : level + 1;  // across the curve and above it
        }
    });
}
BENCHMARK(BM_EquationGetValue);

void BM_EquationGetAlphaNvalue(benchmark::State& state) {
    const IncrementalEquation equation;
    float level = 1;
    bench::MeasureAllocations(state, [&] {
        for (auto _ : state) {
            BigAmount value = equation.GetAlphaNvalue(level);
            benchmark::DoNotOptimize(value);
            level = level >= 60 ? 1 : level + 1;
        }
    });
}
BENCHMARK(BM_EquationGetAlphaNvalue);

// A farming animal's credit: balance update, change event, every balance written to the disk
// store (which commits at frame ends, not here).
void BM_InventoryCreditOnDiskStore(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mf-bench-economy-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    {
        SqlitePreferencesStore disk(folder / "save.db");
        PreferencesStore::SetCurrent(&disk);
        ResourceData coins(ResourceType::Coins);
        ResourceData wood(ResourceType::Wood);
        Scene scene;
        InventoryManager& inventory = scene.CreateObject("inventory").AddComponent<InventoryManager>();
        inventory.availableResources = {&coins, &wood};
        int heard = 0;
        inventory.OnResourceChanged.Add(&heard, [&heard](ResourceType) { ++heard; });
        scene.Frame(1.0f / 60);
        inventory.AddResource(ResourceType::Coins, BigAmount(1));  // the keys exist from here on
        const BigAmount reward(12.5, 1);
        bench::MeasureAllocations(state, [&] {
            for (auto _ : state) inventory.AddResource(ResourceType::Coins, reward);
        });
        benchmark::DoNotOptimize(heard);
        PreferencesStore::SetCurrent(nullptr);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_InventoryCreditOnDiskStore);

}  // namespace
}  // namespace mf

BENCHMARK_MAIN();
