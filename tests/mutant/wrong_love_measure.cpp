// SPDX-License-Identifier: GPL-2.0-or-later
// The love measure with a deliberate fault, linked into a test-only build of the program in place
// of the real one, so that the real-window test can be seen to fail on a wrong measure. The
// program's own measure and formatting are compiled in here under another name for the measure;
// the executable's own objects come before the libraries on the link line, so the linker never
// takes the real love_measure object (it would clash with these definitions if it did).
//
// Build with one of WRONG_MEASURE_SCALED (100 taken as 99) or WRONG_MEASURE_SWAPPED (the second
// name over the first).

#define computeLoveMeasure programLoveMeasure
#include "love_measure.cpp"
#undef computeLoveMeasure

LoveMeasure computeLoveMeasure(float firstWidth, float secondWidth)
{
#if defined(WRONG_MEASURE_SCALED)
    LoveMeasure measure = programLoveMeasure(firstWidth, secondWidth);
    if (measure.isValid())
        measure.value = float(double(firstWidth) * 99.0 / double(secondWidth));
    return measure;
#elif defined(WRONG_MEASURE_SWAPPED)
    return programLoveMeasure(secondWidth, firstWidth);
#else
#error "say which fault to build"
#endif
}
