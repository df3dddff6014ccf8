// SPDX-License-Identifier: GPL-2.0-or-later
#include "window_description.h"

#include <array>

namespace {

using enum ControlKind;
using namespace SystemColour;

// Stands for "no font set" in the rows below: its face is empty, so isSet() returns false, and its
// pointSize of 0 is not a size to draw with. The rows fill ControlRecord by position, so their
// columns must keep the order of its members. Rectangles are in twips: at 15 to the pixel, Form1's
// 8475 by 9495 comes to 565 by 633 pixels. The prompt column refers to another row by its name, as
// Label3 does to Text1, so renaming a control means changing both rows; the compiler does not
// check that they match.
constexpr FontSetting noFont{};

// clang-format off
constexpr std::array description{
    //            name          kind         {left, top, width, height}  caption                   background   text colour     font                                          picture                    prompt for  short name                  description
    ControlRecord{u"Form1",     Window,      {0,    0,    8475,  9495},  u"Love calculator",       menuText,    noColour,       noFont,                                       u"",                       u"",        u"",                        u""},
    ControlRecord{u"Image1",    Picture,     {840,  120,  7305,  1695},  u"",                      noColour,    noColour,       noFont,                                       u":/pictures/banner.jpg",  u"",        u"Love Calculator banner",  u"The words Love Calculator in glowing pink-red letters"},
    ControlRecord{u"Label3",    Label,       {1080, 1680, 2415,  255},   u"Your name",             buttonText,  highlightText,  {u"Segoe Print", 9.75, FontWeight::Bold},     u"",                       u"Text1",   u"",                        u""},
    ControlRecord{u"Label5",    Label,       {1080, 2640, 2175,  255},   u"Lover's name",          menuText,    highlightText,  {u"Segoe Print", 9.75, FontWeight::Bold},     u"",                       u"Text2",   u"",                        u""},
    ControlRecord{u"Label6",    Label,       {120,  5280, 3495,  375},   u"Your love measure is",  buttonText,  highlightText,  {u"Verdana", 14.25, FontWeight::Bold},        u"",                       u"Label1",  u"",                        u""},
    ControlRecord{u"Label1",    Label,       {3720, 5280, 1575,  495},   u"",                      buttonText,  highlightText,  {u"Trebuchet MS", 14.25, FontWeight::Bold},   u"",                       u"",        u"",                        u""},
    ControlRecord{u"Image2",    Picture,     {4680, 6720, 3480,  2160},  u"",                      noColour,    noColour,       noFont,                                       u":/pictures/heart.jpg",   u"",        u"Glowing heart",           u"A glowing red heart with a streak of light"},
    ControlRecord{u"Label2",    Label,       {6240, 8880, 2175,  375},   u"Made by Olwentharis",   buttonText,  highlightText,  {u"Segoe Print", 8.25, FontWeight::Regular},  u"",                       u"",        u"",                        u""},
    ControlRecord{u"Text1",     TextBox,     {1080, 2040, 6015,  495},   u"",                      noColour,    noColour,       noFont,                                       u"",                       u"",        u"",                        u""},
    ControlRecord{u"Text2",     TextBox,     {1080, 3000, 6015,  495},   u"",                      noColour,    noColour,       noFont,                                       u"",                       u"",        u"",                        u""},
    ControlRecord{u"Command1",  PushButton,  {2280, 3840, 3015,  735},   u"Calculate",             noColour,    noColour,       {u"Comic Sans MS", 14.25, FontWeight::Bold},  u"",                       u"",        u"",                        u""},
};
// clang-format on

} // namespace

// The span owns nothing. It points into a constant array that lasts as long as the program, as do
// the literals its string views refer to, so callers may keep both without copying.
std::span<const ControlRecord> windowDescription()
{
    // The array converts to a span that takes its length from the array's type, now 11 records. A
    // row added to the table is therefore included with no count to update.
    return description;
}
