// SPDX-License-Identifier: GPL-2.0-or-later
#include "measure_texts.h"
#include "shortened_measure.h"

#include <QLocale>
#include <QTest>

using namespace Qt::StringLiterals;

// How a measure's text is cut for shortening: which part must always show, which digits may
// go, and what follows them, in each locale's own digits and symbols.
class TestShortenedMeasure : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void split_data();
    void split();
    void shortened_data();
    void shortened();
};

void TestShortenedMeasure::split_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("droppable");
    QTest::addColumn<QString>("tail");

    // The measures the result label tests show, in every locale.
    using namespace MeasureTexts;
    for (const Measure &measure : measures)
        for (const Spelling &spelling : spellings)
            QTest::addRow("%s, %s", measure.name, spelling.locale)
                << QString::fromLatin1(spelling.locale) << spelt(measure.kept, spelling)
                << spelt(measure.droppable, spelling) << spelt(measure.tail, spelling);
    // Texts no measure is formatted to. A point is no separator in German: the number has no
    // fraction to shorten.
    QTest::newRow("another locale's separator") << u"de_DE"_s << u"131"_s << u""_s << u".3961"_s;
    // Digits outside the Basic Multilingual Plane are whole code points.
    QTest::newRow("digits in surrogate pairs")
        << u"en_US"_s << u"\U0001D7CF."_s << u"\U0001D7D0\U0001D7D1"_s << u"E+07"_s;
}

void TestShortenedMeasure::split()
{
    QFETCH(QString, locale);
    QFETCH(QString, kept);
    QFETCH(QString, droppable);
    QFETCH(QString, tail);

    const MeasureTextParts parts = splitMeasureText(kept + droppable + tail, QLocale(locale));
    QCOMPARE(parts.kept, kept);
    QCOMPARE(parts.droppable, droppable);
    QCOMPARE(parts.tail, tail);
    QCOMPARE(parts.whole(), kept + droppable + tail);
}

void TestShortenedMeasure::shortened_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("forms");

    QTest::newRow("nothing to leave out") << u"en_US"_s << u"1234567"_s << QStringList();
    QTest::newRow("exponent without fraction") << u"en_US"_s << u"1E+07"_s << QStringList();
    QTest::newRow("large exponent")
        << u"en_US"_s << u"1.069014E+07"_s
        << QStringList{u"1.06901…E+07"_s, u"1.0690…E+07"_s, u"1.069…E+07"_s,
                       u"1.06…E+07"_s,    u"1.0…E+07"_s,    u"1…E+07"_s};
    QTest::newRow("below 1 keeps its first significant digit")
        << u"de_DE"_s << u"0,009354413"_s
        << QStringList{u"0,00935441…"_s, u"0,0093544…"_s, u"0,009354…"_s,
                       u"0,00935…"_s,    u"0,0093…"_s,    u"0,009…"_s};
    QTest::newRow("Persian exponent")
        << u"fa_IR"_s << u"\u06F9\u066B\u06F3\u06F5\u00D7\u06F1\u06F0^\u200E\u2212\u06F0\u06F5"_s
        << QStringList{u"\u06F9\u066B\u06F3…\u00D7\u06F1\u06F0^\u200E\u2212\u06F0\u06F5"_s,
                       u"\u06F9…\u00D7\u06F1\u06F0^\u200E\u2212\u06F0\u06F5"_s};
    QTest::newRow("digits in surrogate pairs")
        << u"en_US"_s << u"1.\U0001D7D0\U0001D7D1"_s << QStringList{u"1.\U0001D7D0…"_s, u"1…"_s};
}

void TestShortenedMeasure::shortened()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QStringList, forms);

    QCOMPARE(shortenedMeasureTexts(text, QLocale(locale)), forms);
}

QTEST_APPLESS_MAIN(TestShortenedMeasure)
#include "tst_shortened_measure.moc"
