#pragma once

#include "window_description.h"

#include <QFont>

// The font a setting asks for: the named face when the desktop has it, otherwise the stand-in
// that ships inside the program. "None set" gives the default user-interface font.
QFont fontFor(const FontSetting &setting);

// The shipped face that stands in for a named one, or an empty string when there is none.
QString standInFamily(std::u16string_view face, FontWeight weight);
