// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture_control.h"

#include <QImageReader>
#include <QPainter>

PictureControl::PictureControl(const QString &resource, QWidget *parent) : QLabel(parent)
{
    // The pictures are JPEG: asking the JPEG reader alone, with detection off, keeps Qt from
    // loading every image plugin it has to ask each whether it reads the file.
    QImageReader reader(resource, QByteArrayLiteral("jpeg"));
    reader.setAutoDetectImageFormat(false);
    setPixmap(QPixmap::fromImage(reader.read()));
}

void PictureControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QPointF(0, 0), pixmap());
}
