// SPDX-License-Identifier: GPL-2.0-or-later
#include "drawn_alone.h"

#include <QPainter>
#include <QRect>

QImage drawnAlone(const QString &text, const QSize &size, const QFont &font,
                  const QColor &background, const QColor &ink, qreal scale, int flags)
{
    QImage image((QSizeF(size) * scale).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(background);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRect(QPoint(0, 0), size), flags, text);
    return image;
}
