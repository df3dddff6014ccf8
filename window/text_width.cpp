// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_width.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>
#include <limits>

namespace {

// Qt sums advances in 26.6 fixed point: a sum beyond this many pixels wraps.
constexpr double fixedPointLimit = double(std::numeric_limits<int>::max()) / 64;

// A text box draws these as spaces (a pasted line break shows as one), where the font's metrics
// give them widths of their own: a line break none, U+FFFC less than none. The tab and every
// other character are drawn as measured.
constexpr bool drawnAsSpace(char16_t u)
{
    return (u < 0x20 && u != u'\t') || u == 0x2028 || u == 0x2029 || u == 0xFFFC;
}

// Whether any character of the text passes the test, which must not branch. A long name is
// scanned twice; looked for in blocks of a fixed length, which the compiler tests many
// characters at a time, a click on a name of a million letters takes 3.4 % fewer instructions
// than with std::any_of (914.9 M against 947.0 M; callgrind, tst_form's millionCharacterName).
template <typename Test> bool anyInBlocks(QStringView text, Test test)
{
    constexpr qsizetype block = 16;
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    char16_t found = 0;
    qsizetype i = 0;
    for (; i + block <= size; i += block) {
        char16_t inBlock = 0;
        for (qsizetype k = 0; k < block; ++k)
            inBlock |= char16_t(test(units[i + k]));
        found |= inBlock;
    }
    for (; i < size; ++i)
        found |= char16_t(test(units[i]));
    return found;
}

// The characters drawn as spaces and the tab, tested without branches.
constexpr bool belowSpaceOrSeparator(char16_t u)
{
    return (u < 0x20) | ((u | 1) == 0x2029) | (u == 0xFFFC);
}

bool holdsDrawnAsSpace(QStringView text)
{
    return anyInBlocks(text, belowSpaceOrSeparator) &&
           std::any_of(text.utf16(), text.utf16() + text.size(), drawnAsSpace);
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

// Qt's own width of the text, in one call. QFontMetricsF stops at U+009C, which it takes for
// the end of a text, where a text box goes on and draws the rest: such a text is laid out on
// one line the way the box lays it out.
double measuredByQt(const QFont &font, const QFontMetricsF &metrics, QStringView text)
{
    const QString drawn = asDrawn(text);
    if (!text.contains(QChar(0x9C)))
        return metrics.horizontalAdvance(drawn);
    QTextLayout layout(drawn, font);
    QTextOption option;
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.naturalTextWidth();
}

// The width of a tab whose pen stands at `pen` pixels, worked out as Qt's engine does: to the
// next stop of its default 80 pixels, in 1/64 pixels, the quotient rounded before it is
// truncated.
double tabWidth(double pen)
{
    constexpr qint64 stop = 80 * 64;
    const qint64 x = qRound64(pen * 64);
    const qint64 stopsBefore = ((x * 64 + stop / 2) / stop) / 64;
    return double((stopsBefore + 1) * stop - x) / 64;
}

// The width summed in double precision over the runs Qt's engine shapes one by one: it starts
// a run at each tab (the tab is a run of its own, as wide as the pen position makes it) and
// cuts runs every textWidthPieceLength units, so each piece here is one of its runs where the
// text between two tabs is one script in one direction.
double measuredInPieces(const QFont &font, const QFontMetricsF &metrics, QStringView text)
{
    double width = 0;
    for (qsizetype begin = 0; begin < text.size();) {
        if (text[begin] == u'\t') {
            width += tabWidth(width);
            ++begin;
            continue;
        }
        QStringView piece = text.sliced(begin, std::min(text.size() - begin, textWidthPieceLength));
        if (const qsizetype tab = piece.indexOf(u'\t'); tab >= 0)
            piece.truncate(tab);
        width += measuredByQt(font, metrics, piece);
        begin += piece.size();
    }
    return width;
}

// Anything but Latin letters, digits, punctuation and spaces, the tab and what is drawn as a
// space, tested without branches: a text without these is one script in one direction between
// its tabs.
constexpr bool isBeyondPlainLatin(char16_t u)
{
    const bool plainLatin =
        (char16_t(u - 0x20) < 0x5F) | ((char16_t(u - 0xA0) < 0x1B0) & (u != 0xAD));
    return !(plainLatin | belowSpaceOrSeparator(u));
}

} // namespace

double textWidthInPixels(const QFont &font, QStringView text)
{
    const QFontMetricsF metrics(font);
    if (text.size() <= textWidthPieceLength)
        return measuredByQt(font, metrics, text);
    const double inPieces = measuredInPieces(font, metrics, text);
    // Elsewhere Qt's runs start where script or direction change, so its own cuts are not
    // known here and may fall inside a cluster: its one call gives the width the box draws. A
    // cut inside a cluster changes a few glyphs of 4,096 units, far less than the margin.
    if (!anyInBlocks(text, isBeyondPlainLatin) || inPieces > 0.9 * fixedPointLimit)
        return inPieces;
    return measuredByQt(font, metrics, text);
}
