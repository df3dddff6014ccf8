// SPDX-License-Identifier: GPL-2.0-or-later
#include "application.h"
#include "startup_phases.h"

#include <QApplication>
#include <QFontDatabase>

// app/main.cpp's start-up with phase marks, for bench/startup_phases.py: the shipped program
// carries none. The font database is filled by a question of its own before the window is
// built, so its cost shows apart from the rest of the building.
int main(int, char *argv[])
{
    LOVE_PHASE("main");
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    const auto application = createApplication(qtArgc, qtArgv);
    LOVE_PHASE("application");
    describeApplication();
    LOVE_PHASE("icon");
    QFontDatabase::families();
    LOVE_PHASE("font-database");
    const auto form = createForm1();
    LOVE_PHASE("window-built");
    LOVE_MARK_FIRST_PAINT(form.get());
    form->show();
    LOVE_PHASE("shown");
    return QApplication::exec();
}
