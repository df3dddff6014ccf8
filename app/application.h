// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form.h"

#include <QApplication>
#include <memory>

// Start-up up to the event loop.

// Makes the QApplication. Where Qt can open no display (no graphical session: over ssh, on a
// console), starts a platform with no screen, loses its Wayland connection before a window
// shows, or gets no answer from the window system within 30 seconds, it would abort, end
// silently or wait for good; instead the program says so in one line and exits with status 1.
// What Qt says until a window first shows is held back until then, and passed on as usual once
// one has. argc must outlive the application, as for QApplication itself.
std::unique_ptr<QApplication> createApplication(int &argc, char **argv);

// Names the program to the desktop and gives it its icon.
void describeApplication();

// Builds Form1 with its action attached.
std::unique_ptr<Form> createForm1();
