// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture_control.h"

#include <QPainter>

PictureControl::PictureControl(const QString &resource, QWidget *parent) : QLabel(parent)
{
    setPixmap(QPixmap(resource));
}

void PictureControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QPointF(0, 0), pixmap());
}
