// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form.h"

#include <memory>

// What start-up does between creating the QApplication and running its event loop: names the
// program to the desktop, gives it its icon, and builds Form1 with its action attached.
void describeApplication();
std::unique_ptr<Form> createForm1();
