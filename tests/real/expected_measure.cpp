// Prints the love measure the program shows for each pair of names on the command line, one
// line a pair, measured in Form1's own font on the current display. The real-run test compares
// the running program's result with it, so it does not restate the measure.
//
//   expected-measure NAME1 NAME2 [NAME1 NAME2 ...]

#include "form_builder.h"
#include "love_measure.h"
#include "window_description.h"

#include <QApplication>
#include <QLocale>
#include <QTextStream>

int main(int argc, char *argv[])
{
    if (argc < 3 || (argc - 1) % 2 != 0) {
        QTextStream(stderr) << "usage: expected-measure NAME1 NAME2 [NAME1 NAME2 ...]\n";
        return 2;
    }
    // Like the program, Qt sees no arguments: its font and locale come from the display alone.
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);

    const auto form = buildForm(windowDescription());
    QTextStream out(stdout);
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString first = QString::fromLocal8Bit(argv[i]);
        const QString second = QString::fromLocal8Bit(argv[i + 1]);
        const LoveMeasure measure =
            computeLoveMeasure(form->textWidth(first), form->textWidth(second));
        if (measure.isValid())
            out << formatLoveMeasure(measure.value, QLocale()) << '\n';
        else
            out << "fault " << int(measure.fault) << '\n';
    }
    return 0;
}
