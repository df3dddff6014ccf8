// SPDX-License-Identifier: GPL-2.0-or-later
#include "form.h"

#include "accessible_factory.h"
#include "system_colours.h"
#include "text_width.h"

#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>

namespace {

// A plain top-level widget reads as a filler to assistive technology; Form1 is a window.
QAccessibleInterface *accessibleForm(const QString &className, QObject *object)
{
    if (className == QLatin1String("Form") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

Form::Form(const ControlRecord &record) : m_background(record.background)
{
    installAccessibleFactoryOnce<accessibleForm>();
    // Everything beyond the controls shows the window's colour, so paint it ourselves.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

float Form::textWidth(const QString &text) const
{
    return float(textWidthInPixels(font(), text) * twipsPerPixel);
}

void Form::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), desktopColour(m_background));
}
