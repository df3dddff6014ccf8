// SPDX-License-Identifier: GPL-2.0-or-later
#include "palettes.h"
#include "test_window.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <unistd.h>

// A long session in one process: many clicks with ever-changing names and the desktop switching
// between light and dark, on the window as the program builds it. Whatever the session keeps
// must stop growing once every code path and cache has been used once.
class TestLongUse : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void memorySettles();

private:
    void click(int index);
    void switchPalette(int index);

    std::unique_ptr<Form> m_form;
    QLineEdit *m_first = nullptr;
    QLineEdit *m_second = nullptr;
    QPushButton *m_button = nullptr;
    QLabel *m_result = nullptr;
    QPoint m_bare; // a point of the window that no control covers
};

namespace {

constexpr int totalClicks = 10'000;
constexpr int warmUpClicks = 1'000;
constexpr int totalPaletteChanges = 200;
constexpr int clicksPerPaletteChange = totalClicks / totalPaletteChanges;
constexpr qint64 allowedGrowth = 1024 * 1024;

// Resident set size from the kernel's page count, in bytes.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    bool ok = false;
    const qint64 pages = fields.value(1).toLongLong(&ok);
    return ok ? pages * sysconf(_SC_PAGESIZE) : -1;
}

// Names of changing length and letters, never the same pair twice in a row; a small alphabet
// so that the glyph caches fill during the warm-up.
QString nameFor(int index, int salt)
{
    static const QString letters = QStringLiteral("AaBbEeIiMmOoRrTtWw ");
    QString name;
    int n = index * 7 + salt;
    const int length = 1 + (index + salt) % 23;
    for (int i = 0; i < length; ++i) {
        name += letters.at(n % letters.size());
        n = n / 3 + i * 5 + 1;
    }
    return name;
}

} // namespace

void TestLongUse::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_form = showForm1();
    QVERIFY(m_form);
    m_first = m_form->control<QLineEdit>(QStringLiteral("Text1"));
    m_second = m_form->control<QLineEdit>(QStringLiteral("Text2"));
    m_button = m_form->control<QPushButton>(QStringLiteral("Command1"));
    m_result = m_form->control<QLabel>(QStringLiteral("Label1"));
    QVERIFY(m_first && m_second && m_button && m_result);
    m_bare = QPoint(-1, -1);
    for (int y = m_form->height() - 2; y > 0 && m_bare.x() < 0; y -= 16)
        for (int x = 1; x < m_form->width() && m_bare.x() < 0; x += 16)
            if (!m_form->childAt(x, y))
                m_bare = QPoint(x, y);
    QVERIFY(m_bare.x() >= 0);
}

void TestLongUse::cleanup()
{
    m_form.reset();
    QApplication::setPalette(Palettes::standard());
}

void TestLongUse::click(int index)
{
    const QString first = nameFor(index, 0);
    const QString second = nameFor(index, 11);
    m_first->setText(first);
    m_second->setText(second);
    m_result->clear();
    QTest::mouseClick(m_button, Qt::LeftButton);
    // Every second name has a width, so every click shows a measure; 100 exactly when the
    // two names are the same text.
    QVERIFY2(!m_result->text().isEmpty(), qPrintable(first + QLatin1Char('/') + second));
    if (first == second)
        QCOMPARE(m_result->text(), QStringLiteral("100"));
}

void TestLongUse::switchPalette(int index)
{
    const bool dark = index % 2 == 0;
    QApplication::setPalette(dark ? Palettes::dark() : Palettes::standard());
    // Painted again in the new colours: outside the controls the window shows the desktop's
    // menu text colour, light in the dark scheme and black in the standard one.
    const QImage shot = m_form->grab().toImage();
    QCOMPARE(shot.pixelColor(m_bare), dark ? Palettes::darkText : QColor(Qt::black));
}

void TestLongUse::memorySettles()
{
    qint64 afterWarmUp = -1;
    int paletteChanges = 0;
    for (int i = 0; i < totalClicks; ++i) {
        click(i);
        if (QTest::currentTestFailed())
            return;
        if ((i + 1) % clicksPerPaletteChange == 0) {
            switchPalette(paletteChanges++);
            if (QTest::currentTestFailed())
                return;
        }
        if (i + 1 == warmUpClicks) {
            QCoreApplication::processEvents();
            afterWarmUp = residentBytes();
            QVERIFY(afterWarmUp > 0);
        }
    }
    QCOMPARE(paletteChanges, totalPaletteChanges);
    QCoreApplication::processEvents();
    const qint64 atEnd = residentBytes();
    QVERIFY(atEnd > 0);
    const qint64 growth = atEnd - afterWarmUp;
    qInfo("resident after warm-up %lld KiB, at the end %lld KiB, growth %lld KiB",
          afterWarmUp / 1024, atEnd / 1024, growth / 1024);
    QVERIFY2(growth < allowedGrowth,
             qPrintable(QStringLiteral("grew by %1 KiB").arg(growth / 1024)));
}

QTEST_MAIN(TestLongUse)
#include "tst_long_use.moc"
