#include "form.h"

#include "system_colours.h"
#include "text_width.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

Form::Form(const ControlRecord &record) : m_background(record.background)
{
    // Everything beyond the controls shows the window's colour, so paint it ourselves.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

float Form::textWidth(const QString &text) const
{
    return float(textWidthInPixels(QFontMetricsF(font()), text) * twipsPerPixel);
}

void Form::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), desktopColour(m_background));
}
