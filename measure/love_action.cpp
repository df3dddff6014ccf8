// SPDX-License-Identifier: GPL-2.0-or-later
#include "love_action.h"

#include "form.h"
#include "love_measure.h"
#include "result_label.h"
#include "shortened_measure.h"

#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString faultMessage(MeasureFault fault)
{
    switch (fault) {
    case MeasureFault::DivisionByZero:
        return QStringLiteral("The lover's name has no width, so there is no love measure.");
    case MeasureFault::InvalidOperation:
        return QStringLiteral("The names have no width, so there is no love measure.");
    case MeasureFault::Overflow:
        return QStringLiteral("The love measure is too large to show.");
    case MeasureFault::None:
        break;
    }
    return {};
}

// Window-modal and closed by Enter or Esc; focus goes back to where it was.
void tellUser(Form &form, MeasureFault fault)
{
    auto *box = new QMessageBox(QMessageBox::Information, form.windowTitle(), faultMessage(fault),
                                QMessageBox::Ok, &form);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setEscapeButton(QMessageBox::Ok);
    box->open();
}

} // namespace

void calculateLoveMeasure(Form &form, const TextWidthFunction &textWidth)
{
    const auto *firstName = form.control<QLineEdit>(QStringLiteral("Text1"));
    const auto *secondName = form.control<QLineEdit>(QStringLiteral("Text2"));
    auto *result = form.control<ResultLabel>(QStringLiteral("Label1"));
    if (!firstName || !secondName || !result)
        return;

    // What each box lays out and draws, not what it holds: Qt shows some characters, such as a
    // pasted line break, as spaces, and which ones depends on its version. The box's display text
    // is the layout's own, shared rather than copied, however long the name.
    const float firstWidth = textWidth(firstName->displayText());
    const float secondWidth = textWidth(secondName->displayText());
    const LoveMeasure measure = computeLoveMeasure(firstWidth, secondWidth);
    if (!measure.isValid()) {
        tellUser(form, measure.fault);
        return;
    }
    // Where the whole text is too wide for Label1, a shorter form that keeps the value's size
    // and exponent is drawn; a screen reader still reads the whole text.
    const QLocale locale;
    const QString text = formatLoveMeasure(measure.value, locale);
    result->setCaption(text, shortenedMeasureTexts(text, locale));
}

void attachLoveAction(Form &form, TextWidthFunction textWidth)
{
    auto *button = form.control<QPushButton>(QStringLiteral("Command1"));
    if (!button)
        return;
    if (!textWidth)
        textWidth = [&form](const QString &text) { return form.textWidth(text); };
    QObject::connect(button, &QPushButton::clicked, &form,
                     [&form, textWidth] { calculateLoveMeasure(form, textWidth); });
}
