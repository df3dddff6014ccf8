// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "system_colours.h"
#include "window_description.h"

#include <QLabel>
#include <QStringList>

// A label whose colours are desktop colour references, looked up each time it is drawn so it
// follows the desktop's scheme while running. Opaque, borderless, left-aligned text that breaks
// into lines at spaces only; a word wider than the label stays whole on its line, and whatever
// falls outside the label is cut off. The label never grows.
class LabelControl : public QLabel
{
    Q_OBJECT
public:
    LabelControl(const QString &caption, Colour background, Colour text, QWidget *parent);

    LabelColours colours() const;

    // Shows a new caption at once and tells assistive technology once that the label's name,
    // which is its text, is new, also when it is the same text again. Where the caption is too
    // wide for one line, the first of the shorter forms that fits is drawn instead (the last
    // one if none fits); the caption itself stays the label's text.
    void setCaption(const QString &caption, const QStringList &shorterForms = {});

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString drawnText() const;
    QString chooseDrawnText() const;
    bool inkFits(const QString &line) const;

    Colour m_background;
    Colour m_text;
    QString m_shortenedCaption; // the caption that m_shorterForms were given for
    QStringList m_shorterForms;

    // What was drawn last, and for what: the choice costs a few trial drawings.
    struct DrawnFor
    {
        QString caption;
        QSize size;
        qreal scale = 0;
        QFont font;
        bool operator==(const DrawnFor &) const = default;
    };
    mutable DrawnFor m_drawnFor;
    mutable QString m_drawn;
};
