#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdio>

// Quits the event loop once the window's first complete frame is out: the first paint event of
// the top-level window posts the quit, which runs only after that repaint has painted every
// child and flushed the backing store to the window system.
class QuitAfterFirstFrame : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_posted) {
            m_posted = true;
            QTimer::singleShot(0, QCoreApplication::instance(), [] {
                // The wall clock, for tools/bench-startup to subtract its launch time from.
                const auto now = std::chrono::system_clock::now().time_since_epoch();
                std::printf(
                    "first frame %lld\n",
                    (long long)std::chrono::duration_cast<std::chrono::microseconds>(now).count());
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_posted = false;
};
