// SPDX-License-Identifier: GPL-2.0-or-later
#include "form_benchmark.h"
#include "form_builder.h"
#include "love_action.h"
#include "window_description.h"

#include <QApplication>
#include <QLocale>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Sets up the one window the benchmarks share, then runs them. main stores the form in this
// function's static, and benchmarkForm() dereferences it unchecked, so it may be called only after
// the form is built and before the reset at the end.
std::unique_ptr<Form> &shownForm()
{
    static std::unique_ptr<Form> form;
    return form;
}

} // namespace

Form &benchmarkForm()
{
    return *shownForm();
}

// The one main of the benchmarks that need the window.
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt gets the program's name alone; the real arguments go to the benchmark library.
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    shownForm() = buildForm(windowDescription());
    attachLoveAction(*shownForm());
    shownForm()->show();
    if (!QTest::qWaitForWindowExposed(shownForm().get()))
        return 1;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Widgets must go before the QApplication; left to the static's own destruction, the form
    // would outlive it.
    shownForm().reset();
    return 0;
}
