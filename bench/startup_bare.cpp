#include "first_frame.h"

#include <QApplication>
#include <QWidget>

// The yardstick: an empty Qt Widgets window of Form1's size.
int main(int, char *argv[])
{
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Love calculator"));
    window.resize(565, 633);
    QuitAfterFirstFrame quit;
    window.installEventFilter(&quit);
    window.show();
    return application.exec();
}
