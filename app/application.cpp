// SPDX-License-Identifier: GPL-2.0-or-later
#include "application.h"

#include "form_builder.h"
#include "love_action.h"
#include "window_description.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

namespace {

// The icon group's 16-colour images, the ones the window hands the desktop. Read as PNG with
// format detection off: detection would load every image plugin installed to ask it about the
// file, where Qt reads PNG itself. QIcon::addFile costs 1.4 M more of the 96.5 M instructions
// to the settled window (1.46 %).
QIcon windowIcon()
{
    QIcon icon;
    for (const int size : {32, 16}) {
        QImageReader reader(QStringLiteral(":/icons/%1x%1/apps/" LOVE_APP_ID ".png").arg(size),
                            QByteArrayLiteral("png"));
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
