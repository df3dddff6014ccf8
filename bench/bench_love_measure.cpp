// SPDX-License-Identifier: GPL-2.0-or-later
#include "love_measure.h"

#include <QLocale>
#include <array>
#include <benchmark/benchmark.h>

namespace {

// Times the love measure's arithmetic and its number formatting, apart and together, with no
// window. The loops step through small tables of inputs, one entry per iteration, and hand the
// result to DoNotOptimize so the compiler cannot drop the work. Iterations are reported as items,
// so the output also gives a rate.
struct WidthPair
{
    float first;
    float second;
};

// Ordinary names, an exponent result, and the fault paths.
constexpr std::array widthPairs{
    WidthPair{1200, 900},    WidthPair{885, 1770}, WidthPair{1.5e9f, 45}, WidthPair{15, 1.2e9f},
    WidthPair{3e38f, 1e-3f}, WidthPair{0, 0},      WidthPair{900, 0},
};

void computeMeasure(benchmark::State &state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        // The index wraps: with seven pairs, iteration 7 takes pair 0 again.
        const WidthPair pair = widthPairs[i++ % widthPairs.size()];
        benchmark::DoNotOptimize(computeLoveMeasure(pair.first, pair.second));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(computeMeasure);

void formatMeasure(benchmark::State &state, QLocale::Language language,
                   QLocale::Territory territory)
{
    // Made before the loop, so looking up the locale's data is not timed.
    const QLocale locale(language, territory);
    constexpr std::array values{133.33333f, 66.666664f, 12345678.f, 0.00001234f, 100.f};
    std::size_t i = 0;
    for (auto _ : state) {
        QString text = formatLoveMeasure(values[i++ % values.size()], locale);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(formatMeasure, english, QLocale::English, QLocale::UnitedStates);
BENCHMARK_CAPTURE(formatMeasure, german, QLocale::German, QLocale::Germany);
BENCHMARK_CAPTURE(formatMeasure, arabic, QLocale::Arabic, QLocale::Egypt);

// What the click does after measuring: compute, then format in the user's locale.
void computeAndFormat(benchmark::State &state)
{
    // The default locale, taken from the environment here, so results can differ between machines.
    const QLocale locale;
    std::size_t i = 0;
    for (auto _ : state) {
        // Stays within the first three pairs: 1200/900, 885/1770 and 1.5e9/45.
        const WidthPair pair = widthPairs[i++ % 3];
        const LoveMeasure measure = computeLoveMeasure(pair.first, pair.second);
        QString text = formatLoveMeasure(measure.value, locale);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(computeAndFormat);

} // namespace

BENCHMARK_MAIN();
