// SPDX-License-Identifier: GPL-2.0-or-later
#include "form_builder.h"
#include "label_control.h"
#include "window_description.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QTest>
#include <memory>

// The faces the window draws in where the desktop lacks the named fonts, on a desktop that has
// the stand-ins' packages and, run again under a fontconfig configuration that hides them, on
// one that lacks them (STAND_INS=installed or hidden). Where the desktop has the same font the
// program draws with the desktop's file, which FreeType maps; where it lacks it, with the copy
// built into the program, which maps no file.
class TestStandInFonts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void drawnInTheStandIn_data();
    void drawnInTheStandIn();

private:
    std::unique_ptr<Form> m_form;
    QByteArray m_mappedFiles;
};

void TestStandInFonts::initTestCase()
{
    const QByteArray standIns = qgetenv("STAND_INS");
    QVERIFY2(standIns == "installed" || standIns == "hidden", "STAND_INS is not set");
    m_form = buildForm(windowDescription());
    // A result in Label1, so its face is drawn too.
    m_form->control<LabelControl>(QStringLiteral("Label1"))->setCaption(QStringLiteral("100"));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QVERIFY(!m_form->grab().isNull());
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    m_mappedFiles = maps.readAll();
}

void TestStandInFonts::drawnInTheStandIn_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("desktopFile");

    QTest::newRow("Comic Sans MS")
        << "Command1"
        << "Comic Neue" << true << "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";
    QTest::newRow("Trebuchet MS") << "Label1"
                                  << "Cabin" << true
                                  << "/usr/share/fonts/opentype/cabin/Cabin-Bold.otf";
    QTest::newRow("Segoe Print bold")
        << "Label3"
        << "Purisa" << true << "/usr/share/fonts/truetype/tlwg/Purisa-Bold.ttf";
    QTest::newRow("Segoe Print") << "Label2"
                                 << "Purisa" << false
                                 << "/usr/share/fonts/truetype/tlwg/Purisa.ttf";
    QTest::newRow("Verdana") << "Label6"
                             << "DejaVu Sans" << true
                             << "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

void TestStandInFonts::drawnInTheStandIn()
{
    QFETCH(QString, control);
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(QString, desktopFile);

    QWidget *widget = m_form->control(control);
    QVERIFY(widget);
    const QFontInfo drawn(widget->font());
    QCOMPARE(drawn.family(), family);
    QCOMPARE(drawn.bold(), bold);
    const bool mapped = m_mappedFiles.contains(' ' + QFile::encodeName(desktopFile) + '\n');
    if (qgetenv("STAND_INS") == "installed")
        QVERIFY2(mapped, "the built-in copy is drawn although the desktop has the same font");
    else
        QVERIFY2(!mapped, "a hidden face is drawn");
}

QTEST_MAIN(TestStandInFonts)
#include "tst_stand_in_fonts.moc"
