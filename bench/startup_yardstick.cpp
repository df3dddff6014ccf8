// SPDX-License-Identifier: GPL-2.0-or-later
#include "startup_phases.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <string_view>

// The yardstick for start-up: the plainest Qt Widgets program that shows the same window. A
// black 565x633 window with the same labels at the same places, sizes and weights in the
// system font family, two line edits, one push button and the two pictures loaded by file
// name. No icon, no built-in fonts, no painting of its own. Keep it this plain: the program is
// measured against it. (The phase marks are nothing outside the instrumented build.)
//
// Built with LOVE_YARDSTICK_FACES, the captions and the button are in the faces the program
// draws them in where the desktop has them (the stand-ins of window/stand_in_faces.tsv), so that
// the cost of those faces shows apart from the program's own.
namespace {

#ifdef LOVE_YARDSTICK_FACES
// The family that stands in for a described face.
QString standIn(std::string_view face, bool bold)
{
    struct StandIn
    {
        std::string_view face;
        int weight;
        const char *family;
    };
    static constexpr StandIn standIns[] = {
#define LOVE_STAND_IN(face, weight, family, style, file) {face, weight, family},
#include "stand_in_faces.inc"
#undef LOVE_STAND_IN
    };
    for (const StandIn &standIn : standIns)
        if (standIn.face == face && standIn.weight == (bold ? 700 : 400))
            return QString::fromUtf8(standIn.family);
    return QString();
}
#endif

QLabel *label(QWidget *window, const char *text, QRect geometry, double points, bool bold,
              std::string_view face)
{
    auto *label = new QLabel(QString::fromUtf8(text), window);
    label->setGeometry(geometry);
    QFont font = label->font();
#ifdef LOVE_YARDSTICK_FACES
    font.setFamilies({standIn(face, bold)});
#else
    Q_UNUSED(face);
#endif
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
    label(&window, "Your name", {72, 112, 161, 17}, 9.75, true, "Segoe Print");
    (new QLineEdit(&window))->setGeometry(72, 136, 401, 33);
    label(&window, "Lover's name", {72, 176, 145, 17}, 9.75, true, "Segoe Print");
    (new QLineEdit(&window))->setGeometry(72, 200, 401, 33);
    auto *button = new QPushButton(QStringLiteral("Calculate"), &window);
    button->setGeometry(152, 256, 201, 49);
#ifdef LOVE_YARDSTICK_FACES
    QFont buttonFont(standIn("Comic Sans MS", true), -1, QFont::Bold);
    buttonFont.setPointSizeF(14.25);
    button->setFont(buttonFont);
#endif
    label(&window, "Your love measure is", {8, 352, 233, 25}, 14.25, true, "Verdana");
    label(&window, "", {248, 352, 105, 33}, 14.25, true, "Trebuchet MS");
    auto *heart = new QLabel(&window);
    heart->setPixmap(QPixmap(QStringLiteral(":/pictures/heart.jpg")));
    heart->setGeometry(312, 448, 232, 144);
    label(&window, "Made by Olwentharis", {416, 592, 145, 25}, 8.25, false, "Segoe Print");

    LOVE_PHASE("window-built");
    LOVE_MARK_FIRST_PAINT(&window);
    window.show();
    LOVE_PHASE("shown");
    return application.exec();
}
