// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_width.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

// Qt keeps a pen position in 26.6 fixed point, a 32-bit int of 64ths of a pixel; its sum over a
// text wraps modulo 2^32 64ths, 2^26 pixels, and reads negative past 2^25 pixels.
constexpr double wrapPixels = 67108864.0;
constexpr double fixedPointLimit = wrapPixels / 2;
// How far a sum of pieces may be from the one sum over the whole text: far more than what a
// piece cut at another place than Qt's own cuts can change, far less than a wrap.
constexpr double slack = 1 << 20;

// A character Qt's text metrics take for the end of a text, where a text box draws on.
constexpr char16_t stringTerminator = 0x9C;

// Qt's own measure of a text on its own, read in place.
double advanceAlone(const QFontMetricsF &metrics, QStringView text)
{
    return metrics.horizontalAdvance(QString::fromRawData(text.data(), text.size()));
}

std::int64_t in64ths(double pixels)
{
    return std::llround(pixels * 64);
}

// How many UTF-16 units a piece may have so that Qt's sum over it stays far below the limit:
// about a million pixels where a unit adds four line heights or a tab stop, so that only a
// character over a hundred times as wide as the line is high could take it to the limit.
qsizetype pieceLength(const QFontMetricsF &metrics)
{
    const double perUnit =
        std::max(1.0, 4 * metrics.height() + metrics.horizontalAdvance(QStringLiteral("\t")));
    return std::clamp(qsizetype(double(1 << 20) / perUnit), qsizetype(1), qsizetype(1) << 16);
}

// The width of a text without tabs in pixels within slack: the sum of Qt's measures of short
// pieces of it. A piece ends where it would split a surrogate pair, but may split a cluster:
// the approximation only has to tell how often Qt's sum over the whole has wrapped.
double approximateAdvance(const QFontMetricsF &metrics, QStringView text)
{
    const qsizetype length = pieceLength(metrics);
    double sum = 0;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = std::min(text.size(), start + length);
        if (end < text.size() && text[end].isLowSurrogate() && text[end - 1].isHighSurrogate())
            ++end;
        sum += advanceAlone(metrics, text.sliced(start, end - start));
        start = end;
    }
    return sum;
}

// Whether a character leaves a left-to-right paragraph at its own level: neither a right-to-left
// letter or number nor an explicit direction.
bool keepsLeftToRight(char32_t c)
{
    switch (QChar::direction(c)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
        return false;
    default:
        return true;
    }
}

// Whether Qt lays the text out in runs of exactly qtTextRunLength units from its start, each
// shaped as it would shape that run on its own: the text is left to right, of one script at most
// (characters of none and marks take the script of the run they are in), with none of the
// characters Qt puts in a run of their own (tabs, objects, separators, controls) and no
// surrogate pair, in a face whose case Qt does not change. Every piece of pieceLength then needs
// a letter of that script, which a piece on its own takes its script from.
bool inEvenRuns(const QFont &font, QStringView text, qsizetype length)
{
    if (font.capitalization() != QFont::MixedCase || length < qtTextRunLength)
        return false;
    QChar::Script script = QChar::Script_Common;
    qsizetype lastOfScript = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isSurrogate() || c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0xA0) ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
            c == QChar::ObjectReplacementCharacter) {
            return false;
        }
        if (!keepsLeftToRight(c.unicode()))
            return false;
        const QChar::Script own = c.script();
        if (own > QChar::Script_Common) {
            if (script != QChar::Script_Common && own != script)
                return false;
            // Pieces before the first letter, on their own, would have no script.
            if (script == QChar::Script_Common && i >= length)
                return false;
            script = own;
            lastOfScript = i;
        }
        // A piece starting here needs a letter of the script before it ends.
        if (i % length == length - 1 || i == text.size() - 1) {
            if (lastOfScript < i - i % length && script != QChar::Script_Common)
                return false;
        }
    }
    return true;
}

// Qt's measure of a text without tabs at any length: its one sum over the whole text, with the
// wraps the approximation shows added back. A wrap loses nothing else (Qt's sum is the true one
// modulo 2^26 pixels), so this is exactly the pen's travel Qt would give if its sum did not wrap.
double advanceWithoutTabs(const QFont &font, const QFontMetricsF &metrics, QStringView text)
{
    if (text.size() <= qtTextRunLength)
        return advanceAlone(metrics, text);
    // Cut where Qt cuts its runs, the sum of the pieces is Qt's sum, in one pass.
    const qsizetype evenPieces = pieceLength(metrics) / qtTextRunLength * qtTextRunLength;
    if (inEvenRuns(font, text, evenPieces)) {
        std::int64_t sum = 0;
        for (qsizetype start = 0; start < text.size(); start += evenPieces)
            sum += in64ths(advanceAlone(metrics, text.sliced(start).left(evenPieces)));
        return double(sum) / 64;
    }
    const double whole = advanceAlone(metrics, text);
    const double wraps = std::round((approximateAdvance(metrics, text) - whole) / wrapPixels);
    return whole + wraps * wrapPixels;
}

// Where Qt puts the pen after a tab at `pen`, both in 64ths of a pixel: the next stop, found by
// Qt's division of two fixed-point numbers, which rounds to the nearest 64th, so a pen less than
// 5/8 pixel short of a stop (at 80 pixels a stop) counts as on it and goes to the stop after.
std::int64_t afterTab(std::int64_t pen, std::int64_t stop)
{
    const std::int64_t magnitude = ((std::abs(pen) << 6) + stop / 2) / stop;
    const std::int64_t stops = (pen < 0 ? -magnitude : magnitude) >> 6;
    return (stops + 1) * stop;
}

char32_t codePointAt(QStringView text, qsizetype i)
{
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[i], text[i + 1]);
    return text[i].unicode();
}

// Whether every character of the text is laid out left to right at the paragraph's level: no
// right-to-left letter or number and no explicit direction, so that any piece of it is laid
// out at the same level on its own as in the whole.
bool leftToRightOnly(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t c = codePointAt(text, i);
        i += c > 0xFFFF;
        if (!keepsLeftToRight(c))
            return false;
    }
    return true;
}

// Whether Qt, laying out a left-to-right text, starts a run at `i` that it shapes as it would
// the text from there on its own: right after a tab, which is a run of its own, at a letter of a
// script (a character of no script or a mark would take the script of the run before), with
// the pen on a tab stop, where a text on its own starts too.
bool startsAfresh(QStringView text, qsizetype i)
{
    if (i == 0 || text[i - 1] != u'\t')
        return false;
    const char32_t c = codePointAt(text, i);
    constexpr auto marks = (1u << QChar::Mark_NonSpacing) | (1u << QChar::Mark_SpacingCombining) |
                           (1u << QChar::Mark_Enclosing);
    return QChar::script(c) > QChar::Script_Common && !((1u << QChar::category(c)) & marks);
}

// A left-to-right text with tabs as the sum of Qt's measures of pieces of it, each starting
// afresh and short enough to stay far below the limit; none if the text cannot be cut so.
std::optional<double> advanceInPieces(const QFontMetricsF &metrics, QStringView text)
{
    const qsizetype length = pieceLength(metrics);
    std::int64_t pen = 0;
    qsizetype start = 0;
    qsizetype cut = 0;
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (startsAfresh(text, i))
            cut = i;
        if (i - start < length)
            continue;
        if (cut <= start)
            return std::nullopt;
        pen += in64ths(advanceAlone(metrics, text.sliced(start, cut - start)));
        start = cut;
    }
    pen += in64ths(advanceAlone(metrics, text.sliced(start)));
    return double(pen) / 64;
}

// The pen's travel over a text as a text box lays it out, in one line.
double drawnAdvance(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1 << 20);
    const double advance = line.horizontalAdvance();
    layout.endLayout();
    return advance;
}

// The text measured stretch by stretch between its tabs and string terminators, each stretch
// as Qt measures it on its own, the tabs reaching the stops Qt's rule gives them from the pen,
// and a string terminator as wide as Qt draws it. Returns the pen at the end, in pixels, and
// in `widest` the furthest the pen went.
double advanceByStretches(const QFont &font, QStringView text, double *widest)
{
    const QFontMetricsF metrics(font);
    const std::int64_t stop = in64ths(metrics.horizontalAdvance(QStringLiteral("\t")));
    const std::int64_t terminator = in64ths(drawnAdvance(font, QString(QChar(stringTerminator))));
    std::int64_t pen = 0;
    std::int64_t furthest = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\t' && text[i] != stringTerminator)
            continue;
        if (i > start)
            pen += in64ths(advanceWithoutTabs(font, metrics, text.sliced(start, i - start)));
        furthest = std::max(furthest, pen);
        if (i < text.size())
            pen = text[i] == u'\t' ? afterTab(pen, stop) : pen + terminator;
        furthest = std::max(furthest, pen);
        start = i + 1;
    }
    *widest = double(furthest) / 64;
    return double(pen) / 64;
}

} // namespace

double textWidthInPixels(const QFont &font, QStringView text)
{
    const QFontMetricsF metrics(font);
    const bool terminated = text.contains(QChar(stringTerminator));
    if (text.size() <= qtTextRunLength && !terminated)
        return advanceAlone(metrics, text);
    if (!terminated && !text.contains(u'\t'))
        return advanceWithoutTabs(font, metrics, text);
    if (!terminated && leftToRightOnly(text)) {
        if (const std::optional<double> inPieces = advanceInPieces(metrics, text))
            return *inPieces;
    }
    double widest = 0;
    const double byStretches = advanceByStretches(font, text, &widest);
    // Where the pen stays clear of the limit, Qt's one sum is exact, and it shapes the text
    // either side of a tab together.
    if (!terminated && widest < fixedPointLimit - slack)
        return advanceAlone(metrics, text);
    return byStretches;
}
