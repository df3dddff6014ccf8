#include "startup_phases.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

// The yardstick for start-up: the plainest Qt Widgets program that shows the same window. A
// black 565x633 window with the same labels at the same places, sizes and weights in the
// system font family, two line edits, one push button and the two pictures loaded by file
// name. No icon, no built-in fonts, no painting of its own. Keep it this plain: the program is
// measured against it. (The phase marks are nothing outside the instrumented build.)
namespace {

QLabel *label(QWidget *window, const char *text, QRect geometry, double points, bool bold)
{
    auto *label = new QLabel(QString::fromUtf8(text), window);
    label->setGeometry(geometry);
    QFont font = label->font();
    font.setPointSizeF(points);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

int main(int argc, char *argv[])
{
    LOVE_PHASE("main");
    QApplication application(argc, argv);
    LOVE_PHASE("application");

    QWidget window;
    window.setWindowTitle(QStringLiteral("Love calculator"));
    window.resize(565, 633);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    window.setPalette(palette);

    auto *banner = new QLabel(&window);
    banner->setPixmap(QPixmap(QStringLiteral(":/pictures/banner.jpg")));
    banner->setGeometry(56, 8, 487, 113);
    label(&window, "Your name", {72, 112, 161, 17}, 9.75, true);
    (new QLineEdit(&window))->setGeometry(72, 136, 401, 33);
    label(&window, "Lover's name", {72, 176, 145, 17}, 9.75, true);
    (new QLineEdit(&window))->setGeometry(72, 200, 401, 33);
    (new QPushButton(QStringLiteral("Calculate"), &window))->setGeometry(152, 256, 201, 49);
    label(&window, "Your love measure is", {8, 352, 233, 25}, 14.25, true);
    label(&window, "", {248, 352, 105, 33}, 14.25, true);
    auto *heart = new QLabel(&window);
    heart->setPixmap(QPixmap(QStringLiteral(":/pictures/heart.jpg")));
    heart->setGeometry(312, 448, 232, 144);
    label(&window, "Made by Olwentharis", {416, 592, 145, 25}, 8.25, false);

    LOVE_PHASE("window-built");
    LOVE_MARK_FIRST_PAINT(&window);
    window.show();
    LOVE_PHASE("shown");
    return application.exec();
}
