// SPDX-License-Identifier: GPL-2.0-or-later
#include "shortened_measure.h"

#include <QLocale>

namespace {

// The length in UTF-16 units of the decimal digit at position, or 0 where there is none, and
// its value.
qsizetype digitAt(const QString &text, qsizetype position, int *value = nullptr)
{
    if (position >= text.size())
        return 0;
    char32_t codePoint = text.at(position).unicode();
    qsizetype length = 1;
    if (QChar::isHighSurrogate(codePoint) && position + 1 < text.size() &&
        text.at(position + 1).isLowSurrogate()) {
        codePoint = QChar::surrogateToUcs4(text.at(position), text.at(position + 1));
        length = 2;
    }
    if (QChar::category(codePoint) != QChar::Number_DecimalDigit)
        return 0;
    if (value)
        *value = QChar::digitValue(codePoint);
    return length;
}

} // namespace

MeasureTextParts splitMeasureText(const QString &text, const QLocale &locale)
{
    qsizetype position = 0;
    // Whatever comes before the first digit (a mark or a sign) stays.
    while (position < text.size() && !digitAt(text, position))
        ++position;
    bool significant = false;
    int value = 0;
    while (const qsizetype length = digitAt(text, position, &value)) {
        significant |= value != 0;
        position += length;
    }
    const QString separator = locale.decimalPoint();
    if (separator.isEmpty() || !QStringView(text).sliced(position).startsWith(separator))
        return {text.left(position), QString(), text.sliced(position)};
    position += separator.size();
    // Below 1, the zeros after the separator and the first significant digit say how small.
    while (!significant) {
        const qsizetype length = digitAt(text, position, &value);
        if (!length)
            break;
        significant = value != 0;
        position += length;
    }
    const qsizetype droppableStart = position;
    while (const qsizetype length = digitAt(text, position))
        position += length;
    return {text.left(droppableStart), text.sliced(droppableStart, position - droppableStart),
            text.sliced(position)};
}

QStringList shortenedMeasureTexts(const QString &text, const QLocale &locale)
{
    const MeasureTextParts parts = splitMeasureText(text, locale);
    // Where each droppable digit ends, so that no digit is cut in half.
    QList<qsizetype> digitEnds;
    for (qsizetype position = 0;;) {
        const qsizetype length = digitAt(parts.droppable, position);
        if (!length)
            break;
        digitEnds.append(position += length);
    }

    const QString separator = locale.decimalPoint();
    QStringList forms;
    for (qsizetype kept = digitEnds.size() - 1; kept >= 0; --kept) {
        QString start = parts.kept;
        if (kept == 0 && !separator.isEmpty() && start.endsWith(separator))
            start.chop(separator.size());
        forms.append(start + parts.droppable.left(kept ? digitEnds.at(kept - 1) : 0) + u'\u2026' +
                     parts.tail);
    }
    return forms;
}
