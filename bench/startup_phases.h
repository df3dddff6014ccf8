// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Phase marks for the start-up benchmarks' instrumented builds (LOVE_STARTUP_PHASES): each mark
// prints the monotonic clock to standard error, which bench/startup_phases.py sets against the
// exec time frame_watch reports. In every other build the marks are nothing.
#ifdef LOVE_STARTUP_PHASES
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>

inline void lovePhase(const char *name)
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::fprintf(
        stderr, "phase %s %lld\n", name,
        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

// Marks the window's first expose and the start of its first paint.
class FirstPaintMarks : public QObject
{
public:
    explicit FirstPaintMarks(QWidget *window) : m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show && m_window->windowHandle())
            m_window->windowHandle()->installEventFilter(this);
        if (event->type() == QEvent::Expose && !m_exposed) {
            m_exposed = true;
            lovePhase("exposed");
            // The window paints and flushes while it handles its first expose: handled here,
            // the mark after it is the end of the first paint.
            watched->event(event);
            lovePhase("painted");
            return true;
        }
        if (watched == m_window && event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            lovePhase("first-paint");
        }
        return false;
    }

private:
    QWidget *m_window;
    bool m_exposed = false;
    bool m_painted = false;
};

#define LOVE_PHASE(name) lovePhase(name)
#define LOVE_MARK_FIRST_PAINT(window) FirstPaintMarks firstPaintMarks(window)
#else
#define LOVE_PHASE(name) ((void)0)
#define LOVE_MARK_FIRST_PAINT(window) ((void)0)
#endif
