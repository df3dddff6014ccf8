// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

class QWidget;

// Puts a top-level window that is not shown yet where the desktop puts a new window. Qt centres
// a window whose position was never set; on Windows a new window goes where Windows puts one
// created at CW_USEDEFAULT, and this puts it there. Elsewhere the window manager places it, from
// the hints Qt gives it, and this does nothing.
void placeAsNewWindow(QWidget &window);
