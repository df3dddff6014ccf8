// SPDX-License-Identifier: GPL-2.0-or-later
#include "form_builder.h"
#include "label_control.h"
#include "window_description.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <memory>

// The faces the window draws in where the desktop lacks the named fonts, on a desktop that has
// the stand-ins' packages and, run again under a fontconfig configuration that hides them, on
// one that lacks them (STAND_INS=installed or hidden). Where the desktop has the same font the
// program draws with the desktop's file, which FreeType maps; where it lacks it, with the copy
// built into the program, which maps no file. The desktop's files are those the system's own
// fontconfig configuration lists, wherever the distribution puts them.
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
    QTest::addColumn<QString>("style");

    QTest::newRow("Comic Sans MS") << "Command1"
                                   << "Comic Neue" << true << "Bold";
    QTest::newRow("Trebuchet MS") << "Label1"
                                  << "Cabin" << true << "Bold";
    QTest::newRow("Segoe Print bold") << "Label3"
                                      << "Purisa" << true << "Bold";
    QTest::newRow("Segoe Print") << "Label2"
                                 << "Purisa" << false << "Regular";
    QTest::newRow("Verdana") << "Label6"
                             << "DejaVu Sans" << true << "Bold";
}

// The files of a face as the system's fontconfig configuration lists them, with the family and
// style as their first names (not the faces of a wider family that list it second), whatever
// configuration this process runs under: the hidden run's hides the faces from the program only.
static QStringList desktopFiles(const QString &family, const QString &style)
{
    const QString fcList = QStandardPaths::findExecutable(QStringLiteral("fc-list"));
    if (fcList.isEmpty())
        return {};
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("FONTCONFIG_FILE"));
    process.setProcessEnvironment(environment);
    process.start(fcList, {family + QStringLiteral(":style=") + style, QStringLiteral("--format"),
                           QStringLiteral("%{family[0]}|%{style[0]}|%{file}\\n")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    QStringList files;
    const QString wanted = family + u'|' + style + u'|';
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n')) {
        if (line.startsWith(wanted, Qt::CaseInsensitive))
            files << line.mid(wanted.size());
    }
    return files;
}

void TestStandInFonts::drawnInTheStandIn()
{
    QFETCH(QString, control);
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(QString, style);

    QWidget *widget = m_form->control(control);
    QVERIFY(widget);
    const QFontInfo drawn(widget->font());
    QCOMPARE(drawn.family(), family);
    QCOMPARE(drawn.bold(), bold);
    const QStringList files = desktopFiles(family, style);
    QVERIFY2(!files.isEmpty(), "fontconfig lists no file of the face: is its package installed?");
    QStringList mapped;
    for (const QString &file : files) {
        if (m_mappedFiles.contains(' ' + QFile::encodeName(file) + '\n'))
            mapped << file;
    }
    if (qgetenv("STAND_INS") == "installed")
        QVERIFY2(!mapped.isEmpty(),
                 qPrintable(QStringLiteral("the built-in copy is drawn although the desktop has "
                                           "the same font (%1)")
                                .arg(files.join(QStringLiteral(", ")))));
    else
        QVERIFY2(mapped.isEmpty(), qPrintable(QStringLiteral("a hidden face is drawn: ") +
                                              mapped.join(QStringLiteral(", "))));
}

QTEST_MAIN(TestStandInFonts)
#include "tst_stand_in_fonts.moc"
