// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_width.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <cmath>

namespace {

// Qt sums a line's advances in 26.6 fixed point, which wraps beyond 2^31 / 64 pixels; a line
// half as wide is far from that.
constexpr double widestLine = 1 << 24;

// A text box's tab stops, in pixels: Qt's default.
constexpr double tabStop = 80;

// The text laid out as its box lays it out, but in lines no wider than widestLine: Qt shapes the
// text once, in its own runs, whatever the lines, so the lines' widths add up to the width of the
// one line the box draws. Each line starts at the pen position modulo the tab stop, so its tabs
// reach the stops they reach in one line.
double measuredInLines(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    double width = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setPosition(QPointF(std::fmod(width, tabStop), 0));
        line.setLineWidth(widestLine);
        width += line.naturalTextWidth();
    }
    layout.endLayout();
    return width;
}

} // namespace

double textWidthInPixels(const QFont &font, QStringView text)
{
    // Not copied: both measures read the caller's characters in place.
    const QString given = QString::fromRawData(text.data(), text.size());
    // QFontMetricsF gives a short text the same width for less, but stops at U+009C, which it
    // takes for the end of a text, where a text box goes on and draws the rest.
    if (text.size() <= qtTextRunLength && !text.contains(QChar(0x9C)))
        return QFontMetricsF(font).horizontalAdvance(given);
    return measuredInLines(font, given);
}
