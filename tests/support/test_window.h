// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form.h"

#include <memory>

// Form1 as the program starts it: built by the program's own start-up code with the action
// attached, then shown. Null when the window system never exposed it.
std::unique_ptr<Form> showForm1();

// Shows a window and waits until the window system has exposed it.
[[nodiscard]] bool showExposed(QWidget &window);
