#include "application.h"

#include "form_builder.h"
#include "love_action.h"
#include "window_description.h"
#include "window_icon_pixels.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace {

// The icon group's 16-colour images, the ones the window hands the desktop, from pixels built
// into the program: nothing is decoded.
QIcon windowIcon()
{
    QIcon icon;
    const auto add = [&icon](const std::uint32_t *pixels, int size) {
        icon.addPixmap(QPixmap::fromImage(
            QImage(reinterpret_cast<const uchar *>(pixels), size, size, QImage::Format_ARGB32)));
    };
    add(windowIcon32, windowIcon32Size);
    add(windowIcon16, windowIcon16Size);
    return icon;
}

} // namespace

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
