// SPDX-License-Identifier: GPL-2.0-or-later
#include "described_window.h"
#include "test_window.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

// What a screen reader is told about each control, checked in process.
class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void namesAndRoles_data();
    void namesAndRoles();
    void picturesAreDescribed();
    void resultIsTheLabelsName();
    void buttonHasNoAccessKey();

private:
    std::unique_ptr<Form> m_form;
};

void TestAccessibility::init()
{
    m_form = showForm1();
    QVERIFY(m_form);
}

void TestAccessibility::cleanup()
{
    m_form.reset();
}

void TestAccessibility::namesAndRoles_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");

    // A text box is named by the prompt above it.
    using Described::control;
    QTest::newRow("Form1") << "Form1" << control(u"Form1").captionText() << QAccessible::Window;
    QTest::newRow("Text1") << "Text1" << control(u"Label3").captionText()
                           << QAccessible::EditableText;
    QTest::newRow("Text2") << "Text2" << control(u"Label5").captionText()
                           << QAccessible::EditableText;
    QTest::newRow("Command1") << "Command1" << control(u"Command1").captionText()
                              << QAccessible::Button;
    QTest::newRow("Label1 empty at start") << "Label1" << QString() << QAccessible::StaticText;
    QTest::newRow("Label6") << "Label6" << control(u"Label6").captionText()
                            << QAccessible::StaticText;
    QTest::newRow("Label2 credit line")
        << "Label2" << control(u"Label2").captionText() << QAccessible::StaticText;
}

void TestAccessibility::namesAndRoles()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);

    QObject *object =
        control == "Form1"_L1 ? static_cast<QObject *>(m_form.get()) : m_form->control(control);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->role(), role);
}

void TestAccessibility::picturesAreDescribed()
{
    for (const QString &name : {u"Image1"_s, u"Image2"_s}) {
        QAccessibleInterface *picture =
            QAccessible::queryAccessibleInterface(m_form->control(name));
        QCOMPARE(picture->role(), QAccessible::Graphic);
        QVERIFY(!picture->text(QAccessible::Description).isEmpty());
    }
}

void TestAccessibility::resultIsTheLabelsName()
{
    // The name-changed event itself needs the real accessibility bus; see the real-window tests.
    m_form->control<QLineEdit>(u"Text1"_s)->setText(u"Romeo"_s);
    m_form->control<QLineEdit>(u"Text2"_s)->setText(u"Romeo"_s);
    QTest::mouseClick(m_form->control<QPushButton>(u"Command1"_s), Qt::LeftButton);
    QAccessibleInterface *result =
        QAccessible::queryAccessibleInterface(m_form->control(u"Label1"_s));
    QCOMPARE(result->text(QAccessible::Name), u"100"_s);
}

void TestAccessibility::buttonHasNoAccessKey()
{
    auto *button = m_form->control<QPushButton>(u"Command1"_s);
    QVERIFY(!button->text().contains(u'&'));
    QVERIFY(QAccessible::queryAccessibleInterface(button)->actionInterface());
    const QStringList keys =
        QAccessible::queryAccessibleInterface(button)->actionInterface()->keyBindingsForAction(
            QAccessibleActionInterface::pressAction());
    QVERIFY(button->shortcut().isEmpty());
    QVERIFY2(
        std::all_of(keys.begin(), keys.end(), [](const QString &key) { return key.isEmpty(); }),
        qPrintable(keys.join(u' ')));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
