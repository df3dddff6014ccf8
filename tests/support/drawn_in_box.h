// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

class QLineEdit;

// How wide a text box draws its text, in whole pixels: from its caret before the text to its
// caret after it, where the box itself lays them out. Moves the box's cursor.
int drawnWidthInBox(QLineEdit &box);
