// SPDX-License-Identifier: GPL-2.0-or-later
#include "placement.h"

#include <QWidget>

#if defined(Q_OS_WIN)
#include <windows.h>
#endif

void placeAsNewWindow(QWidget &window)
{
#if defined(Q_OS_WIN)
    // Qt's windows platform passes CW_USEDEFAULT to CreateWindowEx only for a window of no size
    // at all, and otherwise the centred position QPlatformWindow::initialGeometry works out. So
    // Windows is asked where it puts a new window (the place the starting program gave in
    // STARTUPINFO, else the next of its own), with a window of the same frame that is never
    // shown, and the window's frame goes there before it is shown.
    const HWND probe = CreateWindowExW(0, L"STATIC", nullptr, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                       CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                                       nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!probe)
        return;
    RECT frame;
    const bool found = GetWindowRect(probe, &frame);
    DestroyWindow(probe);
    if (!found)
        return;
    const auto handle = reinterpret_cast<HWND>(window.winId());
    SetWindowPos(handle, nullptr, frame.left, frame.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
#else
    Q_UNUSED(window);
#endif
}
