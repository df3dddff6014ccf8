// SPDX-License-Identifier: GPL-2.0-or-later
#include "system_colours.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace {

double linearChannel(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor &colour)
{
    return 0.2126 * linearChannel(colour.redF()) + 0.7152 * linearChannel(colour.greenF()) +
           0.0722 * linearChannel(colour.blueF());
}

} // namespace

QColor resolveColour(Colour colour, const QPalette &palette, const QPalette &menuPalette)
{
    if (!(colour & systemColourFlag))
        return QColor::fromRgb((colour & 0xFF), (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    switch (colour) {
    case SystemColour::menuText:
        return menuPalette.color(QPalette::Active, QPalette::Text);
    case SystemColour::highlightText:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case SystemColour::buttonText:
        return palette.color(QPalette::Active, QPalette::ButtonText);
    default:
        return palette.color(QPalette::Active, QPalette::WindowText);
    }
}

QColor desktopColour(Colour colour)
{
    return resolveColour(colour, QApplication::palette(), QApplication::palette("QMenu"));
}

double contrastRatio(const QColor &first, const QColor &second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

LabelColours readableLabelColours(const QColor &background, const QColor &text)
{
    if (contrastRatio(background, text) >= minimumReadableContrast)
        return {background, text};
    return {Qt::black, Qt::white};
}
