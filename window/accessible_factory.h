// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QAccessible>

// Installs an accessibility factory when the first control that needs it is built, once: Qt
// keeps it for as long as the application runs.
template <QAccessible::InterfaceFactory factory> void installAccessibleFactoryOnce()
{
    static const bool installed = (QAccessible::installFactory(factory), true);
    Q_UNUSED(installed);
}
