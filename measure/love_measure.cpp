// SPDX-License-Identifier: GPL-2.0-or-later
#include "love_measure.h"

#include <QLocale>
#include <cmath>

// The faults are found by testing operands and results rather than the floating-point status
// flags: the tests mean the same under every optimisation, where the compiler is free to move
// or fold an operation past a flag read.
LoveMeasure computeLoveMeasure(float firstWidth, float secondWidth)
{
    if (std::isnan(firstWidth) || std::isnan(secondWidth))
        return {0, MeasureFault::InvalidOperation};
    if (secondWidth == 0)
        return {0, firstWidth == 0 ? MeasureFault::InvalidOperation : MeasureFault::DivisionByZero};
    if (std::isinf(firstWidth) && std::isinf(secondWidth))
        return {0, MeasureFault::InvalidOperation};

    // A float times 100 is exact in double precision; so is the division's one rounding.
    const double quotient = double(firstWidth) * 100.0 / double(secondWidth);
    if (!std::isfinite(quotient))
        return {0, MeasureFault::Overflow};
    const float measure = float(quotient);
    if (std::isinf(measure))
        return {0, MeasureFault::Overflow};
    return {measure, MeasureFault::None};
}

QString formatLoveMeasure(float measure, const QLocale &locale)
{
    QLocale ungrouped = locale;
    ungrouped.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return ungrouped.toString(double(measure), 'g', 7);
}
