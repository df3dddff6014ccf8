// SPDX-License-Identifier: GPL-2.0-or-later
#include "palettes.h"

#include <QApplication>
#include <QStyle>

QPalette Palettes::standard()
{
    return QApplication::style()->standardPalette();
}

QPalette Palettes::dark()
{
    QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, darkText);
    dark.setColor(QPalette::Text, darkText);
    dark.setColor(QPalette::ButtonText, darkText);
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    dark.setColor(QPalette::HighlightedText, QColor(0xfc, 0xfc, 0xfc));
    return dark;
}
