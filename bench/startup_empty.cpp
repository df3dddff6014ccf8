// SPDX-License-Identifier: GPL-2.0-or-later
#include <QApplication>
#include <QWidget>

// An empty Qt Widgets window of Form1's size: what any Qt window costs.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Love calculator"));
    window.resize(565, 633);
    window.show();
    return application.exec();
}
