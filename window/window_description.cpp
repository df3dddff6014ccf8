#include "window_description.h"

#include <array>

namespace {

using enum ControlKind;
using namespace SystemColour;

constexpr FontSetting noFont{};

// clang-format off
constexpr std::array description{
    //            name         kind        left   top   width  height  caption            background  text colour    font                                      picture
    ControlRecord{"Form1",     Window,     {0,    0,    8475,  9495},  "Love calculator", menuText,   noColour,      noFont, ""},
    ControlRecord{"Label1",    Label,      {3720, 5280, 1575,  495},   "",                buttonText, highlightText, {"Trebuchet MS", 14.25, FontWeight::Bold}, ""},
    ControlRecord{"Text1",     TextBox,    {1080, 2040, 6015,  495},   "",                noColour,   noColour,      noFont, ""},
    ControlRecord{"Text2",     TextBox,    {1080, 3000, 6015,  495},   "",                noColour,   noColour,      noFont, ""},
    ControlRecord{"Command1",  PushButton, {2280, 3840, 3015,  735},   "Calculate",       noColour,   noColour,      {"Comic Sans MS", 14.25, FontWeight::Bold}, ""},
};
// clang-format on

} // namespace

std::span<const ControlRecord> windowDescription()
{
    return description;
}
