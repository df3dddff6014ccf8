// SPDX-License-Identifier: GPL-2.0-or-later
#include "application.h"

#include "fonts.h"
#include "form_builder.h"
#include "love_action.h"
#include "system_colours.h"
#include "window_description.h"

#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// Qt's messages while the QApplication is made, held back by a message handler installed for
// that time alone. Qt's failure to start a platform (no display to open) is a fatal message,
// after which Qt aborts: the handler turns it into the program's one line and status 1. The
// messages before it only explain that failure, so they go with it; when Qt does start, they
// are passed on to the handler as it was.
class StartupMessages
{
public:
    StartupMessages() : m_previous(qInstallMessageHandler(hold)) {}
    ~StartupMessages()
    {
        qInstallMessageHandler(m_previous);
        const std::lock_guard lock(s_mutex);
        for (const auto &message : s_held) {
            const QMessageLogContext context(nullIfEmpty(message.file), message.line,
                                             nullIfEmpty(message.function),
                                             nullIfEmpty(message.category));
            m_previous(message.type, context, message.text);
        }
        s_held.clear();
    }
    StartupMessages(const StartupMessages &) = delete;
    StartupMessages &operator=(const StartupMessages &) = delete;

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

    static void hold(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtFatalMsg) {
            std::fputs("love-calculator: needs a graphical session (X11 or Wayland), and no "
                       "display could be opened\n",
                       stderr);
            std::fflush(nullptr);
            std::_Exit(EXIT_FAILURE);
        }
        // Qt's platform plugins may report from threads of their own while they start.
        const std::lock_guard lock(s_mutex);
        s_held.push_back(
            {type, context.file, context.line, context.function, context.category, text});
    }

    static inline std::mutex s_mutex;
    static inline std::vector<Message> s_held;
    const QtMessageHandler m_previous;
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
    const StartupMessages held;
    auto application = std::make_unique<QApplication>(argc, argv);
    useDesktopMessageFace();
    useReadableStyle();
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
