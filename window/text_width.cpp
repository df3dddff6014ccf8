#include "text_width.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>

namespace {

// Short enough that no piece comes near the fixed-point limit, long enough that the splits
// are rare and cost nothing next to shaping. Qt also cuts its own shaping runs at this length,
// so a piece never holds a cut that is not ours.
constexpr qsizetype pieceLength = 4096;
// How far past the cut the boundary rules may look ahead.
constexpr qsizetype lookAhead = 64;

// The last grapheme boundary at or before `end`, so no cluster (emoji sequence, stacked
// marks, surrogate pair, flag) is cut in two. The search starts at `begin`, a known boundary:
// a window starting anywhere else could begin inside a long cluster or pair regional
// indicators the wrong way round, and would then report boundaries that are not there.
qsizetype splitPoint(QStringView text, qsizetype begin, qsizetype end)
{
    const qsizetype windowEnd = std::min(text.size(), end + lookAhead);
    const QStringView window = text.sliced(begin, windowEnd - begin);
    unsigned char buffer[pieceLength + lookAhead + 1];
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, window.data(), window.size(), buffer,
                               qsizetype(sizeof buffer));
    finder.setPosition(end - begin);
    if (!finder.isAtBoundary())
        finder.toPreviousBoundary();
    const qsizetype split = begin + finder.position();
    return split > begin ? split : end; // one cluster longer than a piece: cut it anyway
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
