#include "application.h"

#include "form_builder.h"
#include "love_action.h"
#include "window_description.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>

namespace {

// The icon group's 16-colour images, the ones the window hands the desktop. Read as PNG with
// format detection off, so Qt's own PNG reader decodes them and no image plugin is loaded.
QIcon windowIcon()
{
    QIcon icon;
    for (const QString &image :
         {QStringLiteral(":/icons/32x32.png"), QStringLiteral(":/icons/16x16.png")}) {
        QImageReader reader(image, QByteArrayLiteral("png"));
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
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
