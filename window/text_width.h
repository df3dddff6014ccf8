// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QStringView>

class QFont;

// The width of a text as a text box draws it in one line, in pixels: control characters other
// than the tab, the line and paragraph separators and U+FFFC count as the spaces the box draws
// in their place; the text itself is never changed. Qt sums advances in 26.6 fixed point,
// which wraps beyond about 33.5 million pixels, so long texts are measured in pieces split at
// grapheme boundaries and summed in double precision.
double textWidthInPixels(const QFont &font, QStringView text);

// The length of those pieces, in UTF-16 code units: short enough that no piece comes near the
// fixed-point limit, long enough that the splits are rare and cost nothing next to shaping. Qt
// also cuts its own shaping runs at this length, so a piece never holds a cut that is not ours.
inline constexpr qsizetype textWidthPieceLength = 4096;
