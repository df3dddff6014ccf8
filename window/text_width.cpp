#include "text_width.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>

namespace {

// Short enough that no piece comes near the fixed-point limit, long enough that the splits
// are rare and cost nothing next to shaping.
constexpr qsizetype pieceLength = 4096;
constexpr qsizetype boundarySearch = 64;

// The last grapheme boundary at or before `end`, so no cluster (emoji sequence, stacked
// marks, surrogate pair) is cut in two.
qsizetype splitPoint(QStringView text, qsizetype begin, qsizetype end)
{
    const qsizetype windowStart = std::max(begin, end - boundarySearch);
    const qsizetype windowEnd = std::min(text.size(), end + boundarySearch);
    const QStringView window = text.sliced(windowStart, windowEnd - windowStart);
    unsigned char buffer[2 * boundarySearch + 1];
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, window.data(), int(window.size()),
                               buffer, int(sizeof buffer));
    finder.setPosition(int(end - windowStart));
    if (!finder.isAtBoundary())
        finder.toPreviousBoundary();
    const qsizetype split = windowStart + finder.position();
    return split > begin ? split : end; // one cluster longer than the window: cut it anyway
}

} // namespace

double textWidthInPixels(const QFontMetricsF &metrics, QStringView text)
{
    if (text.size() <= pieceLength)
        return metrics.horizontalAdvance(text.toString());
    double width = 0;
    for (qsizetype begin = 0; begin < text.size();) {
        qsizetype end = std::min(text.size(), begin + pieceLength);
        if (end < text.size())
            end = splitPoint(text, begin, end);
        width += metrics.horizontalAdvance(text.sliced(begin, end - begin).toString());
        begin = end;
    }
    return width;
}
