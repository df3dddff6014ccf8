// SPDX-License-Identifier: GPL-2.0-or-later
#include "application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

// A long paste as a user makes it, timed from inside: either the program's Form1 (its window
// code and font set-up, as the program builds them) or the plainest window with one line edit,
// maximum length lifted, in the same place. The box has the focus; a line "ready" on standard
// output says so, and then the paste is whatever the session sends (Ctrl+V from outside, the
// clipboard owned by another process), or with --set-text N the box is given N clusters "क्ष"
// (KA, VIRAMA, SSA) with setText, no clipboard involved. Printed when the window has been idle
// for a while after the paste:
//
//   pasted UNITS  key-to-text MS  first-paint MS  to-idle MS  later-paints N  longest-later MS
//   later-busy MS
//
// key-to-text: the key press to the text in the box (the clipboard's transfer included);
// first-paint: how long the box's first paint with the text took; to-idle: the key press to
// the event loop free again after that paint; later-paints: the box's paints in the next
// --linger seconds (the caret blinks), the longest of them and their sum. A window busy for all
// of to-idle and for each later paint cannot take a click meanwhile.
namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

class PasteWatch : public QObject
{
public:
    PasteWatch(QLineEdit *box, double lingerSeconds) : m_box(box), m_linger(lingerSeconds)
    {
        QObject::connect(box, &QLineEdit::textChanged, this, [this] {
            if (m_pressed && !m_texted) {
                m_texted = true;
                m_textAt = Clock::now();
            }
        });
    }

    void startedByHand()
    {
        m_pressed = true;
        m_pressedAt = Clock::now();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_box && event->type() == QEvent::KeyPress && !m_pressed &&
            static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste))
            startedByHand();
        if (watched != m_box || event->type() != QEvent::Paint || !m_texted)
            return false;
        // The paint itself, timed around the box's own handling of it.
        const Clock::time_point start = Clock::now();
        static_cast<QObject *>(m_box)->event(event);
        const Clock::duration took = Clock::now() - start;
        if (!m_painted) {
            m_painted = true;
            m_firstPaint = took;
            // Back in the event loop once what the paint left queued has run.
            QTimer::singleShot(0, this, [this] {
                m_idleAt = Clock::now();
                QTimer::singleShot(int(m_linger * 1000), this, [this] { report(); });
            });
        } else {
            ++m_laterPaints;
            m_longestLater = std::max(m_longestLater, took);
            m_laterBusy += took;
        }
        return true;
    }

private:
    void report()
    {
        std::printf("pasted %lld  key-to-text %.3f  first-paint %.3f  to-idle %.3f  "
                    "later-paints %d  longest-later %.3f  later-busy %.3f\n",
                    static_cast<long long>(m_box->text().size()),
                    milliseconds(m_textAt - m_pressedAt), milliseconds(m_firstPaint),
                    milliseconds(m_idleAt - m_pressedAt), m_laterPaints,
                    milliseconds(m_longestLater), milliseconds(m_laterBusy));
        std::fflush(stdout);
        QApplication::quit();
    }

    QLineEdit *m_box;
    double m_linger;
    bool m_pressed = false;
    bool m_texted = false;
    bool m_painted = false;
    Clock::time_point m_pressedAt;
    Clock::time_point m_textAt;
    Clock::time_point m_idleAt;
    Clock::duration m_firstPaint{};
    int m_laterPaints = 0;
    Clock::duration m_longestLater{};
    Clock::duration m_laterBusy{};
};

int usage()
{
    std::fputs("usage: love_paste_watch program|plain [--set-text CLUSTERS] [--linger SECONDS]\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2)
        return usage();
    const bool program = std::strcmp(argv[1], "program") == 0;
    if (!program && std::strcmp(argv[1], "plain") != 0)
        return usage();
    long long setText = 0;
    double linger = 2;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--set-text") == 0 && i + 1 < argc)
            setText = std::atoll(argv[++i]);
        else if (std::strcmp(argv[i], "--linger") == 0 && i + 1 < argc)
            linger = std::atof(argv[++i]);
        else
            return usage();
    }
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);

    std::unique_ptr<QWidget> window;
    QLineEdit *box = nullptr;
    if (program) {
        std::unique_ptr<Form> form = createForm1();
        box = form->control<QLineEdit>(QStringLiteral("Text1"));
        window = std::move(form);
    } else {
        // Form1's size, and its first box's place and size.
        window = std::make_unique<QWidget>();
        window->resize(565, 633);
        box = new QLineEdit(window.get());
        box->setGeometry(72, 136, 401, 33);
        box->setMaxLength(std::numeric_limits<int>::max());
    }
    box->setFocus(Qt::OtherFocusReason);
    PasteWatch watch(box, linger);
    box->installEventFilter(&watch);
    window->show();
    QTimer::singleShot(0, &application, [&] {
        std::puts("ready");
        std::fflush(stdout);
        if (setText) {
            watch.startedByHand();
            box->setText(QStringLiteral(u"\u0915\u094D\u0937").repeated(setText));
        }
    });
    return application.exec();
}
