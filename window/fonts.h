// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "window_description.h"

#include <QFont>

// The font a setting asks for: the named face when the desktop has it, otherwise its stand-in,
// the desktop's own when it has that family and style, else the copy built into the program.
// "None set" gives the default user-interface font.
QFont fontFor(const FontSetting &setting);

// On Windows, makes the default font's family the face Windows itself draws the desktop's
// message font in, as GDI's font mapping resolves it (substitute names such as "MS Shell Dlg"
// included). Qt takes the message font's family by its name, and where no face has that name it
// falls back to whichever family sorts first among those installed. Elsewhere it does nothing.
void useDesktopMessageFace();
