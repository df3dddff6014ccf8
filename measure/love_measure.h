// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

class QLocale;

// Why a love measure could not be computed. Each stops the action before it writes anything.
enum class MeasureFault
{
    None,
    InvalidOperation, // 0 / 0, or a width that is not a number
    DivisionByZero,   // the second name has no width
    Overflow,         // the quotient does not fit a 32-bit float
};

struct LoveMeasure
{
    float value = 0;
    MeasureFault fault = MeasureFault::None;

    bool isValid() const { return fault == MeasureFault::None; }
};

// 100 × w1 ÷ w2 in double precision, rounded to the nearest 32-bit float. A quotient too small
// for a normal float is rounded like any other, to a denormal or to zero, and is no fault.
LoveMeasure computeLoveMeasure(float firstWidth, float secondWidth);

// General format with at most seven significant digits in the locale's digits and decimal
// separator, without digit grouping. Exponent notation starts where the decimal exponent is
// below -4 or at least 7, spelt as the locale does ("1.234568E+07" in English).
QString formatLoveMeasure(float measure, const QLocale &locale);
