// SPDX-License-Identifier: GPL-2.0-or-later
#include "drawn_in_box.h"
#include "text_width.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <cmath>

using namespace Qt::StringLiterals;

// A name is measured as its box draws it: the box's display text (the name with what Qt shows
// as spaces made spaces) as Qt's one call on the whole text measures it, tab stops and cuts
// inside clusters as they fall, wherever Qt's fixed-point sum does not wrap; and beyond that, as
// wide as its characters are.
class TestTextWidth : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void tenMillionCharacters_data();
    void tenMillionCharacters();
    void aroundPieceLength_data();
    void aroundPieceLength();
    void longNameAsDrawn_data();
    void longNameAsDrawn();
    void manyTabStops_data();
    void manyTabStops();
    void tabsBeyondFixedPointLimit_data();
    void tabsBeyondFixedPointLimit();
    void clusterAcrossCut_data();
    void clusterAcrossCut();
    void stringTerminatorIsMeasured_data();
    void stringTerminatorIsMeasured();
    void controlsAreMeasuredAsDrawn_data();
    void controlsAreMeasuredAsDrawn();
    void inkPastAdvance_data();
    void inkPastAdvance();
    void wideWhitespace_data();
    void wideWhitespace();
    void manySpacesAtLineEnd();
    void softHyphens_data();
    void softHyphens();
    void tabAfterLineBreak_data();
    void tabAfterLineBreak();

private:
    double advance(QStringView text) const { return m_metrics->horizontalAdvance(text.toString()); }
    double drawnInBox(const QString &text) const;
    QString shownInBox(const QString &text) const;

    QFont m_font;
    std::unique_ptr<QFontMetricsF> m_metrics;
};

namespace {

// The length at which Qt cuts its shaping runs; the cases below are built around it.
constexpr qsizetype runLength = qtTextRunLength;

// A text box's tab stops, in pixels.
constexpr double tabStop = 80;

// The last grapheme boundary at or before `position`, from the whole text.
qsizetype lastBoundary(const QString &text, qsizetype position)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    if (!finder.isAtBoundary())
        finder.toPreviousBoundary();
    return finder.position();
}

// The widest line Qt lays a text out in, whatever width it is asked for.
double widestLayoutLine(const QFont &font)
{
    QTextLayout layout(u"x"_s, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e12);
    const double width = line.width();
    layout.endLayout();
    return width;
}

// Past 2^31 64ths of a pixel Qt's one sum over a text has wrapped.
constexpr double fixedPointLimit = 33'554'432;

QFont fontOf(const QString &family, qreal pointSize)
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    return font;
}

QString measuredAndExpected(double measured, double expected)
{
    return QStringLiteral("%1 pixels measured, %2 expected")
        .arg(measured, 0, 'f', 6)
        .arg(expected, 0, 'f', 6);
}

} // namespace

void TestTextWidth::initTestCase()
{
    m_font = QFont(QStringLiteral("DejaVu Sans"));
    m_font.setPointSizeF(12);
    m_metrics = std::make_unique<QFontMetricsF>(m_font);
}

void TestTextWidth::tenMillionCharacters_data()
{
    QTest::addColumn<QString>("unit");
    // Each unit ends where shaping starts afresh, and its length divides the run length, so
    // the sum of its widths is the true width of the whole text.
    QTest::newRow("W") << QStringLiteral("W");
    // Emoji from the text face: colour-bitmap glyphs cost Qt tens of microseconds each, too
    // slow for ten million characters; sequences of them are measured in clusterAcrossCut.
    QTest::newRow("emoji, Arabic, marks, Latin")
        << QString::fromUtf8("\U0001F600 \u2764\uFE0F \u0645\u0631\u062D\u0628\u0627 e\u0301\u0302 "
                             "Love yo \U0001F600\U0001F601 abc");
}

void TestTextWidth::tenMillionCharacters()
{
    QFETCH(QString, unit);
    QCOMPARE(runLength % unit.size(), 0);
    const qsizetype count = (10'000'000 + unit.size() - 1) / unit.size();
    const QString text = unit.repeated(count);
    QVERIFY(text.size() >= 10'000'000);

    const double expected = double(count) * advance(unit);
    const double measured = textWidthInPixels(m_font, text);
    QVERIFY2(std::abs(measured - expected) <= 1e-6 * expected,
             qPrintable(QStringLiteral("%1 pixels measured, %2 expected")
                            .arg(measured, 0, 'f', 3)
                            .arg(expected, 0, 'f', 3)));

    // Why the text is not measured in one call: Qt's one sum over the whole text has wrapped.
    const double whole = advance(text);
    qInfo("whole text in one call: %.3f pixels, measured: %.3f", whole, measured);
    QVERIFY2(whole < 0 || std::abs(whole - expected) > 0.01 * expected,
             qPrintable(QStringLiteral("one call gave %1").arg(whole, 0, 'f', 3)));
}

void TestTextWidth::aroundPieceLength_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<qsizetype>("length");
    // Latin, CJK, characters of no script, a letter with a combining mark, Arabic with digits.
    for (const char *unit : {"a", "W", "Love you ", "\u611B\u60C5", "12, 34 ", "e\u0301 ",
                             "\u0645\u0631\u062D\u0628\u0627 123 "}) {
        for (qsizetype length : {runLength - 1, runLength, runLength + 1, 2 * runLength,
                                 2 * runLength + 1, 3 * runLength + 7, qsizetype(100'003)}) {
            QTest::addRow("%s, %lld", unit, (long long)length) << QString::fromUtf8(unit) << length;
        }
    }
}

void TestTextWidth::aroundPieceLength()
{
    QFETCH(QString, unit);
    QFETCH(qsizetype, length);
    const QString text = unit.repeated(length / unit.size() + 1).left(length);
    QCOMPARE(textWidthInPixels(m_font, text), advance(text));
}

void TestTextWidth::longNameAsDrawn_data()
{
    QTest::addColumn<QString>("name");
    // Tab stops count from the start of the text: 50 letters and a tab take one stop each.
    QTest::newRow("letters and tabs") << (QString(50, u'a') + u'\t').repeated(100) + u'b';
    // Qt's cut at 4,096 units falls inside a conjunct, drawn broken, and inside a surrogate
    // pair, drawn as two replacement glyphs.
    QTest::newRow("conjuncts") << u"\u0915\u094D\u0937"_s.repeated(2000) + u'b';
    QTest::newRow("surrogate pairs") << u'x' + (u"\U0001F469"_s).repeated(3000) + u'b';
    // Qt starts a run where the script changes, and cuts 4,096 units after that.
    QTest::newRow("letters, then conjuncts")
        << QString(100, u'a') + u"\u0915\u094D\u0937"_s.repeated(2000);
    // Characters of no script take the script of the first letter after them.
    QTest::newRow("spaces, then letters") << QString(15'000, u' ') + QString(15'000, u'a');
    QTest::newRow("conjuncts and tabs")
        << (u"\u0915\u094D\u0937"_s.repeated(20) + u'\t').repeated(100);
    QTest::newRow("flags after a letter and one indicator")
        << u"x\U0001F1EB"_s + (u"\U0001F1EB\U0001F1F7"_s).repeated(1100);
    // Qt rounds a pen position less than 5/8 pixel short of a stop to the stop, and the tab
    // then reaches the stop after it.
    const QString nearStop = [this] {
        for (qsizetype wide = 30; wide < 80; ++wide) {
            for (qsizetype narrow = 0; narrow < 40; ++narrow) {
                const QString unit = QString(wide, u'a') + QString(narrow, u'i');
                const double width = advance(unit);
                const double shortOfStop = std::ceil(width / tabStop) * tabStop - width;
                if (shortOfStop > 0 && shortOfStop < 0.6)
                    return unit;
            }
        }
        return QString();
    }();
    // Where the font engine rounds advances to whole pixels (GDI on Windows), no pen stops a
    // fraction short of a stop, and there is no such row.
    const bool wholePixelAdvances =
        advance(u"a") == std::round(advance(u"a")) && advance(u"i") == std::round(advance(u"i"));
    QVERIFY(!nearStop.isEmpty() || wholePixelAdvances);
    if (!nearStop.isEmpty())
        QTest::newRow("letters just short of a stop, and tabs") << (nearStop + u'\t').repeated(100);
    QTest::newRow("Latin-1, tabs and a line feed")
        << (u"\u00C5sa \u00D8stergaard\t"_s).repeated(300) + u"\nX"_s;
    // Other scripts, measured in one call, with the line feed as the box shows it.
    QTest::newRow("Cyrillic and a line feed")
        << (u"\u0416\u0438\u0432\u0430 "_s).repeated(1000) + u"\nX"_s;
}

// The box's text compared with Qt's own measure of it, in one call.
void TestTextWidth::longNameAsDrawn()
{
    QFETCH(QString, name);
    QVERIFY(name.size() > runLength);
    const QString shown = shownInBox(name);
    QCOMPARE(shown.size(), name.size());
    QCOMPARE(textWidthInPixels(m_font, shown), advance(shown));
}

void TestTextWidth::manyTabStops_data()
{
    QTest::addColumn<QString>("text");
    // Tabs before letters (where Qt starts a run afresh), digits, a space and marks.
    QTest::newRow("names and tabs") << (u"Romeo\tJuliet\t"_s).repeated(20'000);
    QTest::newRow("tabs before digits and spaces") << (u"ab\t12\t \tcd\t"_s).repeated(20'000);
    QTest::newRow("tabs before marks") << (u"ab\t\u093F\u0915\t\u0301e\t"_s).repeated(20'000);
    // Tabs followed by what Qt's script runs may count into the run before the tab: a digit
    // before a Devanagari letter, a Devanagari vowel sign, a space after Devanagari.
    QTest::newRow("digits before Devanagari after tabs")
        << (u"\u0915\u0916\t1\u0915"_s).repeated(10'000);
    QTest::newRow("Devanagari vowel signs after tabs")
        << (u"\t\u093F\u0915\t\u0947\u0915"_s).repeated(10'000);
    QTest::newRow("spaces after Devanagari after tabs")
        << (u"\u0915\u0916\t AV"_s).repeated(10'000);
    QTest::newRow("right to left, digits and tabs")
        << (u"\u0645\u0631\u062D\u0628\u0627\t123\t"_s).repeated(10'000);
}

// Names longer than a plain text box takes, with a tab stop every few characters, as Qt's one
// call on the whole text measures them.
void TestTextWidth::manyTabStops()
{
    QFETCH(QString, text);
    QCOMPARE(textWidthInPixels(m_font, text), advance(text));
}

// Beyond the fixed-point limit, where Qt's one call wraps: as wide as the letters and the tab
// stops make it, in a face whose letters are all as wide. At as many pixels as the face has
// units to the em (2048) a letter is a whole number of pixels wide (1233) however the engine
// rounds: DirectWrite, Windows's engine from Qt 6.8 on, gives one letter a fraction of a pixel
// the letters of a text do not have at other sizes.
void TestTextWidth::tabsBeyondFixedPointLimit_data()
{
    QTest::addColumn<QString>("start");
    QTest::newRow("left to right") << QString();
    // A mark of no width that makes the text right to left: no longer cut as one direction is.
    QTest::newRow("after a right-to-left mark") << u"\u200F"_s;
}

void TestTextWidth::tabsBeyondFixedPointLimit()
{
    QFETCH(QString, start);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPixelSize(2048);
    const QFontMetricsF metrics(mono);
    const double letter = metrics.horizontalAdvance(u'a');
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("aaaa")), 4 * letter);
    QCOMPARE(metrics.horizontalAdvance(start + u"aaaa"_s), 4 * letter);
    // Eleven letters and a tab, well clear of a stop, and enough of them to pass the limit.
    const qsizetype letters = 11;
    const double beforeTab = letters * letter;
    QVERIFY(std::fmod(beforeTab, tabStop) > 1 && std::fmod(beforeTab, tabStop) < tabStop - 1);
    const double group = std::ceil(beforeTab / tabStop) * tabStop;
    const qsizetype groups = qsizetype(40'000'000 / group) + 1;
    const QString text = start + (QString(letters, u'a') + u'\t').repeated(groups) + u'a';

    const double expected = double(groups) * group + letter;
    QVERIFY(expected > 34'000'000);
    QCOMPARE(textWidthInPixels(mono, text), expected);
    // Qt's one call has wrapped.
    QVERIFY(std::abs(metrics.horizontalAdvance(text) - expected) > 1000);
}

void TestTextWidth::clusterAcrossCut_data()
{
    QTest::addColumn<QString>("cluster");
    QTest::addColumn<qsizetype>("repeats");
    QTest::newRow("emoji ZWJ sequence with skin tones")
        << QString::fromUtf8("\U0001F469\U0001F3FD\u200D\u2764\uFE0F\u200D\U0001F48B\u200D"
                             "\U0001F468\U0001F3FF")
        << qsizetype(1);
    QTest::newRow("surrogate pair") << QString::fromUtf8("\U0001F600") << qsizetype(1);
    // Marks have no advance, so a cut among them shows only where it breaks the joining of the
    // letters either side: Arabic letters join through their marks.
    QTest::newRow("letter with 50 combining marks")
        << QStringLiteral("\u0628") + QString(50, QChar(0x064E)) + QStringLiteral("\u0628")
        << qsizetype(1);
    QTest::newRow("letter with 200 combining marks")
        << QStringLiteral("\u0628") + QString(200, QChar(0x064E)) + QStringLiteral("\u0628")
        << qsizetype(1);
    // Pairs of regional indicators: which two belong together depends on where the run starts.
    QTest::newRow("run of flags") << QString::fromUtf8("\U0001F1EB\U0001F1F7") << qsizetype(40);
}

// Every placement of the cluster that puts Qt's cut inside it: the text measures as Qt draws
// it, the cluster cut in two, not as the two parts either side of the cluster's start.
void TestTextWidth::clusterAcrossCut()
{
    QFETCH(QString, cluster);
    QFETCH(qsizetype, repeats);
    const QString clusters = cluster.repeated(repeats);
    const QString tail(100, u'a');
    bool cutShows = false;
    for (qsizetype before = runLength - clusters.size() + 1; before < runLength; ++before) {
        const QString text = QString(before, u'a') + clusters + tail;
        const qsizetype split = lastBoundary(text, runLength);
        QVERIFY(split >= before && split <= runLength);
        const double whole =
            advance(QStringView(text).left(split)) + advance(QStringView(text).sliced(split));
        cutShows = cutShows || advance(text) != whole;
        QCOMPARE(textWidthInPixels(m_font, text), advance(text));
    }
    // Otherwise the case could not tell a cut cluster from a whole one.
    QVERIFY(cutShows);
}

void TestTextWidth::stringTerminatorIsMeasured_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::newRow("short") << QString();
    QTest::newRow("in a long text") << QString(runLength + 10, u'a');
}

// How wide a text box draws the text: from the caret before it to the caret after it.
double TestTextWidth::drawnInBox(const QString &text) const
{
    QLineEdit box;
    box.setFont(m_font);
    box.resize(1000, 40);
    box.setText(text);
    return drawnWidthInBox(box);
}

// The text as a text box lays it out and draws it, as the click reads it.
QString TestTextWidth::shownInBox(const QString &text) const
{
    QLineEdit box;
    box.setFont(m_font);
    box.setText(text);
    return box.displayText();
}

// Qt's metrics take U+009C for the end of the text; a text box draws what follows it, so the
// width is the one the box draws.
void TestTextWidth::stringTerminatorIsMeasured()
{
    QFETCH(QString, prefix);
    const QString terminated = QStringLiteral("Ro") + QChar(0x9C) + QStringLiteral("meo");
    const double drawn = drawnInBox(terminated);
    QVERIFY(drawn > advance(terminated) + advance(QStringLiteral("me")));

    const QString text = prefix + terminated;
    QVERIFY(qAbs(textWidthInPixels(m_font, text) - (advance(prefix) + drawn)) <= 1);
}

void TestTextWidth::controlsAreMeasuredAsDrawn_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("text");
    const struct
    {
        const char *name;
        QString text;
    } texts[] = {
        {"line feed", u"Anna\nSmith"_s},
        {"trailing line feed", u"Anna Smith\n"_s},
        {"CR LF", u"Anna\r\nSmith"_s},
        {"line separator", u"Anna\u2028Smith"_s},
        {"paragraph separator", u"Anna\u2029Smith"_s},
        {"object replacement", u"Anna\uFFFCSmith"_s},
        {"NUL", QStringView(u"Anna\0Smith", 10).toString()},
        {"U+0001", u"Anna\x01Smith"_s},
        {"U+001F", u"Anna\x1FSmith"_s},
        {"only a line feed", u"\n"_s},
        {"three line feeds", u"\n\n\n"_s},
        {"tab", u"Anna\tSmith"_s},
        {"DEL", u"Anna\x7FSmith"_s},
        {"next line U+0085", u"Anna\u0085Smith"_s},
        {"tab, DEL, next line", u"\t\x7F\u0085"_s},
    };
    for (const auto &[name, text] : texts) {
        QTest::addRow("%s", name) << QString() << text;
        QTest::addRow("%s, in a long text", name) << QString(runLength + 10, u'a') << text;
        // The first control ends Qt's first run: a CR LF is cut between the two.
        const qsizetype first = text.indexOf(QRegularExpression(u"[^A-Za-z ]"_s));
        QTest::addRow("%s, at the cut", name) << QString(runLength - 1 - first, u'a') << text;
    }
}

// Some controls and separators are drawn by a text box as spaces, where the font's metrics give
// them widths of their own (a line break none at all), and others as the font has them; which
// are which is Qt's choice and has changed between its versions (U+FFFC). Whatever the box does,
// the name as the click reads it from the box measures as wide as the box draws it.
void TestTextWidth::controlsAreMeasuredAsDrawn()
{
    QFETCH(QString, prefix);
    QFETCH(QString, text);
    const double drawn = drawnInBox(prefix + text);
    // Otherwise the case could not tell a measure of the characters as the font has them, or of
    // the controls as spaces, from the box's width.
    QString spaced = text;
    for (QChar &c : spaced) {
        if (!c.isLetter() && c != u' ')
            c = u' ';
    }
    const double asInFont = advance(prefix + text);
    const double asSpaces = advance(prefix + spaced);
    QVERIFY2(std::abs(drawn - asInFont) > 2 || std::abs(drawn - asSpaces) > 2,
             qPrintable(QStringLiteral("drawn %1, as in the font %2, as spaces %3")
                            .arg(drawn)
                            .arg(asInFont)
                            .arg(asSpaces)));

    const double measured = textWidthInPixels(m_font, shownInBox(prefix + text));
    QVERIFY2(std::abs(measured - drawn) <= 1,
             qPrintable(QStringLiteral("%1 pixels measured, %2 drawn (as in the font %3, as "
                                       "spaces %4)")
                            .arg(measured, 0, 'f', 3)
                            .arg(drawn)
                            .arg(asInFont, 0, 'f', 3)
                            .arg(asSpaces, 0, 'f', 3)));
}

void TestTextWidth::inkPastAdvance_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QChar>("filler");
    QTest::addColumn<QChar>("last");
    QTest::addColumn<qsizetype>("length");
    const struct
    {
        const char *name;
        QFont font;
        char filler;
        char last;
    } cases[] = {
        {"f in Sans 9", fontOf(u"DejaVu Sans"_s, 9), 'a', 'f'},
        {"V in Sans 9", fontOf(u"DejaVu Sans"_s, 9), 'a', 'V'},
        {"W in Mono 9", fontOf(u"DejaVu Sans Mono"_s, 9), 'i', 'W'},
    };
    for (const auto &[name, font, filler, last] : cases) {
        for (qsizetype length : {runLength, runLength + 1, 3 * runLength + 5, qsizetype(200'000)}) {
            QTest::addRow("%s, %lld", name, (long long)length)
                << font << QChar(u'\0' + filler) << QChar(u'\0' + last) << length;
        }
    }
    // Beyond the fixed-point limit, in a face where every character has one advance.
    QTest::addRow("W in Mono 9, 5,000,000")
        << fontOf(u"DejaVu Sans Mono"_s, 9) << QChar(u'i') << QChar(u'W') << qsizetype(5'000'000);
}

// A name ending in a glyph whose ink passes its advance is as wide as the pen's travel: the ink
// past it is drawn over the box's margin, not counted.
void TestTextWidth::inkPastAdvance()
{
    QFETCH(QFont, font);
    QFETCH(QChar, filler);
    QFETCH(QChar, last);
    QFETCH(qsizetype, length);
    const QFontMetricsF metrics(font);
    // Otherwise the case could not tell ink from advance.
    QVERIFY2(metrics.boundingRect(last).right() > metrics.horizontalAdvance(last),
             qPrintable(QStringLiteral("%1 ink ends at %2, its advance is %3")
                            .arg(last)
                            .arg(metrics.boundingRect(last).right())
                            .arg(metrics.horizontalAdvance(last))));
    const QString text = QString(length - 1, filler) + last;
    const double measured = textWidthInPixels(font, text);
    const double whole = metrics.horizontalAdvance(text);
    if (whole > 0 && whole < fixedPointLimit) {
        QCOMPARE(measured, whole);
        return;
    }
    const double expected =
        double(length - 1) * metrics.horizontalAdvance(filler) + metrics.horizontalAdvance(last);
    QVERIFY(expected > fixedPointLimit);
    QVERIFY2(measured == expected, qPrintable(measuredAndExpected(measured, expected)));
}

void TestTextWidth::wideWhitespace_data()
{
    QTest::addColumn<QChar>("space");
    QTest::addColumn<qsizetype>("count");
    QTest::newRow("700,000 em spaces") << QChar(0x2003) << qsizetype(700'000);
    QTest::newRow("2,300,000 spaces") << QChar(u' ') << qsizetype(2'300'000);
    QTest::newRow("2,200,000 em spaces, beyond the limit") << QChar(0x2003) << qsizetype(2'200'000);
}

// A run of whitespace wider than any line Qt lays out is as wide as its spaces.
void TestTextWidth::wideWhitespace()
{
    QFETCH(QChar, space);
    QFETCH(qsizetype, count);
    const QString text(count, space);
    const double expected = double(count) * advance(QString(space));
    QVERIFY(expected > widestLayoutLine(m_font));
    const double measured = textWidthInPixels(m_font, text);
    QVERIFY2(measured == expected, qPrintable(measuredAndExpected(measured, expected)));
    if (expected < fixedPointLimit)
        QCOMPARE(measured, advance(text));
}

// More spaces than a 16-bit count holds, after a long word, where a layout line would end.
void TestTextWidth::manySpacesAtLineEnd()
{
    const QFont font = fontOf(u"DejaVu Sans"_s, 9);
    const QFontMetricsF metrics(font);
    // A word that ends short of a layout line by less than the spaces after it are wide, in
    // whatever advance the platform's font engine gives W.
    const QString spaces(70'000, u' ');
    const double room = metrics.horizontalAdvance(spaces) / 2;
    const QString word(qsizetype((widestLayoutLine(font) - room) / metrics.horizontalAdvance(u'W')),
                       u'W');
    QVERIFY(metrics.horizontalAdvance(word) < widestLayoutLine(font));
    QVERIFY(metrics.horizontalAdvance(word + spaces) > widestLayoutLine(font));
    const QString text = word + spaces + u'W';
    const double whole = metrics.horizontalAdvance(text);
    QVERIFY(whole < fixedPointLimit);
    QCOMPARE(textWidthInPixels(font, text), whole);
}

void TestTextWidth::softHyphens_data()
{
    QTest::addColumn<QString>("text");
    for (qsizetype count : {runLength, runLength + 1, qsizetype(100'000)})
        QTest::addRow("%lld soft hyphens", (long long)count) << QString(count, QChar(0xAD));
    QTest::newRow("a long name ending in one") << QString(5000, u'a') + QChar(0xAD);
    QTest::newRow("soft hyphens between words") << (u"Ro\u00ADme\u00ADo "_s).repeated(1000);
}

// A soft hyphen is drawn only where a line breaks at it, and a text box draws one line.
void TestTextWidth::softHyphens()
{
    QFETCH(QString, text);
    // Otherwise the case could not tell a hyphen drawn at a line end from none: where a layout
    // breaks a line at a soft hyphen, that line is wider than its letters.
    QTextLayout layout(u"aaaa\u00ADbbbb"_s, m_font);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(advance(u"aaaab"));
    QCOMPARE(first.textLength(), 5);
    QVERIFY(first.naturalTextWidth() > advance(u"aaaa") + 1);
    layout.endLayout();

    const double measured = textWidthInPixels(m_font, text);
    QCOMPARE(measured, advance(text));
    QString withoutHyphens = text;
    withoutHyphens.remove(QChar(0xAD));
    QCOMPARE(measured, advance(withoutHyphens));
}

void TestTextWidth::tabAfterLineBreak_data()
{
    QTest::addColumn<QChar>("glyph");
    QTest::newRow("f") << QChar(u'f');
    QTest::newRow("V") << QChar(u'V');
}

// A long word of a glyph whose ink passes its advance, a space where a layout line would end,
// then a tab, with the pen less than that ink short of a tab stop: the tab goes to that stop.
void TestTextWidth::tabAfterLineBreak()
{
    QFETCH(QChar, glyph);
    const QFont font = fontOf(u"DejaVu Sans"_s, 9);
    const QFontMetricsF metrics(font);
    const double ink = metrics.boundingRect(glyph).right() - metrics.horizontalAdvance(glyph);
#if defined(Q_OS_WIN)
    // Windows's font engines give the face whole-pixel advances, and less ink past them.
    if (ink <= 0.75)
        QSKIP("the face at this size has no ink 0.75 pixel past the glyph's advance here");
#endif
    QVERIFY(ink > 0.75);
    const QString word =
        QString(qsizetype(widestLayoutLine(font) / metrics.horizontalAdvance(glyph) * 1.1), glyph) +
        u' ';
    QVERIFY(metrics.horizontalAdvance(word) > widestLayoutLine(font));
    // Letters before it put the pen at the tab between 5/8 pixel (which Qt rounds to the stop)
    // and 0.75 pixel short of a stop, less than the ink.
    const double wordWidth = metrics.horizontalAdvance(word);
    QString text;
    for (qsizetype a = 0; a < 40 && text.isEmpty(); ++a) {
        for (qsizetype i = 0; i < 40 && text.isEmpty(); ++i) {
            const QString letters = QString(a, u'a') + QString(i, u'i') + u' ';
            const double pen = metrics.horizontalAdvance(letters) + wordWidth;
            const double shortOfStop = std::ceil(pen / tabStop) * tabStop - pen;
            if (shortOfStop > 0.65 && shortOfStop < 0.75)
                text = letters + word + u"\ta"_s;
        }
    }
#if defined(Q_OS_WIN)
    if (text.isEmpty())
        QSKIP("whole-pixel advances put no pen between 5/8 and 3/4 pixel short of a tab stop");
#endif
    QVERIFY(!text.isEmpty());
    const double whole = metrics.horizontalAdvance(text);
    const double beforeTab = metrics.horizontalAdvance(text.chopped(2));
    QCOMPARE(whole, std::ceil(beforeTab / tabStop) * tabStop + metrics.horizontalAdvance(u'a'));
    QCOMPARE(textWidthInPixels(font, text), whole);
}

QTEST_MAIN(TestTextWidth)
#include "tst_text_width.moc"
