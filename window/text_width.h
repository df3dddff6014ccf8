#pragma once

#include <QStringView>

class QFont;

// The width of a text as drawn in one line, in pixels. Qt sums advances in 26.6 fixed point,
// which wraps beyond about 33.5 million pixels, so long texts are measured in pieces split at
// grapheme boundaries and summed in double precision.
double textWidthInPixels(const QFont &font, QStringView text);
