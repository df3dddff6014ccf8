// SPDX-License-Identifier: GPL-2.0-or-later
#include "form_builder.h"

#include "fonts.h"
#include "label_control.h"
#include "picture_control.h"
#include "result_label.h"
#include "to_qstring.h"

#include <QLineEdit>
#include <QPushButton>
#include <limits>

namespace {

QRect toPixels(const TwipsRect &rect)
{
    return QRect(rect.left / twipsPerPixel, rect.top / twipsPerPixel, rect.width / twipsPerPixel,
                 rect.height / twipsPerPixel);
}

QWidget *createControl(const ControlRecord &record, Form *form)
{
    const QString caption = toQString(record.caption);
    switch (record.kind) {
    case ControlKind::TextBox: {
        auto *box = new QLineEdit(caption, form);
        box->setMaxLength(std::numeric_limits<int>::max());
        return box;
    }
    case ControlKind::PushButton: {
        auto *button = new QPushButton(caption, form);
#if defined(Q_OS_WIN)
        // Windows presses a focused command button with Enter as well as Space, and draws it as
        // the default while it has the focus. Outside a dialog that is what Qt's auto-default
        // does, and nothing more: no button becomes the window's default, so Enter in a name
        // box still presses nothing.
        button->setAutoDefault(true);
#else
        button->setAutoDefault(false);
#endif
        button->setDefault(false);
        return button;
    }
    case ControlKind::Label:
        // The love measure's label fits the measure to itself.
        if (record.name == u"Label1")
            return new ResultLabel(caption, record.background, record.textColour, form);
        return new LabelControl(caption, record.background, record.textColour, form);
    case ControlKind::Picture: {
        auto *picture = new PictureControl(toQString(record.picture), form);
        picture->setAccessibleName(toQString(record.shortName));
        picture->setAccessibleDescription(toQString(record.description));
        return picture;
    }
    case ControlKind::Window:
        break;
    }
    return nullptr;
}

void applyWindowRecord(const ControlRecord &record, Form &form)
{
    form.setObjectName(toQString(record.name));
    form.setWindowTitle(toQString(record.caption));
    form.resize(toPixels(record.rect).size());
    if (record.font.isSet())
        form.setFont(fontFor(record.font));
}

} // namespace

std::unique_ptr<Form> buildForm(std::span<const ControlRecord> description)
{
    const ControlRecord &windowRecord = description.front();
    auto form = std::make_unique<Form>(windowRecord);
    applyWindowRecord(windowRecord, *form);
    // Focus starts on the first control that takes it; Tab follows the description's order.
    QWidget *firstFocus = nullptr;
    for (const ControlRecord &record : description.subspan(1)) {
        QWidget *control = createControl(record, form.get());
        if (!control)
            continue;
        control->setObjectName(toQString(record.name));
        control->setGeometry(toPixels(record.rect));
        if (record.font.isSet())
            control->setFont(fontFor(record.font));
        if (!firstFocus && (control->focusPolicy() & Qt::TabFocus))
            firstFocus = control;
    }
    // A prompt names its control for assistive technology once both exist: a screen reader
    // reads "Your name" for Text1, and "Your love measure is" before the measure in Label1.
    for (const ControlRecord &record : description) {
        if (record.promptFor.empty())
            continue;
        if (auto *prompt = form->control<QLabel>(toQString(record.name)))
            prompt->setBuddy(form->control(toQString(record.promptFor)));
    }
    if (firstFocus)
        firstFocus->setFocus(Qt::OtherFocusReason);
    return form;
}
