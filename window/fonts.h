// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "window_description.h"

#include <QFont>

// The font a setting asks for: the named face when the desktop has it, otherwise its stand-in,
// the desktop's own when it has that family and style, else the copy built into the program.
// "None set" gives the default user-interface font.
QFont fontFor(const FontSetting &setting);
