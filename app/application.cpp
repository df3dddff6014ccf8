// SPDX-License-Identifier: GPL-2.0-or-later
#include "application.h"

#include "fonts.h"
#include "form_builder.h"
#include "love_action.h"
#include "system_colours.h"
#include "window_description.h"

#include <QEvent>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The program's lines for a window system it cannot start on.
constexpr const char *noDisplay =
    "love-calculator: needs a graphical session (X11 or Wayland), and no display could be "
    "opened\n";
constexpr const char *brokenWayland =
    "love-calculator: the Wayland connection broke while the window system was starting: the "
    "compositor hung up, or does not speak Wayland\n";
constexpr const char *noAnswer =
    "love-calculator: the window system did not answer within 30 seconds\n";

[[noreturn]] void refuse(const char *line)
{
    std::fputs(line, stderr);
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

// Qt's messages from the making of the QApplication until a window of the program is first
// exposed, held back by a message handler installed for that time alone. Qt's failure to start
// a platform (no display to open) is a fatal message while the QApplication is made, after
// which Qt aborts: the handler turns it into the program's one line and status 1. Qt's Wayland
// plugin ends the process itself, with _exit() right after its warning, when the connection
// breaks (a compositor that hangs up at once or speaks another protocol); Qt 6.4 finds that
// only once its event thread first reads, which may be after the QApplication is made, so the
// holding lasts until the window system has shown a window. The messages before either failure
// only explain it, so they go with it; once a window shows (or the program ends first), they
// are passed on to the handler as it was.
class StartupMessages : public QObject
{
public:
    explicit StartupMessages(QObject *parent = nullptr) : QObject(parent)
    {
        s_previous = qInstallMessageHandler(hold);
    }
    ~StartupMessages() override { release(); }
    StartupMessages(const StartupMessages &) = delete;
    StartupMessages &operator=(const StartupMessages &) = delete;

    // The QApplication is made: a fatal message now is the program's, passed on as such.
    static void applicationMade() { s_making = false; }

    // Watches for the first window exposed, and passes the held messages on then.
    void watch(QApplication &application) { application.installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && watched->isWindowType() &&
            static_cast<QWindow *>(watched)->isExposed()) {
            QCoreApplication::instance()->removeEventFilter(this);
            release();
        }
        return false;
    }

private:
    struct Message
    {
        QtMsgType type;
        QByteArray file;
        int line;
        QByteArray function;
        QByteArray category;
        QString text;
    };

    static const char *nullIfEmpty(const QByteArray &text)
    {
        return text.isEmpty() ? nullptr : text.constData();
    }

    void release()
    {
        if (m_released)
            return;
        m_released = true;
        qInstallMessageHandler(s_previous);
        const std::lock_guard lock(s_mutex);
        passOn();
    }

    // With s_mutex held.
    static void passOn()
    {
        for (const auto &message : s_held) {
            const QMessageLogContext context(nullIfEmpty(message.file), message.line,
                                             nullIfEmpty(message.function),
                                             nullIfEmpty(message.category));
            s_previous(message.type, context, message.text);
        }
        s_held.clear();
    }

    static void hold(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtFatalMsg && s_making)
            refuse(noDisplay);
        // Qt 6.4 to 6.8 word both of the Wayland plugin's last warnings so.
        if (type == QtWarningMsg && text.startsWith(QLatin1String("The Wayland connection")))
            refuse(brokenWayland);
        // Qt's platform plugins may report from threads of their own while they start.
        const std::lock_guard lock(s_mutex);
        if (type == QtFatalMsg) {
            // The program's own failure: what came before it first, then it, as ever.
            passOn();
            s_previous(type, context, text);
            return;
        }
        s_held.push_back(
            {type, context.file, context.line, context.function, context.category, text});
    }

    static inline std::mutex s_mutex;
    static inline std::vector<Message> s_held;
    static inline QtMessageHandler s_previous = nullptr;
    static inline std::atomic<bool> s_making = true;
    bool m_released = false;
};

// Ends the program with its line when the QApplication is not made within 30 seconds: a socket
// that answers in another protocol and hangs up can leave libwayland 1.23 reading the same
// partial message for good, and a display server that accepts and never answers leaves any
// client waiting. A window system answers within a second on a machine under load.
class StartupWatchdog
{
public:
    StartupWatchdog()
        : m_thread([this] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::seconds(30), [this] { return m_made; }))
                  refuse(noAnswer);
          })
    {}
    ~StartupWatchdog()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_made = true;
        }
        m_done.notify_one();
        m_thread.join();
    }
    StartupWatchdog(const StartupWatchdog &) = delete;
    StartupWatchdog &operator=(const StartupWatchdog &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_made = false;
    std::thread m_thread;
};

// The icon group's 16-colour images, the ones the window hands the desktop. Read as BMP with
// format detection off: detection would load every image plugin installed to ask it about the
// file, where Qt reads BMP itself. QIcon::addFile costs 1.4 M more of the 96.5 M instructions
// to the settled window (1.46 %). BMP, not PNG: decoding a PNG maps pages of libpng and zlib
// that nothing else at start touches, 128 KiB of peak RSS (bench/README.md, Memory).
QIcon windowIcon()
{
    QIcon icon;
    for (const int size : {32, 16}) {
        QImageReader reader(QStringLiteral(":/window-icon/%1x%1.bmp").arg(size),
                            QByteArrayLiteral("bmp"));
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

} // namespace

std::unique_ptr<QApplication> createApplication(int &argc, char **argv)
{
    auto *held = new StartupMessages;
    std::unique_ptr<QApplication> application;
    {
        const StartupWatchdog watchdog;
        application = std::make_unique<QApplication>(argc, argv);
    }
    StartupMessages::applicationMade();
    // A platform that started without a screen (linuxfb with no frame buffer) has nowhere to
    // put the window: Qt would abort when it is made.
    if (!QGuiApplication::primaryScreen())
        refuse(noDisplay);
    useDesktopMessageFace();
    useReadableStyle();
    // The application owns it from here, and it passes what it held on at the latest as the
    // application goes.
    held->setParent(application.get());
    held->watch(*application);
    return application;
}

void describeApplication()
{
    QApplication::setApplicationVersion(QStringLiteral(LOVE_VERSION_TEXT));
    QApplication::setDesktopFileName(QStringLiteral(LOVE_APP_ID));
    QApplication::setWindowIcon(windowIcon());
}

std::unique_ptr<Form> createForm1()
{
    auto form = buildForm(windowDescription());
    attachLoveAction(*form);
    return form;
}
