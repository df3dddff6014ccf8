// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QLocale;

// A love measure's text in the parts that decide how it may be shortened to fit a label.
// Nothing that says how large the value is may go: every integer digit, every zero before the
// first significant digit and that digit itself, and the whole exponent, however the locale
// spells it. Only the mantissa's trailing digits may go.
struct MeasureTextParts
{
    QString kept;      // "131.", "0.009", "1.": up to the first significant digit and the separator
    QString droppable; // "3961", "354413", "069014": the digits that follow
    QString tail; // "E+07", "اس؜+٠٧", "×۱۰^‎+۰۷": whatever follows them, the exponent

    QString whole() const { return kept + droppable + tail; }
};

// Splits a measure formatted in the locale's general format. Digits are told by their Unicode
// category, so every locale's digits count; the locale gives the decimal separator.
MeasureTextParts splitMeasureText(const QString &text, const QLocale &locale);

// The measure with ever fewer trailing mantissa digits, each form ending its mantissa with an
// ellipsis where digits were left out ("1.06901…E+07" down to "1…E+07"), longest first; a
// decimal separator with no digit left after it goes too. Empty when nothing may be left out.
// Digits are left out, not rounded away, so what shows is the start of the value itself. The
// forms are in reading (logical) order like the text, so a right-to-left locale's form is
// drawn in the order the bidirectional algorithm gives it, as the whole text is.
QStringList shortenedMeasureTexts(const QString &text, const QLocale &locale);
