// SPDX-License-Identifier: GPL-2.0-or-later
#include "drawn_alone.h"
#include "love_action.h"
#include "measure_texts.h"
#include "palettes.h"
#include "test_window.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

// Label1 as the user reads it, for every kind of measure in every kind of locale, at the scale
// factor the test is run with (QT_SCALE_FACTOR 1, 1.5 and 2). Whatever does not fit the label
// may lose only trailing mantissa digits, which an ellipsis stands for; the integer digits, the
// first significant digit and the whole exponent always show, on one line.
//
// The expected texts are the tests' own measure texts (measure_texts.h), and the expected
// picture is Qt drawing that text alone in Label1's font.

namespace {

QString outputDirectory()
{
    const QString folder = qEnvironmentVariable("LOVE_TEST_OUTPUT");
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

} // namespace

class TestResultLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void measureReadsRight_data();
    void measureReadsRight();
    void screenshots_data();
    void screenshots();

private:
    QLabel *label() const { return m_form->control<QLabel>(u"Label1"_s); }
    void show(float measure);
    QImage around(const QRect &area) const;
    void saveForLooking(const QImage &image, const QString &name) const;

    std::unique_ptr<Form> m_form;
    QRect m_geometry;
    QFont m_font;
    QColor m_background;
    QColor m_ink;
    qreal m_scale = 1;
};

void TestResultLabel::initTestCase()
{
    QApplication::setPalette(Palettes::standard());
    m_form = showForm1();
    QVERIFY(m_form);
    m_scale = m_form->devicePixelRatioF();
    QVERIFY(label());
    m_geometry = label()->geometry();
    QCOMPARE(m_geometry, QRect(3720 / 15, 5280 / 15, 1575 / 15, 495 / 15));
    m_font = label()->font();
    // Button text and highlighted text of the standard scheme.
    m_background = QApplication::palette().color(QPalette::ButtonText);
    m_ink = QApplication::palette().color(QPalette::HighlightedText);
    // The window around Label1 is menu text, also black in the standard scheme.
    QCOMPARE(around(QRect(m_geometry.right() + 1, m_geometry.top(), 1, 1)).pixelColor(0, 0),
             m_background);
}

void TestResultLabel::cleanupTestCase()
{
    QLocale::setDefault(QLocale::c());
    m_form.reset();
}

// Sets Label1 the way Calculate does, with widths that give exactly this measure.
void TestResultLabel::show(float measure)
{
    m_form->control<QLineEdit>(u"Text1"_s)->setText(u"first"_s);
    m_form->control<QLineEdit>(u"Text2"_s)->setText(u"second"_s);
    calculateLoveMeasure(
        *m_form, [measure](const QString &name) { return name == "first"_L1 ? measure : 100.f; });
}

QImage TestResultLabel::around(const QRect &area) const
{
    return m_form->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

void TestResultLabel::saveForLooking(const QImage &image, const QString &name) const
{
    const QString folder = outputDirectory();
    if (!folder.isEmpty())
        image.save(QDir(folder).filePath(name));
}

void TestResultLabel::measureReadsRight_data()
{
    QTest::addColumn<float>("measure");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("droppable");
    QTest::addColumn<QString>("exponent");

    using namespace MeasureTexts;
    for (const Measure &measure : measures)
        for (const Spelling &spelling : spellings)
            QTest::addRow("%s, %s", measure.name, spelling.locale)
                << measure.value << QString::fromLatin1(spelling.locale)
                << spelt(measure.kept, spelling) << spelt(measure.droppable, spelling)
                << spelt(measure.tail, spelling);
}

void TestResultLabel::measureReadsRight()
{
    QFETCH(float, measure);
    QFETCH(QString, locale);
    QFETCH(QString, kept);
    QFETCH(QString, droppable);
    QFETCH(QString, exponent);

    QLocale::setDefault(QLocale(locale));
    show(measure);

    // The caption, and so what a screen reader reads, is the whole text.
    const QString whole = kept + droppable + exponent;
    QCOMPARE(label()->text(), whole);
    QCOMPARE(QAccessible::queryAccessibleInterface(label())->text(QAccessible::Name), whole);
    // Same font, same rectangle.
    QCOMPARE(label()->geometry(), m_geometry);
    QCOMPARE(label()->font(), m_font);

    // What should show: the whole text where its ink, drawn alone, ends inside the label;
    // otherwise as many of the droppable digits as fit so, followed by an ellipsis. A separator
    // with no digit after it goes too.
    const auto fits = [&](const QString &text) {
        const QImage alone = drawnAlone(text, m_geometry.size() + QSize(80, 0), m_font,
                                        m_background, m_ink, m_scale);
        for (int y = 0; y < alone.height(); ++y)
            for (int x = alone.width() - 1; x >= 0; --x)
                if (alone.pixelColor(x, y) != m_background && x >= m_geometry.width() * m_scale)
                    return false;
        return true;
    };
    QString visible = whole;
    for (qsizetype keep = droppable.size() - 1; keep >= 0 && !fits(visible); --keep) {
        QString start = kept;
        if (keep == 0 && start.endsWith(QLocale(locale).decimalPoint()))
            start.chop(QLocale(locale).decimalPoint().size());
        visible = start + droppable.left(keep) + u'…' + exponent;
    }
    QVERIFY2(fits(visible), qPrintable(u"even '%1' is too wide"_s.arg(visible)));

    // Around the label only the window's colour; inside, one band of rows holds all the ink.
    const int margin = 6;
    const QRect area = m_geometry.adjusted(-margin, -margin, margin, margin);
    const QImage shot = around(area);
    const QRect inside =
        QRectF(QPointF(margin, margin) * m_scale, QSizeF(m_geometry.size()) * m_scale)
            .toAlignedRect();
    int firstInkRow = -1, lastInkRow = -1, inkRows = 0;
    for (int y = 0; y < shot.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixelColor(x, y) == m_background)
                continue;
            QVERIFY2(inside.contains(x, y),
                     qPrintable(u"ink outside the label at %1, %2"_s.arg(x).arg(y)));
            ink = true;
        }
        if (!ink)
            continue;
        if (firstInkRow < 0)
            firstInkRow = y;
        lastInkRow = y;
        ++inkRows;
    }
    QVERIFY2(inkRows > 0, "Label1 shows nothing");
    QVERIFY2(inkRows == lastInkRow - firstInkRow + 1,
             qPrintable(u"the text is drawn in more than one band of rows (%1 to %2, %3 with ink)"_s
                            .arg(firstInkRow)
                            .arg(lastInkRow)
                            .arg(inkRows)));

    // Pixel for pixel what Qt draws for the expected text alone.
    const QImage expected =
        drawnAlone(visible, m_geometry.size(), m_font, m_background, m_ink, m_scale);
    const QImage drawn = shot.copy(inside);
    if (drawn != expected) {
        const QString name = QString::fromLatin1(QTest::currentDataTag())
                                 .replace(QRegularExpression(u"[^A-Za-z0-9]+"_s), u"-"_s);
        saveForLooking(drawn, u"result-drawn-%1-%2x.png"_s.arg(name).arg(m_scale));
        saveForLooking(expected, u"result-expected-%1-%2x.png"_s.arg(name).arg(m_scale));
        QFAIL(qPrintable(u"Label1 does not show '%1'"_s.arg(visible)));
    }
}

void TestResultLabel::screenshots_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("file");

    const QString wide(60000, u'W');
    QTest::newRow("tiny") << u"i"_s << QString(3000, u'W') << u"en_US"_s << u"measure-tiny"_s;
    QTest::newRow("exponent") << wide << u"i"_s << u"en_US"_s << u"measure-exponent"_s;
    QTest::newRow("exponent, Arabic")
        << wide << u"i"_s << u"ar_EG"_s << u"measure-exponent-ar_EG"_s;
    QTest::newRow("exponent, Persian")
        << wide << u"i"_s << u"fa_IR"_s << u"measure-exponent-fa_IR"_s;
}

// The window a user sees for two measures that do not fit Label1, kept for looking at.
void TestResultLabel::screenshots()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, locale);
    QFETCH(QString, file);

    QLocale::setDefault(QLocale(locale));
    const auto form = showForm1();
    QVERIFY(form);
    form->control<QLineEdit>(u"Text1"_s)->setText(first);
    form->control<QLineEdit>(u"Text2"_s)->setText(second);
    QTest::mouseClick(form->control<QPushButton>(u"Command1"_s), Qt::LeftButton);
    const QString shown = form->control<QLabel>(u"Label1"_s)->text();
    QVERIFY(!shown.isEmpty());
    if (file.startsWith("measure-exponent"_L1))
        QVERIFY2(shown.contains(QLocale(locale).exponential()), qPrintable(shown));
    else
        QVERIFY2(shown.startsWith("0.00"_L1), qPrintable(shown));
    if (outputDirectory().isEmpty())
        QSKIP("LOVE_TEST_OUTPUT is not set");
    const QString path = QDir(outputDirectory()).filePath(u"%1-%2x.png"_s.arg(file).arg(m_scale));
    QVERIFY(form->grab().save(path));
    qInfo("%s shows %s: %s", qPrintable(file), qPrintable(shown), qPrintable(path));
}

QTEST_MAIN(TestResultLabel)
#include "tst_result_label.moc"
