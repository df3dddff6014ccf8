// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "window_description.h"

#include <QWidget>

// Form1: the top-level window. Its controls are its children, reached by name.
class Form : public QWidget
{
    Q_OBJECT
public:
    explicit Form(const ControlRecord &record);

    template <typename Control = QWidget> Control *control(const QString &name) const
    {
        return findChild<Control *>(name, Qt::FindDirectChildrenOnly);
    }

    // The width of a text drawn in the window's font, in twips, as a name box draws it: the text
    // measured as given, so a box's own is its display text.
    float textWidth(const QString &text) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Colour m_background;
};
