// SPDX-License-Identifier: GPL-2.0-or-later
#include "drawn_in_box.h"

#include <QLineEdit>
#include <QRect>
#include <QVariant>

int drawnWidthInBox(QLineEdit &box)
{
    const auto caretAt = [&box](qsizetype position) {
        box.setCursorPosition(int(position));
        return box.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    };
    const int start = caretAt(0);
    return caretAt(box.text().size()) - start;
}
