// SPDX-License-Identifier: GPL-2.0-or-later
#include "form_benchmark.h"
#include "text_width.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <map>

// The program's text measuring against one plain QFontMetricsF call, in the window's font,
// reported per character so the sizes can be compared: linear means the same time per
// character at every size.
namespace {

// Each enumerator does double duty: the macros below paste it after Script:: and also use it as
// the case name, so renaming one renames its benchmarks in the reports.
enum class Script
{
    Latin,
    Mixed,
    Tabs,
    RightToLeftWithDigits,
    Cjk,
};

// The piece that sampleText repeats. It must not be empty for any enumerator, or sampleText's loop
// would never reach its length.
QString unitOf(Script script)
{
    switch (script) {
    case Script::Latin:
        return QStringLiteral("Lorem ipsum dolor sit amet, consectetur adipiscing elit. ");
    case Script::Mixed:
        // A ZWJ emoji with a skin tone, Arabic, stacked marks, a skin-toned emoji.
        return QString::fromUtf8("\U0001F469\U0001F3FD\u200D\U0001F4BB "
                                 "\u0645\u0631\u062D\u0628\u0627 e\u0301\u0302 Love "
                                 "\U0001F44D\U0001F3FF abcd ");
    case Script::Tabs:
        return QStringLiteral("Romeo\tJuliet\t");
    case Script::RightToLeftWithDigits:
        return QString::fromUtf8("\u0645\u0631\u062D\u0628\u0627 123 ");
    case Script::Cjk:
        return QString::fromUtf8("\u4F60\u597D\u4E16\u754C");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

// The text is built on first use, before the caller's timed loop, and shared by every benchmark
// that asks for the same script and length. The reference stays good because a std::map does not
// move its elements when others are added.
const QString &sampleText(Script script, qsizetype length)
{
    static std::map<std::pair<Script, qsizetype>, QString> cache;
    // A new key gets an empty string here, which the next test takes as not built yet.
    QString &text = cache[{script, length}];
    if (text.isEmpty()) {
        const QString unit = unitOf(script);
        // Room for the last append to overshoot: at length 10 the 57-unit Latin piece goes in once
        // whole and is then cut to "Lorem ipsu".
        text.reserve(length + unit.size());
        while (text.size() < length)
            text.append(unit);
        // Lengths count UTF-16 units, not visible characters, so the cut may fall inside a word or
        // a cluster: Mixed at 10 stops after two letters of the Arabic word.
        text.truncate(length);
    }
    return text;
}

// The rate is length times iterations over time, and kInvert turns it into time per unit: 1000
// units measured in 5 µs show as 5 ns.
void reportPerCharacter(benchmark::State &state, qsizetype length)
{
    state.SetItemsProcessed(state.iterations() * length);
    state.counters["time_per_char"] =
        benchmark::Counter(double(length), benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}

void horizontalAdvance(benchmark::State &state, Script script)
{
    const QString &text = sampleText(script, state.range(0));
    // Made once outside the loop, so only the measuring is timed.
    const QFontMetricsF metrics(benchmarkForm().font());
    for (auto _ : state)
        benchmark::DoNotOptimize(metrics.horizontalAdvance(text));
    reportPerCharacter(state, text.size());
}

void textWidthInPixels(benchmark::State &state, Script script)
{
    const QString &text = sampleText(script, state.range(0));
    const QFont font = benchmarkForm().font();
    // The benchmark's own name hides the measuring function of the same name from ordinary lookup;
    // the Qt argument types find it again.
    for (auto _ : state)
        benchmark::DoNotOptimize(textWidthInPixels(font, text));
    reportPerCharacter(state, text.size());
}

void formTextWidth(benchmark::State &state, Script script)
{
    const QString &text = sampleText(script, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(benchmarkForm().textWidth(text));
    reportPerCharacter(state, text.size());
}

// What showing the same text costs Text1: taking it and painting it once.
void textBoxShows(benchmark::State &state, Script script)
{
    const QString &text = sampleText(script, state.range(0));
    auto *box = benchmarkForm().control<QLineEdit>(QStringLiteral("Text1"));
    for (auto _ : state) {
        box->setText(text);
        // Paints before returning, where update() would only queue a paint that this loop never
        // runs.
        box->repaint();
        // Emptying the box is not timed, and makes the next setText a real change.
        state.PauseTiming();
        box->clear();
        state.ResumeTiming();
    }
    reportPerCharacter(state, text.size());
}

// Registers names such as horizontalAdvance/Latin/1000; each Arg arrives as state.range(0).
#define LOVE_TEXT_WIDTH_BENCHMARK(function, script)                                                \
    BENCHMARK_CAPTURE(function, script, Script::script)                                            \
        ->Arg(10)                                                                                  \
        ->Arg(1000)                                                                                \
        ->Arg(100'000)                                                                             \
        ->Arg(1'000'000)                                                                           \
        ->Unit(benchmark::kMicrosecond)

LOVE_TEXT_WIDTH_BENCHMARK(horizontalAdvance, Latin);
LOVE_TEXT_WIDTH_BENCHMARK(textWidthInPixels, Latin);
LOVE_TEXT_WIDTH_BENCHMARK(formTextWidth, Latin);
LOVE_TEXT_WIDTH_BENCHMARK(textBoxShows, Latin);
LOVE_TEXT_WIDTH_BENCHMARK(horizontalAdvance, Mixed);
LOVE_TEXT_WIDTH_BENCHMARK(textWidthInPixels, Mixed);
LOVE_TEXT_WIDTH_BENCHMARK(formTextWidth, Mixed);
LOVE_TEXT_WIDTH_BENCHMARK(textBoxShows, Mixed);

// Names of a million units in other scripts: Qt's own measure against the program's.
#define LOVE_LONG_TEXT_WIDTH_BENCHMARK(function, script)                                           \
    BENCHMARK_CAPTURE(function, script, Script::script)                                            \
        ->Arg(1'000'000)                                                                           \
        ->Unit(benchmark::kMillisecond)

LOVE_LONG_TEXT_WIDTH_BENCHMARK(horizontalAdvance, Tabs);
LOVE_LONG_TEXT_WIDTH_BENCHMARK(textWidthInPixels, Tabs);
LOVE_LONG_TEXT_WIDTH_BENCHMARK(horizontalAdvance, RightToLeftWithDigits);
LOVE_LONG_TEXT_WIDTH_BENCHMARK(textWidthInPixels, RightToLeftWithDigits);
LOVE_LONG_TEXT_WIDTH_BENCHMARK(horizontalAdvance, Cjk);
LOVE_LONG_TEXT_WIDTH_BENCHMARK(textWidthInPixels, Cjk);

} // namespace
