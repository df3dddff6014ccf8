// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "label_control.h"

#include <QStringList>

// Label1, where the love measure shows. A measure too wide for the label is drawn in the first
// of its shorter forms that fits (the last one if none fits), chosen each time the label is
// drawn, since the scale and the font may change after the click. The whole text stays the
// label's text, so a screen reader still reads all of it.
class ResultLabel : public LabelControl
{
    Q_OBJECT
public:
    using LabelControl::LabelControl;
    using LabelControl::setCaption;

    // Shows the caption, and these shorter forms of it where it does not fit, longest first.
    void setCaption(const QString &caption, const QStringList &shorterForms);

protected:
    QString drawnText() const override;

private:
    bool inkFits(const QString &line) const;

    QString m_captionOfShorterForms; // the whole caption that m_shorterForms shorten
    QStringList m_shorterForms;
};
