// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_width.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>

namespace {

// How far either side of the cut the boundary search looks first.
constexpr qsizetype lookAround = 64;

// Letters, digits and punctuation up to U+02FF: never joined to a neighbour in a cluster.
bool isClusterFree(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u < 0x300 && u != 0xAD);
}

// A grapheme boundary at or before `from` and after `begin` that holds whatever comes before
// it: two cluster-free characters side by side. Otherwise `begin`, a known boundary.
qsizetype knownBoundary(QStringView text, qsizetype begin, qsizetype from)
{
    for (qsizetype p = from; p > begin; --p) {
        if (isClusterFree(text[p]) && isClusterFree(text[p - 1]))
            return p;
    }
    return begin;
}

// The last grapheme boundary at or before `end`, so no cluster (emoji sequence, stacked
// marks, surrogate pair, flag) is cut in two. The search starts at a known boundary: one
// starting anywhere else could begin inside a long cluster or pair regional indicators the
// wrong way round, and would then report boundaries that are not there.
qsizetype splitPoint(QStringView text, qsizetype begin, qsizetype end)
{
    const qsizetype windowStart = knownBoundary(text, begin, std::max(begin, end - lookAround));
    const qsizetype windowEnd = std::min(text.size(), end + lookAround);
    const QStringView window = text.sliced(windowStart, windowEnd - windowStart);
    unsigned char buffer[textWidthPieceLength + lookAround + 1];
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, window.data(), window.size(), buffer,
                               qsizetype(sizeof buffer));
    finder.setPosition(end - windowStart);
    if (!finder.isAtBoundary())
        finder.toPreviousBoundary();
    const qsizetype split = windowStart + finder.position();
    return split > begin ? split : end; // one cluster longer than a piece: cut it anyway
}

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

// Whether the piece holds a character drawn as a space. Nearly every name has none, so a first
// pass looks in blocks of a fixed length, which the compiler tests many characters at a time: a
// fraction of a nanosecond a character, next to the tens that shaping takes.
bool holdsDrawnAsSpace(QStringView piece)
{
    constexpr qsizetype block = 16;
    const char16_t *text = piece.utf16();
    const qsizetype size = piece.size();
    char16_t found = 0;
    qsizetype i = 0;
    for (; i + block <= size; i += block) {
        char16_t inBlock = 0;
        for (qsizetype k = 0; k < block; ++k)
            inBlock |= belowSpaceOrSeparator(text[i + k]);
        found |= inBlock;
    }
    for (; i < size; ++i)
        found |= belowSpaceOrSeparator(text[i]);
    return found && std::any_of(text, text + size, drawnAsSpace);
}

// The piece as its box draws it, copied only where a character must change.
QString asDrawn(QStringView piece)
{
    if (!holdsDrawnAsSpace(piece))
        return QString::fromRawData(piece.data(), piece.size());
    QString drawn = piece.toString();
    for (QChar &c : drawn) {
        if (drawnAsSpace(c.unicode()))
            c = u' ';
    }
    return drawn;
}

// QFontMetricsF stops at U+009C, which it takes for the end of a text, where a text box goes on
// and draws the rest: such a piece is laid out on one line the way the box lays it out.
double pieceWidth(const QFont &font, const QFontMetricsF &metrics, QStringView piece)
{
    const QString drawn = asDrawn(piece);
    if (!piece.contains(QChar(0x9C)))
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

} // namespace

double textWidthInPixels(const QFont &font, QStringView text)
{
    const QFontMetricsF metrics(font);
    if (text.size() <= textWidthPieceLength)
        return pieceWidth(font, metrics, text);
    double width = 0;
    for (qsizetype begin = 0; begin < text.size();) {
        qsizetype end = std::min(text.size(), begin + textWidthPieceLength);
        if (end < text.size())
            end = splitPoint(text, begin, end);
        width += pieceWidth(font, metrics, text.sliced(begin, end - begin));
        begin = end;
    }
    return width;
}
