// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// Texts are UTF-16 literals (u"..."), which Qt reads in place as QStringView.

// The window is data: one record per control, read once when the window is built.
// Records are listed back to front: each control is drawn above the records before it,
// and the controls that take the keyboard focus get it in the order they are listed.
// Labels and pictures come first, so the text boxes and the button are drawn above them all.

enum class ControlKind
{
    Window,
    TextBox,
    PushButton,
    Label,
    Picture,
};

// A plain RGB value, or a reference to a desktop system colour: top bit set, index in the
// low bits, looked up when the control is drawn.
using Colour = std::uint32_t;

inline constexpr Colour systemColourFlag = 0x80000000u;
inline constexpr Colour noColour = 0; // absent: the kind's default (no record uses plain black)

namespace SystemColour {
inline constexpr Colour menuText = systemColourFlag | 7;       // COLOR_MENUTEXT
inline constexpr Colour highlightText = systemColourFlag | 14; // COLOR_HIGHLIGHTTEXT
inline constexpr Colour buttonText = systemColourFlag | 18;    // COLOR_BTNTEXT
} // namespace SystemColour

enum class FontWeight
{
    Regular = 400,
    Bold = 700,
};

// An empty face means "none set": the default user-interface font.
struct FontSetting
{
    std::u16string_view face;
    double pointSize = 0;
    FontWeight weight = FontWeight::Regular;

    constexpr bool isSet() const { return !face.empty(); }
};

struct TwipsRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct ControlRecord
{
    std::u16string_view name;
    ControlKind kind;
    TwipsRect rect;
    std::u16string_view caption;
    Colour background = noColour;
    Colour textColour = noColour;
    FontSetting font;
    std::u16string_view picture;   // resource path of a JPEG, pictures only
    std::u16string_view promptFor; // labels: the control this label names for assistive technology
    std::u16string_view shortName; // pictures: what a screen reader calls the picture
    std::u16string_view description; // pictures: what the picture shows, for assistive technology
};

inline constexpr int twipsPerPixel = 15;

// Form1 first, then its controls back to front.
std::span<const ControlRecord> windowDescription();
