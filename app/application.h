// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form.h"

#include <QApplication>
#include <memory>

// Start-up up to the event loop.

// Makes the QApplication. Where Qt can open no display (no graphical session: over ssh, on a
// console) it would abort after lines of its own about platform plugins; instead the program
// says in one line that it needs a graphical session and exits with status 1. What Qt says while
// it starts is held back until then, and passed on as usual once it has started. argc must
// outlive the application, as for QApplication itself.
std::unique_ptr<QApplication> createApplication(int &argc, char **argv);

// Names the program to the desktop and gives it its icon.
void describeApplication();

// Builds Form1 with its action attached.
std::unique_ptr<Form> createForm1();
