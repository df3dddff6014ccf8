#pragma once

#include "system_colours.h"
#include "window_description.h"

#include <QLabel>

// A label whose colours are desktop colour references, looked up each time it is drawn so it
// follows the desktop's scheme while running. Opaque, borderless, left-aligned text that wraps
// at spaces and is cut off at the label's edges.
class LabelControl : public QLabel
{
    Q_OBJECT
public:
    LabelControl(const QString &caption, Colour background, Colour text, QWidget *parent);

    LabelColours colours() const;

    // Shows a new caption at once and tells assistive technology that the label's name, which is
    // its text, has changed.
    void setCaption(const QString &caption);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Colour m_background;
    Colour m_text;
};
