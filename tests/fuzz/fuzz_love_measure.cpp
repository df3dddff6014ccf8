// SPDX-License-Identifier: GPL-2.0-or-later
// Feeds arbitrary widths and locales through the love measure, its formatting and the splitting
// of its text for shortening, and arbitrary text through the splitting too.
//
// Input: the first and the second width as two 32-bit floats in the machine's byte order, then a
// 16-bit little-endian locale index into every locale Qt knows, then any number of 16-bit
// little-endian UTF-16 units, split as if they were a measure's text (lone surrogates and all).
// Short inputs are padded with zero bytes, so every float (NaN, infinities, denormals, negatives,
// huge) and every locale can be reached.
#include "love_measure.h"
#include "shortened_measure.h"

#include <QList>
#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

namespace {

const QList<QLocale> &allLocales()
{
    static const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    return locales;
}

[[noreturn]] void fault(const char *what, float first, float second, const QLocale &locale,
                        const QString &text = {})
{
    std::fprintf(stderr, "%s\n  widths %a / %a, locale %s, text \"%s\"\n", what, double(first),
                 double(second), qPrintable(locale.name()), qPrintable(text));
    std::abort();
}

// The quotient in more precision than the code under test uses, as an independent reference.
long double referenceQuotient(float first, float second)
{
    return static_cast<long double>(first) * 100.0L / static_cast<long double>(second);
}

void checkMeasure(float first, float second, const LoveMeasure &measure, const QLocale &locale)
{
    if (!std::isfinite(measure.value))
        fault("measure is not finite", first, second, locale);
    if (std::isnan(first) || std::isnan(second)) {
        if (measure.fault != MeasureFault::InvalidOperation)
            fault("a NaN width is not an invalid operation", first, second, locale);
        return;
    }
    if (second == 0) {
        const MeasureFault expected =
            first == 0 ? MeasureFault::InvalidOperation : MeasureFault::DivisionByZero;
        if (measure.fault != expected)
            fault("a zero second width is not the right fault", first, second, locale);
        return;
    }
    if (std::isinf(first) && std::isinf(second)) {
        if (measure.fault != MeasureFault::InvalidOperation)
            fault("inf / inf is not an invalid operation", first, second, locale);
        return;
    }
    const long double quotient = referenceQuotient(first, second);
    const long double magnitude = std::fabs(quotient);
    switch (measure.fault) {
    case MeasureFault::None:
        // One rounding to float: within half a float's relative epsilon of the exact
        // quotient, or, below the normal floats, within half a denormal's spacing, zero
        // included.
        if (std::fabs(measure.value - quotient) >
            std::max(magnitude * FLT_EPSILON / 2, static_cast<long double>(FLT_TRUE_MIN) / 2) *
                (1 + 1e-6L))
            fault("measure is not the rounded quotient", first, second, locale);
        if (quotient != 0 && std::signbit(measure.value) != std::signbit(quotient))
            fault("measure has the wrong sign", first, second, locale);
        break;
    case MeasureFault::Overflow:
        if (!std::isinf(float(quotient)) && !std::isinf(first))
            fault("overflow reported for a quotient that fits", first, second, locale);
        break;
    case MeasureFault::InvalidOperation:
    case MeasureFault::DivisionByZero:
        fault("fault reported for finite, non-zero operands", first, second, locale);
    }
    if (!measure.isValid() && measure.value != 0)
        fault("a fault carries a value", first, second, locale);
}

// The decimal exponent of a non-zero finite value: 10^e <= |value| < 10^(e+1).
int decimalExponent(double value)
{
    const double magnitude = std::fabs(value);
    int exponent = int(std::floor(std::log10(magnitude)));
    if (std::pow(10.0, exponent) > magnitude)
        --exponent;
    else if (std::pow(10.0, exponent + 1) <= magnitude)
        ++exponent;
    return exponent;
}

// The text with the locale's digits, signs, decimal point and exponent symbol spelt as C does.
QString plainNumber(const QString &text, const QLocale &locale)
{
    QString spelt = text;
    if (!locale.exponential().isEmpty())
        spelt.replace(locale.exponential(), QStringLiteral("e")); // before digits: "×10^"
    spelt.replace(locale.negativeSign(), QStringLiteral("-"));
    spelt.replace(locale.positiveSign(), QStringLiteral("+"));
    spelt.replace(locale.decimalPoint(), QStringLiteral("."));
    const uint zero = locale.zeroDigit().toUcs4().value(0);
    QString plain;
    for (const uint c : spelt.toUcs4()) {
        if (c >= zero && c <= zero + 9)
            plain += QChar(u'0' + (c - zero));
        else
            plain += QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
    }
    return plain;
}

// Qt before 6.5 writes but cannot read back the signs and exponent symbols that are more than
// one character: a minus that carries a direction mark, "×10^", "اس" (QTBUG-107801, fixed by
// qtbase 4931fe9b, which parses them as whole tokens). A bare U+2212 minus it reads.
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
bool usesSymbolQtCannotRead(const QString &text, const QLocale &locale)
{
    const auto unreadable = [&text](const QString &symbol, QLatin1StringView plain) {
        return symbol != plain && text.contains(symbol);
    };
    return unreadable(locale.negativeSign(), QLatin1StringView("-")) ||
           unreadable(locale.positiveSign(), QLatin1StringView("+")) ||
           unreadable(locale.exponential(), QLatin1StringView("E"));
}
#endif

void checkText(float first, float second, float value, const QLocale &locale)
{
    const QString text = formatLoveMeasure(value, locale);
    if (text.isEmpty())
        fault("empty text", first, second, locale, text);
    if (text.contains(QLatin1String("inf"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("nan"), Qt::CaseInsensitive))
        fault("inf or nan in the text", first, second, locale, text);
    const QString group = locale.groupSeparator();
    if (!group.isEmpty() && text.contains(group))
        fault("group separator in the text", first, second, locale, text);

    // Significant digits: the locale's digits of the part before the exponent, from the first
    // that is not zero.
    const QString exponential = locale.exponential();
    const qsizetype exponentAt = exponential.isEmpty() ? -1 : text.indexOf(exponential);
    const QList<uint> mantissa =
        QStringView(text).first(exponentAt < 0 ? text.size() : exponentAt).toUcs4();
    const uint zero = locale.zeroDigit().toUcs4().value(0);
    int significant = 0;
    for (const uint c : mantissa) {
        if (c < zero || c > zero + 9)
            continue;
        if (significant > 0 || c != zero)
            ++significant;
    }
    if (significant > 7)
        fault("more than seven significant digits", first, second, locale, text);

    // Spelt the C way, the text must be a plain number; this also shows nothing else (a group
    // separator, a space, a stray mark) is in it.
    bool ok = false;
    const QString plain = plainNumber(text, locale);
    static const QRegularExpression shape(
        QStringLiteral("^[-+]?[0-9]+(\\.[0-9]+)?(e[-+][0-9]+)?$"));
    if (!shape.match(plain).hasMatch())
        fault("the text is not a number in the locale's symbols", first, second, locale, text);
    const double parsedPlain = QLocale::c().toDouble(plain, &ok);
    if (!ok)
        fault("the text's number does not parse", first, second, locale, text);

    // Before Qt 6.5 its own parser is excused for the symbols it cannot read (see
    // usesSymbolQtCannotRead), and the plain parse above still holds; from 6.5 on every text
    // must parse back in its locale.
    double parsed = locale.toDouble(text, &ok);
    if (!ok) {
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
        if (!usesSymbolQtCannotRead(text, locale))
#endif
            fault("the text does not parse back in its locale", first, second, locale, text);
        parsed = parsedPlain;
    }
    if (parsed != parsedPlain)
        fault("the locale's parse and the plain parse differ", first, second, locale, text);
    if (value == 0) {
        if (parsed != 0)
            fault("zero does not parse back as zero", first, second, locale, text);
        return;
    }
    // Half a unit in the seventh significant digit of the value; an exact tie (9.9609375 shown
    // as 9.960938) is allowed, so leave room for the few double roundings of the parse and of
    // the bound itself.
    const double tolerance = 0.5 * std::pow(10.0, decimalExponent(value) - 6) +
                             4 * std::fabs(double(value)) * DBL_EPSILON;
    if (!(std::fabs(parsed - double(value)) <= tolerance))
        fault("the text is further than half a unit in its seventh digit from the value", first,
              second, locale, text);
}

// The locales the splitting is always checked in, besides the fuzzed one: a decimal point and a
// small "e", a decimal comma, Arabic-Indic digits with an Arabic exponent and right-to-left
// marks, Persian digits with "×۱۰^", and Hebrew, right to left with direction marks around
// ASCII digits.
const std::array<QLocale, 5> &fixedLocales()
{
    static const std::array<QLocale, 5> locales{
        QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::Arabic, QLocale::Egypt), QLocale(QLocale::Persian, QLocale::Iran),
        QLocale(QLocale::Hebrew, QLocale::Israel)};
    return locales;
}

bool isDecimalDigit(char32_t c)
{
    return QChar::category(c) == QChar::Number_DecimalDigit;
}

// Whether the text is whole code points that are all decimal digits; a lone surrogate is none.
bool isAllDigits(QStringView text)
{
    for (const char32_t c : text.toUcs4())
        if (!isDecimalDigit(c))
            return false;
    return true;
}

char32_t firstCodePoint(QStringView text)
{
    if (text.size() >= 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[0], text[1]);
    return text.isEmpty() ? 0 : text[0].unicode();
}

// What holds for any text: the parts rejoin to it, only a run of digits after the decimal
// separator may go, and each shortened form keeps the kept part and the tail and leaves out one
// digit more than the form before, so each is shorter.
void checkSplit(float first, float second, const QString &text, const QLocale &locale)
{
    const MeasureTextParts parts = splitMeasureText(text, locale);
    if (parts.whole() != text)
        fault("the parts do not rejoin to the text", first, second, locale, text);
    if (!isAllDigits(parts.droppable))
        fault("the droppable part is not all digits", first, second, locale, text);
    const QString separator = locale.decimalPoint();
    if (!parts.droppable.isEmpty()) {
        if (isDecimalDigit(firstCodePoint(parts.tail)))
            fault("the tail starts with a digit the droppable part could have had", first, second,
                  locale, text);
        if (separator.isEmpty() || !parts.kept.contains(separator))
            fault("droppable digits without a decimal separator before them", first, second, locale,
                  text);
    }

    const QStringList forms = shortenedMeasureTexts(text, locale);
    const qsizetype droppableDigits = parts.droppable.toUcs4().size();
    if (forms.size() != droppableDigits)
        fault("not one shortened form for each droppable digit", first, second, locale, text);
    const QString end = QChar(u'\u2026') + parts.tail;
    qsizetype previousLength = text.size() + 1; // the first may be as long: "…" for one digit
    qsizetype previousDigits = droppableDigits;
    for (const QString &form : forms) {
        if (!form.endsWith(end))
            fault("a shortened form does not end in an ellipsis and the tail", first, second,
                  locale, form);
        const QString start = form.chopped(end.size());
        qsizetype digits = 0;
        if (start.startsWith(parts.kept)) {
            const QString shown = start.sliced(parts.kept.size());
            if (!parts.droppable.startsWith(shown) || !isAllDigits(shown))
                fault("a shortened form's digits are not the start of the droppable ones", first,
                      second, locale, form);
            digits = shown.toUcs4().size();
            if (digits == 0 && !separator.isEmpty() && parts.kept.endsWith(separator))
                fault("a decimal separator with no digit after it stays", first, second, locale,
                      form);
        } else if (separator.isEmpty() || !parts.kept.endsWith(separator) ||
                   start != parts.kept.chopped(separator.size())) {
            fault("a shortened form does not keep the kept part", first, second, locale, form);
        }
        if (digits >= previousDigits)
            fault("a shortened form leaves out no more digits than the one before", first, second,
                  locale, form);
        if (form.size() >= previousLength)
            fault("a shortened form is not shorter than the one before", first, second, locale,
                  form);
        previousDigits = digits;
        previousLength = form.size();
    }
}

// A non-zero number spelt the C way, told in decimal so that no rounding to binary moves it
// across a power of ten: its sign, its decimal exponent (10^e <= |value| < 10^(e+1)) and its
// significant digits without trailing zeros.
struct DecimalNumber
{
    bool negative = false;
    int exponent = 0;
    QString digits;
};

std::optional<DecimalNumber> decimalNumber(const QString &plain)
{
    static const QRegularExpression shape(
        QStringLiteral("^([-+]?)([0-9]+)(?:\\.([0-9]+))?(?:e([-+][0-9]+))?$"));
    const QRegularExpressionMatch match = shape.match(plain);
    if (!match.hasMatch())
        return std::nullopt;
    const QString integer = match.captured(2);
    const QString mantissa = integer + match.captured(3);
    qsizetype leading = 0;
    while (leading < mantissa.size() && mantissa[leading] == u'0')
        ++leading;
    if (leading == mantissa.size())
        return std::nullopt;
    DecimalNumber number;
    number.negative = match.captured(1) == QLatin1StringView("-");
    number.exponent = int(integer.size() - 1 - leading) + match.captured(4).toInt();
    number.digits = mantissa.sliced(leading);
    while (number.digits.endsWith(u'0'))
        number.digits.chop(1);
    return number;
}

// What holds for a measure's text besides: the tail is the exponent, and whatever digits are
// left out, what remains still says how large the value is and shows its start. The text with
// its droppable digits turned to zeros, and each shortened form without its ellipsis, reads as a
// number of the same sign and decimal exponent as the whole text, whose significant digits are
// the whole text's first ones.
void checkMeasureSplit(float first, float second, const QString &text, const QLocale &locale)
{
    checkSplit(first, second, text, locale);
    const MeasureTextParts parts = splitMeasureText(text, locale);
    const QString exponential = locale.exponential();
    const qsizetype exponentAt = exponential.isEmpty() ? -1 : text.indexOf(exponential);
    if (parts.tail != (exponentAt < 0 ? QString() : text.sliced(exponentAt)))
        fault("the tail is not the exponent", first, second, locale, text);

    const std::optional<DecimalNumber> whole = decimalNumber(plainNumber(text, locale));
    if (!whole)
        return; // zero: nothing to shorten
    const uint zero = locale.zeroDigit().toUcs4().value(0);
    QString zeros;
    for (qsizetype i = parts.droppable.toUcs4().size(); i > 0; --i)
        zeros += QString::fromUcs4(reinterpret_cast<const char32_t *>(&zero), 1);
    QStringList remains = shortenedMeasureTexts(text, locale);
    for (QString &form : remains)
        form.remove(QChar(u'\u2026'));
    remains.prepend(parts.kept + zeros + parts.tail);
    for (const QString &form : remains) {
        const std::optional<DecimalNumber> number = decimalNumber(plainNumber(form, locale));
        if (!number || number->negative != whole->negative || number->exponent != whole->exponent ||
            !whole->digits.startsWith(number->digits))
            fault("what is left of the text does not say how large the value is", first, second,
                  locale, form);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::array<std::uint8_t, 10> bytes{};
    std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
    float first;
    float second;
    std::memcpy(&first, bytes.data(), sizeof first);
    std::memcpy(&second, bytes.data() + 4, sizeof second);
    const QList<QLocale> &locales = allLocales();
    const QLocale &locale = locales.at((bytes[8] | bytes[9] << 8) % locales.size());
    QString text;
    for (std::size_t i = bytes.size(); i + 1 < size; i += 2)
        text += QChar(char16_t(data[i] | data[i + 1] << 8));

    const LoveMeasure measure = computeLoveMeasure(first, second);
    checkMeasure(first, second, measure, locale);
    if (measure.isValid()) {
        checkText(first, second, measure.value, locale);
        checkMeasureSplit(first, second, formatLoveMeasure(measure.value, locale), locale);
        for (const QLocale &fixed : fixedLocales()) {
            checkText(first, second, measure.value, fixed);
            checkMeasureSplit(first, second, formatLoveMeasure(measure.value, fixed), fixed);
        }
    }
    checkSplit(first, second, text, locale);
    for (const QLocale &fixed : fixedLocales())
        checkSplit(first, second, text, fixed);
    return 0;
}
