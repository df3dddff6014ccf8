// SPDX-License-Identifier: GPL-2.0-or-later
#include "application.h"
#include "placement.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#if defined(LOVE_SANITIZE)
#include <sanitizer/lsan_interface.h>
#endif

int main(int, char *argv[])
{
    // The program takes no command line: Qt sees only the program's name, so none of its own
    // options (-stylesheet FILE, -reverse, ...) can read a file or change the window.
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    const auto application = createApplication(qtArgc, qtArgv);
    describeApplication();
    const auto form = createForm1();
    placeAsNewWindow(*form);
    form->show();
    const int status = QApplication::exec();
    // Qt's Wayland plugin can hang for good while it closes its connection, now and then. Its
    // event thread reads for the main thread, which prepares each read for it; when the
    // display's teardown stops that thread in between, the thread quits without cancelling the
    // read, the frame event thread then waits in wl_display_read_events() for it, and the
    // teardown waits for that thread. The race is in qtwayland's EventThread
    // (qwaylanddisplay.cpp), the same in 6.4.2 and 6.8.2, with no fix known to us: closed 300
    // times on two busy CPUs, the window left 57 runs hung on Qt 6.4.2 and 28 on 6.8.2, and
    // none with this. The window has closed and the program keeps nothing, so on Wayland it
    // ends here, without that teardown; the compositor and the accessibility bus see the
    // connections close as the process ends.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::fflush(nullptr);
#if defined(LOVE_SANITIZE)
        // Ending this way skips LeakSanitizer's check at exit: it checks here instead, so what
        // the run has lost is still found.
        __lsan_do_leak_check();
#endif
        std::_Exit(status);
    }
    return status;
}
