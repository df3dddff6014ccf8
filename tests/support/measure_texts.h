// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QLocale>
#include <QString>

// Love measures and their texts, cut into the part that must always show (integer digits up to
// the first significant digit), the digits that may go, and what follows them (the exponent).
// Written once in ASCII and spelt here from each locale's digits and symbols, not asked of the
// program: the text tests split them, the result label tests show them in Label1.
namespace MeasureTexts {

// How a locale spells a number in the general format.
struct Spelling
{
    const char *locale;
    char16_t zeroDigit;
    const char16_t *decimalSeparator;
    // Before the exponent's sign; null: the locale's own, QLocale::exponential(), where the
    // locale data Qt carries has changed its spelling between Qt versions.
    const char16_t *exponentMark;
    const char16_t *plusSign;
    const char16_t *minusSign;
};

inline const Spelling spellings[] = {
    {"en_US", u'0', u".", u"E", u"+", u"-"},
    {"de_DE", u'0', u",", u"E", u"+", u"-"},
    {"fr_FR", u'0', u",", u"E", u"+", u"-"},
    // Arabic-Indic digits, the Arabic decimal separator, and an Arabic letter mark before signs.
    // The exponent is two Arabic letters, alef and seen: CLDR spelt the alef plain (U+0627) in
    // Qt 6.4's data and with a hamza (U+0623) in Qt 6.8's.
    {"ar_EG", u'\u0660', u"\u066B", nullptr, u"\u061C+", u"\u061C-"},
    // Extended Arabic-Indic digits; "×۱۰^" marks the exponent, a left-to-right mark its sign.
    {"fa_IR", u'\u06F0', u"\u066B", u"\u00D7\u06F1\u06F0^", u"\u200E+", u"\u200E\u2212"},
    {"C", u'0', u".", u"e", u"+", u"-"},
};

// A measure, and its text in ASCII in its three parts.
struct Measure
{
    const char *name;
    float value;
    const char *kept;
    const char *droppable;
    const char *tail;
};

inline const Measure measures[] = {
    {"whole number", 100.f, "100", "", ""},
    {"zero", 0.f, "0", "", ""},
    {"typical", 131.3961f, "131.", "3961", ""},
    {"two thirds", 66.66666f, "66.", "66666", ""},
    {"seven digits", 1234567.f, "1234567", "", ""},
    {"below 1", 0.009354413f, "0.009", "354413", ""},
    {"below 1, first digit right after the separator", 0.5123f, "0.5", "123", ""},
    {"longest without exponent", 0.0001234568f, "0.0001", "234568", ""},
    {"exponent without fraction", 1e7f, "1", "", "E+07"},
    {"large exponent", 1.069014e7f, "1.", "069014", "E+07"},
    {"small exponent", 9.354413e-5f, "9.", "354413", "E-05"},
    {"largest", 3.402823e38f, "3.", "402823", "E+38"},
    {"smallest", 1.401298e-45f, "1.", "401298", "E-45"},
};

// An ASCII number ("1.069014E+07") in a locale's spelling.
inline QString spelt(const char *ascii, const Spelling &spelling)
{
    QString text;
    for (const char *c = ascii; *c; ++c) {
        if (*c >= '0' && *c <= '9')
            text += QChar(char16_t(spelling.zeroDigit + (*c - '0')));
        else if (*c == '.')
            text += QStringView(spelling.decimalSeparator);
        else if (*c == 'E' && spelling.exponentMark)
            text += QStringView(spelling.exponentMark);
        else if (*c == 'E')
            text += QLocale(QLatin1StringView(spelling.locale)).exponential();
        else if (*c == '+')
            text += QStringView(spelling.plusSign);
        else if (*c == '-')
            text += QStringView(spelling.minusSign);
        else
            text += QLatin1Char(*c);
    }
    return text;
}

} // namespace MeasureTexts
