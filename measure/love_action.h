// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <functional>

class Form;

// Measures a text in twips.
using TextWidthFunction = std::function<float(const QString &text)>;

// The Click of Command1: measures Text1 and Text2 and shows the love measure in Label1, or
// leaves Label1 as it is and tells the user why there is no measure.
void calculateLoveMeasure(Form &form, const TextWidthFunction &textWidth);

// Connects the click to the action; without a width function it measures with the form's
// own TextWidth.
void attachLoveAction(Form &form, TextWidthFunction textWidth = {});
