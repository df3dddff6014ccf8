#include "application.h"

#include "form_builder.h"
#include "love_action.h"
#include "window_description.h"

#include <QApplication>
#include <QIcon>

void describeApplication()
{
    QApplication::setApplicationVersion(QStringLiteral(LOVE_VERSION_TEXT));
    QApplication::setDesktopFileName(QStringLiteral(LOVE_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/love-calculator.ico")));
}

std::unique_ptr<Form> createForm1()
{
    auto form = buildForm(windowDescription());
    attachLoveAction(*form);
    return form;
}
