#include "application.h"
#include "first_frame.h"

#include <QApplication>

// app/main.cpp's flow, quitting after the first frame; the shipped program carries no such hook.
int main(int, char *argv[])
{
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    describeApplication();

    const auto form = createForm1();
    QuitAfterFirstFrame quit;
    form->installEventFilter(&quit);
    form->show();
    return application.exec();
}
