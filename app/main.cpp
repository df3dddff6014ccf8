// SPDX-License-Identifier: GPL-2.0-or-later
#include "application.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int, char *argv[])
{
    // The program takes no command line: Qt sees only the program's name, so none of its own
    // options (-stylesheet FILE, -reverse, ...) can read a file or change the window.
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    const auto application = createApplication(qtArgc, qtArgv);
    describeApplication();
    const auto form = createForm1();
    form->show();
    const int status = QApplication::exec();
    // Qt 6.4's Wayland plugin can hang for good while it closes its connection, now and then:
    // its destructor waits for its event thread, and that thread waits in libwayland for a read
    // another thread has prepared and never finishes. The window has closed and the program
    // keeps nothing, so on Wayland it ends here, without that teardown; the compositor and the
    // accessibility bus see the connections close as the process ends.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
