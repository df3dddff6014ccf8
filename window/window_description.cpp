#include "window_description.h"

#include <array>

namespace {

using enum ControlKind;
using namespace SystemColour;

constexpr FontSetting noFont{};

// clang-format off
constexpr std::array description{
    //            name         kind         {left, top, width, height}  caption                  background   text colour     font                                         picture                   prompt for  description
    ControlRecord{"Form1",     Window,      {0,    0,    8475,  9495},  "Love calculator",       menuText,    noColour,       noFont,                                      "",                       "",         ""},
    ControlRecord{"Image1",    Picture,     {840,  120,  7305,  1695},  "",                      noColour,    noColour,       noFont,                                      ":/pictures/banner.jpg",  "",         "The words Love Calculator in glowing pink-red letters"},
    ControlRecord{"Label3",    Label,       {1080, 1680, 2415,  255},   "Your name",             buttonText,  highlightText,  {"Segoe Print", 9.75, FontWeight::Bold},     "",                       "Text1",    ""},
    ControlRecord{"Label5",    Label,       {1080, 2640, 2175,  255},   "Lover's name",          menuText,    highlightText,  {"Segoe Print", 9.75, FontWeight::Bold},     "",                       "Text2",    ""},
    ControlRecord{"Label6",    Label,       {120,  5280, 3495,  375},   "Your love measure is",  buttonText,  highlightText,  {"Verdana", 14.25, FontWeight::Bold},        "",                       "",         ""},
    ControlRecord{"Label1",    Label,       {3720, 5280, 1575,  495},   "",                      buttonText,  highlightText,  {"Trebuchet MS", 14.25, FontWeight::Bold},   "",                       "",         ""},
    ControlRecord{"Image2",    Picture,     {4680, 6720, 3480,  2160},  "",                      noColour,    noColour,       noFont,                                      ":/pictures/heart.jpg",   "",         "A glowing red heart with a streak of light"},
    ControlRecord{"Label2",    Label,       {6240, 8880, 2175,  375},   "Made by Olwentharis",   buttonText,  highlightText,  {"Segoe Print", 8.25, FontWeight::Regular},  "",                       "",         ""},
    ControlRecord{"Text1",     TextBox,     {1080, 2040, 6015,  495},   "",                      noColour,    noColour,       noFont,                                      "",                       "",         ""},
    ControlRecord{"Text2",     TextBox,     {1080, 3000, 6015,  495},   "",                      noColour,    noColour,       noFont,                                      "",                       "",         ""},
    ControlRecord{"Command1",  PushButton,  {2280, 3840, 3015,  735},   "Calculate",             noColour,    noColour,       {"Comic Sans MS", 14.25, FontWeight::Bold},  "",                       "",         ""},
};
// clang-format on

} // namespace

std::span<const ControlRecord> windowDescription()
{
    return description;
}
