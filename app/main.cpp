#include "form_builder.h"
#include "love_action.h"
#include "window_description.h"

#include <QApplication>
#include <QIcon>

int main(int, char *argv[])
{
    // The program takes no command line: Qt sees only the program's name, so none of its own
    // options (-stylesheet FILE, -reverse, ...) can read a file or change the window.
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    QApplication::setApplicationVersion(QStringLiteral(LOVE_VERSION_TEXT));
    QApplication::setDesktopFileName(QStringLiteral(LOVE_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/love-calculator.ico")));

    const auto form = buildForm(windowDescription());
    attachLoveAction(*form);
    form->show();
    return application.exec();
}
