#include "first_frame.h"
#include "form_builder.h"
#include "love_action.h"
#include "window_description.h"

#include <QApplication>

// app/main.cpp's flow, quitting after the first frame; the shipped program carries no such hook.
int main(int, char *argv[])
{
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);

    const auto form = buildForm(windowDescription());
    attachLoveAction(*form);
    QuitAfterFirstFrame quit;
    form->installEventFilter(&quit);
    form->show();
    return application.exec();
}
