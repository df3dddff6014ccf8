#include "label_control.h"

#include "system_colours.h"

#include <QAccessible>
#include <QPainter>
#include <QStyle>

LabelControl::LabelControl(const QString &caption, Colour background, Colour text, QWidget *parent)
    : QLabel(caption, parent), m_background(background), m_text(text)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
}

LabelColours LabelControl::colours() const
{
    const QColor background =
        m_background ? desktopColour(m_background) : palette().color(QPalette::Window);
    const QColor text = m_text ? desktopColour(m_text) : palette().color(QPalette::WindowText);
    return readableLabelColours(background, text);
}

void LabelControl::setCaption(const QString &caption)
{
    setText(caption);
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

void LabelControl::paintEvent(QPaintEvent *)
{
    const LabelColours now = colours();
    QPainter painter(this);
    painter.fillRect(rect(), now.background);
    QPalette textPalette = palette();
    textPalette.setColor(QPalette::WindowText, now.text);
    style()->drawItemText(&painter, contentsRect(), int(alignment()) | Qt::TextWordWrap,
                          textPalette, isEnabled(), text(), QPalette::WindowText);
}
