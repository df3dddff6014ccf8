// SPDX-License-Identifier: GPL-2.0-or-later
#include "described_window.h"

#include <QtGlobal>
#include <array>

namespace {

using enum ControlKind;
using namespace Described;

// clang-format off
const std::array controls{
    //               name        kind        twips                         pixels                     caption                 background  text colour    face             points  weight  stand-in
    DescribedControl{"Form1",    Window,     {0,    0,    8475, 9495},     {0,   0,   565, 633},      "Love calculator",      menuText,   0,             "",              0,      400,    ""},
    DescribedControl{"Text1",    TextBox,    {1080, 2040, 6015, 495},      {72,  136, 401, 33},       "",                     0,          0,             "",              0,      400,    ""},
    DescribedControl{"Text2",    TextBox,    {1080, 3000, 6015, 495},      {72,  200, 401, 33},       "",                     0,          0,             "",              0,      400,    ""},
    DescribedControl{"Command1", PushButton, {2280, 3840, 3015, 735},      {152, 256, 201, 49},       "Calculate",            0,          0,             "Comic Sans MS", 14.25,  700,    "Comic Neue"},
    DescribedControl{"Label1",   Label,      {3720, 5280, 1575, 495},      {248, 352, 105, 33},       "",                     buttonText, highlightText, "Trebuchet MS",  14.25,  700,    "Cabin"},
    DescribedControl{"Image1",   Picture,    {840,  120,  7305, 1695},     {56,  8,   487, 113},      "",                     0,          0,             "",              0,      400,    ""},
    DescribedControl{"Label3",   Label,      {1080, 1680, 2415, 255},      {72,  112, 161, 17},       "Your name",            buttonText, highlightText, "Segoe Print",   9.75,   700,    "Purisa"},
    DescribedControl{"Label5",   Label,      {1080, 2640, 2175, 255},      {72,  176, 145, 17},       "Lover's name",         menuText,   highlightText, "Segoe Print",   9.75,   700,    "Purisa"},
    DescribedControl{"Label6",   Label,      {120,  5280, 3495, 375},      {8,   352, 233, 25},       "Your love measure is", buttonText, highlightText, "Verdana",       14.25,  700,    "DejaVu Sans"},
    DescribedControl{"Image2",   Picture,    {4680, 6720, 3480, 2160},     {312, 448, 232, 144},      "",                     0,          0,             "",              0,      400,    ""},
    DescribedControl{"Label2",   Label,      {6240, 8880, 2175, 375},      {416, 592, 145, 25},       "Made by Olwentharis",  buttonText, highlightText, "Segoe Print",   8.25,   400,    "Purisa"},
};
// clang-format on

} // namespace

std::span<const DescribedControl> Described::window()
{
    return controls;
}

const DescribedControl &Described::control(QStringView name)
{
    for (const DescribedControl &described : controls)
        if (name == QLatin1StringView(described.name))
            return described;
    qFatal("no control named %s in the described window", qPrintable(name.toString()));
}
