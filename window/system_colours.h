// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "window_description.h"

#include <QColor>

class QPalette;

// Windows colour indexes mapped to their Qt counterparts in the desktop's palettes.
QColor resolveColour(Colour colour, const QPalette &palette, const QPalette &menuPalette);

// The colour as the desktop has it now.
QColor desktopColour(Colour colour);

// Relative-luminance contrast ratio, 1 to 21, as the web's accessibility guidelines define it.
double contrastRatio(const QColor &first, const QColor &second);

struct LabelColours
{
    QColor background;
    QColor text;
};

// Some schemes make two system colours nearly the same (light button text on light highlighted
// text); such a pair falls back to the standard scheme's black and white.
inline constexpr double minimumReadableContrast = 4.5;
LabelColours readableLabelColours(const QColor &background, const QColor &text);
