// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form.h"

// Form1 with its action, built and shown once by the benchmarks' shared main before any
// benchmark runs: offscreen unless DISPLAY names a display, numbers in US English.
Form &benchmarkForm();
