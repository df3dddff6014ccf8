// SPDX-License-Identifier: GPL-2.0-or-later
#include "test_window.h"

#include "application.h"

#include <QTest>

bool showExposed(QWidget &window)
{
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

std::unique_ptr<Form> showForm1()
{
    auto form = createForm1();
    if (!showExposed(*form))
        return nullptr;
    return form;
}
