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

// Makes sure the application's style draws text boxes and buttons so that the desktop's text
// colours can be read on them. A visual style may paint those parts in colours of its own while
// their text takes the desktop's colours: under a high-contrast scheme Windows's visual styles
// paint white boxes and buttons for white text. Where the style's parts, drawn once to look,
// give the palette's text less than the readable contrast, the classic Windows style, which
// paints every part in the desktop's colours, takes over; the choice is made again whenever the
// application's palette changes. Only on Windows; the desktop's colours come from the palette
// Qt gives the application.
void useReadableStyle();
