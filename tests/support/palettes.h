// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QColor>
#include <QPalette>

// The desktop colour schemes the tests switch between.
namespace Palettes {

// The style's own scheme: black text, white highlighted text.
QPalette standard();

// The usual dark scheme: light text everywhere, so button text and highlighted text are both
// light.
QPalette dark();
inline const QColor darkText{0xee, 0xee, 0xee};

} // namespace Palettes
