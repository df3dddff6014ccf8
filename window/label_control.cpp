// SPDX-License-Identifier: GPL-2.0-or-later
#include "label_control.h"

#include "accessible_factory.h"
#include "system_colours.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

namespace {

// Breaks a caption into lines at runs of spaces only, each line as long as fits; a run of spaces
// stays at the end of its line, where it shows nothing. A word wider than the label gets a line
// of its own. Qt's own word wrapping would also break after hyphens, slashes and the separators
// inside a number.
QString breakAtSpaces(const QString &caption, const QFontMetricsF &metrics, qreal width)
{
    QStringList lines;
    for (const QString &paragraph : caption.split(u'\n')) {
        QString line;
        qsizetype position = 0;
        while (position < paragraph.size()) {
            qsizetype end = paragraph.indexOf(u' ', position);
            end = end < 0 ? paragraph.size() : end;
            while (end < paragraph.size() && paragraph.at(end) == u' ')
                ++end;
            const QStringView piece = QStringView(paragraph).sliced(position, end - position);
            const QString longer = line + piece.toString();
            QStringView shown(longer);
            while (shown.endsWith(u' '))
                shown.chop(1);
            if (!line.isEmpty() && metrics.horizontalAdvance(shown.toString()) > width) {
                lines.append(line);
                line = piece.toString();
            } else {
                line = longer;
            }
            position = end;
        }
        lines.append(line);
    }
    return lines.join(u'\n');
}

// What a screen reader is told of a label: its text is its name, even while the text is empty.
// Qt's own label interface would then name an empty label after the prompt that labels it, so
// an empty Label1 would be read as a second "Your love measure is".
class LabelAccessible : public QAccessibleWidget
{
public:
    explicit LabelAccessible(LabelControl *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? static_cast<const LabelControl *>(widget())->text() : name;
    }

    // Besides the prompts that label this one (from QAccessibleWidget), the control this one is
    // the prompt of.
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto related = QAccessibleWidget::relations(match);
        const QWidget *named = static_cast<const LabelControl *>(widget())->buddy();
        if ((match & QAccessible::Labelled) && named)
            related.append({QAccessible::queryAccessibleInterface(const_cast<QWidget *>(named)),
                            QAccessible::Labelled});
        return related;
    }
};

QAccessibleInterface *labelAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String(LabelControl::staticMetaObject.className()))
        if (auto *label = qobject_cast<LabelControl *>(object))
            return new LabelAccessible(label);
    return nullptr;
}

} // namespace

LabelControl::LabelControl(const QString &caption, Colour background, Colour text, QWidget *parent)
    : QLabel(caption, parent), m_background(background), m_text(text)
{
    installAccessibleFactoryOnce<labelAccessible>();
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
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
    const bool sameText = caption == text();
    // A new text is announced by QLabel itself; the same text again it passes over in silence.
    setText(caption);
    if (sameText) {
        update();
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

QString LabelControl::drawnText() const
{
    return breakAtSpaces(text(), QFontMetricsF(font(), this), contentsRect().width());
}

void LabelControl::paintEvent(QPaintEvent *)
{
    const LabelColours now = colours();
    QPainter painter(this);
    painter.fillRect(rect(), now.background);
    QPalette textPalette = palette();
    textPalette.setColor(QPalette::WindowText, now.text);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), textPalette, isEnabled(),
                          drawnText(), QPalette::WindowText);
}
