// SPDX-License-Identifier: GPL-2.0-or-later
#include <QApplication>
#include <QLabel>
#include <QWidget>

// A window of Form1's size with one line of text: what drawing any text at all costs.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Love calculator"));
    window.resize(565, 633);
    auto *label = new QLabel(QStringLiteral("Your love measure is"), &window);
    label->setGeometry(8, 352, 233, 25);
    window.show();
    return application.exec();
}
