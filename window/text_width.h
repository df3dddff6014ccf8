// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QStringView>

class QFont;

// The width of a text drawn in one line as a text box draws it, in pixels. The text is measured
// as it is given: a box's own text as it lays it out, with whatever characters Qt shows as
// spaces already replaced, is QLineEdit::displayText(). Qt sums advances in 26.6 fixed point,
// which wraps beyond about 33.5 million pixels; a text that wide measures as the sum, in double
// precision, of what Qt draws of it in lines narrower than that, its tab stops where one line
// would have them.
double textWidthInPixels(const QFont &font, QStringView text);

// The length at which Qt's text engine cuts its shaping runs, in UTF-16 code units, wherever
// they fall, even inside a cluster. A text no longer than this is far from the fixed-point
// limit.
inline constexpr qsizetype qtTextRunLength = 4096;
