#include "picture_control.h"

#include <QPainter>

PictureControl::PictureControl(const QString &resource, QWidget *parent)
    : QWidget(parent), m_picture(resource, "JPEG")
{
}

void PictureControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QPointF(0, 0), m_picture);
}
