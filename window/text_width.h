// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QStringView>

class QFont;

// The width of a text drawn in one line as a text box draws it, in pixels: the pen's travel
// over it, what QFontMetricsF::horizontalAdvance gives, without the ink a last glyph may draw
// past its advance. The text is measured as it is given: a box's own text as it lays it out,
// with whatever characters Qt shows as spaces already replaced, is QLineEdit::displayText().
// Qt sums advances in 26.6 fixed point, which wraps beyond about 33.5 million pixels; a wider
// text measures as Qt's sum would be without the wrap; one with tabs whose pen goes that far,
// as stretches cut right after its tabs, each as Qt measures it on its own, from stop to stop.
// Qt's metrics stop at U+009C, which a box draws past: a text with it measures stretch by
// stretch in the same way, each U+009C as wide as a box draws it.
double textWidthInPixels(const QFont &font, QStringView text);

// The length at which Qt's text engine cuts its shaping runs, in UTF-16 code units, wherever
// they fall, even inside a cluster. A text no longer than this is far from the fixed-point
// limit.
inline constexpr qsizetype qtTextRunLength = 4096;
