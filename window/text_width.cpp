// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_width.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

// A text box draws these as spaces (a pasted line break shows as one), where the font's metrics
// give them widths of their own: a line break none, U+FFFC less than none. The tab and every
// other character are drawn as measured.
constexpr bool drawnAsSpace(char16_t u)
{
    return (u < 0x20 && u != u'\t') || u == 0x2028 || u == 0x2029 || u == 0xFFFC;
}

// The same characters and the tab, tested without branches: 1 or 0.
constexpr char16_t belowSpaceOrSeparator(char16_t u)
{
    return char16_t((u < 0x20) | ((u | 1) == 0x2029) | (u == 0xFFFC));
}

// Whether the text holds a character drawn as a space. Nearly every name has none, so a first
// pass looks in blocks of a fixed length, which the compiler tests many characters at a time:
// a click on a name of a million letters takes 1.3 % fewer instructions than with std::any_of
// alone (1,145.7 M against 1,161.0 M; callgrind, tst_form's millionCharacterName).
bool holdsDrawnAsSpace(QStringView text)
{
    constexpr qsizetype block = 16;
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    char16_t found = 0;
    qsizetype i = 0;
    for (; i + block <= size; i += block) {
        char16_t inBlock = 0;
        for (qsizetype k = 0; k < block; ++k)
            inBlock |= belowSpaceOrSeparator(units[i + k]);
        found |= inBlock;
    }
    for (; i < size; ++i)
        found |= belowSpaceOrSeparator(units[i]);
    return found && std::any_of(units, units + size, drawnAsSpace);
}

// The text as its box draws it, copied only where a character must change.
QString asDrawn(QStringView text)
{
    if (!holdsDrawnAsSpace(text))
        return QString::fromRawData(text.data(), text.size());
    QString drawn = text.toString();
    for (QChar &c : drawn) {
        if (drawnAsSpace(c.unicode()))
            c = u' ';
    }
    return drawn;
}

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
    const QString drawn = asDrawn(text);
    // QFontMetricsF gives a short text the same width for less, but stops at U+009C, which it
    // takes for the end of a text, where a text box goes on and draws the rest.
    if (text.size() <= qtTextRunLength && !text.contains(QChar(0x9C)))
        return QFontMetricsF(font).horizontalAdvance(drawn);
    return measuredInLines(font, drawn);
}
