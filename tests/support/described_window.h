// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "window_description.h"

#include <QRect>
#include <QString>
#include <span>

// The window as the user is promised it, written here once as the tests' own literals. The
// tests compare what the program builds with these, never with the program's own window
// description, which would only restate it. One test reads that description:
// tst_window_description, which compares each of its records with these. A test that builds
// its own window hands the description to the builder as the program does, unread.
struct DescribedControl
{
    const char *name;
    ControlKind kind;
    QRect twips;
    QRect pixels; // at 96 dots per inch, 15 twips to the pixel
    const char *caption;
    Colour background; // 0: the kind's default
    Colour textColour; // 0: the kind's default
    const char *face;  // empty: the default user-interface font
    double points;
    int weight;
    const char *standInFace; // what shows where the desktop lacks the face

    QString nameText() const { return QString::fromLatin1(name); }
    QString captionText() const { return QString::fromLatin1(caption); }
    QString faceText() const { return QString::fromLatin1(face); }
    bool hasFace() const { return *face != '\0'; }
};

namespace Described {

inline constexpr Colour menuText = 0x80000007;
inline constexpr Colour highlightText = 0x8000000E;
inline constexpr Colour buttonText = 0x80000012;

// Form1 first, then the working controls, then the decoration.
std::span<const DescribedControl> window();

// The control of that name; every name a test asks for is in the table.
const DescribedControl &control(QStringView name);

} // namespace Described
