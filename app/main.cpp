#include "application.h"

#include <QApplication>

int main(int, char *argv[])
{
    // The program takes no command line: Qt sees only the program's name, so none of its own
    // options (-stylesheet FILE, -reverse, ...) can read a file or change the window.
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    describeApplication();

    const auto form = createForm1();
    form->show();
    return application.exec();
}
