// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "system_colours.h"
#include "window_description.h"

#include <QLabel>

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
    // which is its text, is new, also when it is the same text again.
    void setCaption(const QString &caption);

protected:
    void paintEvent(QPaintEvent *event) override;

    // What is drawn for the label's text: the text broken into lines at spaces.
    virtual QString drawnText() const;

private:
    Colour m_background;
    Colour m_text;
};
