#include "picture_control.h"

#include <QPainter>

PictureControl::PictureControl(const QString &resource, QWidget *parent) : QLabel(parent)
{
    setPixmap(QPixmap(resource, "JPEG"));
}

void PictureControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QPointF(0, 0), pixmap());
}
