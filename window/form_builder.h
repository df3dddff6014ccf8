// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form.h"
#include "window_description.h"

#include <memory>

// Builds the window and its controls from a window description: the window record first,
// then the controls back to front.
std::unique_ptr<Form> buildForm(std::span<const ControlRecord> description);
