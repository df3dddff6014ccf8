// SPDX-License-Identifier: GPL-2.0-or-later
#include "form_benchmark.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

// From the click on Command1 to Label1 repainted: the mouse press and release go through
// QApplication's event delivery, the action measures and formats, and the clock stops when the
// event loop has finished the repaint that drew Label1 and flushed the window.
namespace {

class PaintWatch : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

struct Names
{
    const char *name;
    QString first;
    QString second;
};

const std::array<Names, 4> &namePairs()
{
    static const std::array<Names, 4> pairs{
        Names{"short", QStringLiteral("Romeo"), QStringLiteral("Juliet")},
        Names{"40 chars", QString(40, u'm'), QString(38, u'W')},
        Names{"99 chars", QStringLiteral("Alexandra ").repeated(10).left(99),
              QStringLiteral("Maximilian ").repeated(9).left(98)},
        // Colour emoji come from a bitmap face, far dearer to measure than letters.
        Names{"mixed 40 chars",
              QString::fromUtf8("\U0001F469\U0001F3FD\u200D\U0001F4BB \u0645\u0631\u062D\u0628"
                                "\u0627 e\u0301\u0302 Love \U0001F44D\U0001F3FF abcd"),
              QString::fromUtf8("Ren\u00E9e \u0644\u064A\u0644\u0649 \U0001F600 Zo\u00EB")},
    };
    return pairs;
}

// Press and release straight to the button, as QApplication delivers them. QTest's clicks
// come so close together that the window system layer turns every other one into a
// double click.
void click(QWidget *button)
{
    const QPointF centre = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(button, &release);
}

// Two names of a million UTF-16 units each, of one script or kind.
const std::array<Names, 4> &millionUnitPairs()
{
    static const auto million = [](const char16_t *unit) {
        const QString text = QString::fromUtf16(unit);
        return text.repeated(1'000'000 / text.size() + 1).left(1'000'000);
    };
    static const std::array<Names, 4> pairs{
        Names{"letters", million(u"Alexandra "), million(u"Maximilian ")},
        Names{"tabs", million(u"Romeo\tJuliet\t"), million(u"Anna\tSmith\t")},
        Names{"right to left with digits", million(u"\u0645\u0631\u062D\u0628\u0627 123 "),
              million(u"\u05E9\u05E8\u05D4 2024 ")},
        Names{"CJK", million(u"\u4F60\u597D\u4E16\u754C"), million(u"\u611B\u60C5")},
    };
    return pairs;
}

void clickNames(benchmark::State &state, const Names &names)
{
    state.SetLabel(names.name);
    auto *first = benchmarkForm().control<QLineEdit>(QStringLiteral("Text1"));
    auto *second = benchmarkForm().control<QLineEdit>(QStringLiteral("Text2"));
    auto *button = benchmarkForm().control<QPushButton>(QStringLiteral("Command1"));
    auto *result = benchmarkForm().control<QLabel>(QStringLiteral("Label1"));
    PaintWatch watch;
    result->installEventFilter(&watch);
    bool swapped = false;
    std::vector<double> times;
    for (auto _ : state) {
        // An empty label before each click, so every click changes and repaints it.
        first->setText(swapped ? names.second : names.first);
        second->setText(swapped ? names.first : names.second);
        swapped = !swapped;
        result->clear();
        QCoreApplication::processEvents();
        watch.painted = false;

        const auto start = std::chrono::steady_clock::now();
        click(button);
        while (!watch.painted)
            QCoreApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double>(end - start).count());
        state.SetIterationTime(times.back());
    }
    // The median click, which a few slow ones (a page fault, the X server busy) do not move.
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    state.counters["median_us"] = times.empty() ? 0 : times[times.size() / 2] * 1e6;
    result->removeEventFilter(&watch);
}

void clickToRepaint(benchmark::State &state)
{
    clickNames(state, namePairs()[std::size_t(state.range(0))]);
}
BENCHMARK(clickToRepaint)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMicrosecond);

void clickMillionUnitNames(benchmark::State &state)
{
    clickNames(state, millionUnitPairs()[std::size_t(state.range(0))]);
}
BENCHMARK(clickMillionUnitNames)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
