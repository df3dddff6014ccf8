// SPDX-License-Identifier: GPL-2.0-or-later
#include "drawn_in_box.h"
#include "form_builder.h"
#include "love_action.h"
#include "test_window.h"
#include "window_description.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

enum class Outcome
{
    Measure,   // a finite number in the measure's format
    Unchanged, // Label1 keeps its text and the user is told why
};
Q_DECLARE_METATYPE(Outcome)

// Whatever is typed or pasted, the click shows a number or leaves Label1 alone and says why. Run
// with the tests' own font configuration, whose default face is monospaced.
class TestHostileNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void pastedNames_data();
    void pastedNames();
    void injectedWidths_data();
    void injectedWidths();

private:
    void paste(const char *box, const QString &name);
    void clickAndCheck(Outcome outcome);

    std::unique_ptr<Form> m_form;
    QLabel *m_result = nullptr;
};

namespace {

const QString before = u"earlier"_s;

// At most seven significant digits, no grouping, a finite value.
bool isMeasureText(const QString &text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return false;
    const QString mantissa = text.toUpper().section(u'E', 0, 0);
    qsizetype digits = 0;
    bool leading = true;
    for (const QChar c : mantissa) {
        if (!c.isDigit())
            continue;
        leading &= c == u'0';
        digits += !leading;
    }
    return digits <= 7 && !text.contains(u',');
}

} // namespace

void TestHostileNames::init()
{
    QLocale::setDefault(QLocale::c());
    m_form = showForm1();
    QVERIFY(m_form);
    m_result = m_form->control<QLabel>(u"Label1"_s);
    m_result->setText(before);
}

void TestHostileNames::cleanup()
{
    m_form.reset();
}

void TestHostileNames::paste(const char *box, const QString &name)
{
    auto *edit = m_form->control<QLineEdit>(QLatin1String(box));
    edit->clear();
    if (name.isEmpty())
        return;
    QApplication::clipboard()->setText(name);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), name);
}

void TestHostileNames::clickAndCheck(Outcome outcome)
{
    QTest::mouseClick(m_form->control<QPushButton>(u"Command1"_s), Qt::LeftButton);
    QMessageBox *message = m_form->findChild<QMessageBox *>();
    if (outcome == Outcome::Unchanged) {
        QCOMPARE(m_result->text(), before);
        QVERIFY(message);
        QVERIFY(!message->text().isEmpty());
        return;
    }
    QVERIFY(!message);
    QVERIFY2(isMeasureText(m_result->text()), qPrintable(m_result->text()));
}

void TestHostileNames::pastedNames_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<Outcome>("outcome");
    // Where the monospaced face makes it known, for names of letters and spaces that each have its
    // one advance: 100 times the ratio of the counts, in the C locale. Empty: any measure in the
    // right format.
    QTest::addColumn<QString>("shown");
    // For a name with controls in it: a name of letters and spaces the box draws as wide, which
    // the measure above counts on. Empty: none.
    QTest::addColumn<QString>("drawnLike");

    const QString romeo = u"Romeo"_s;
    const QString zeroWidth = u"\u200B\u200D\uFEFF"_s;
    const QString emoji =
        u"\U0001F469\U0001F3FD\u200D\u2764\uFE0F\u200D\U0001F48B\u200D\U0001F468\U0001F3FB"_s;
    QString deepMarks = u"Z"_s;
    for (int i = 0; i < 200; ++i)
        deepMarks += QChar(0x0300 + i % 0x70);
    QString loneSurrogates = u"Ro"_s;
    loneSurrogates += QChar(0xD800);
    loneSurrogates += u"me"_s;
    loneSurrogates += QChar(0xDC00);
    const QString any;
    const QString none;

    QTest::newRow("empty and empty") << QString() << QString() << Outcome::Unchanged << any << none;
    QTest::newRow("empty second") << romeo << QString() << Outcome::Unchanged << any << none;
    QTest::newRow("zero-width second") << romeo << zeroWidth << Outcome::Unchanged << any << none;
    QTest::newRow("whitespace first") << u"   "_s << romeo << Outcome::Measure << u"60"_s << none;
    QTest::newRow("whitespace second")
        << romeo << u" \u00A0 "_s << Outcome::Measure << u"166.6667"_s << none;
    QTest::newRow("emoji with joiners and skin tones")
        << emoji << romeo << Outcome::Measure << any << none;
    QTest::newRow("Arabic and Latin")
        << u"\u0645\u062D\u0645\u062F Ali"_s << romeo << Outcome::Measure << any << none;
    QTest::newRow("Hebrew and Latin")
        << romeo << u"\u05E9\u05E8\u05D4 Sarah"_s << Outcome::Measure << any << none;
    QTest::newRow("combining marks stacked deep")
        << deepMarks << romeo << Outcome::Measure << any << none;
    QTest::newRow("tabs, newlines, controls")
        << u"Ro\tme\no\r\x01\x1b"_s << romeo << Outcome::Measure << any << none;
    QTest::newRow("NUL") << QStringView(u"Ro\0meo", 6).toString() << romeo << Outcome::Measure
                         << any << none;
    QTest::newRow("unpaired surrogates")
        << loneSurrogates << romeo << Outcome::Measure << any << none;
    QTest::newRow("far wider") << u"W"_s.repeated(3000) << u"i"_s << Outcome::Measure << u"300000"_s
                               << none;
    QTest::newRow("far narrower") << u"i"_s << u"W"_s.repeated(3000) << Outcome::Measure
                                  << u"0.03333334"_s << none;
    // The monospaced face's W has ink past its advance at the window's size, which a measure of
    // ink would count at the end of the second name.
    for (qsizetype length : {4096, 4097, 50'000}) {
        QTest::addRow("%lld i over %lld W", (long long)length, (long long)length)
            << QString(length, u'i') << QString(length, u'W') << Outcome::Measure << u"100"_s
            << none;
    }
    // A soft hyphen is drawn only where a line breaks, and a name box draws one line.
    for (qsizetype length : {4096, 4097, 100'000}) {
        QTest::addRow("second name %lld soft hyphens", (long long)length)
            << romeo << QString(length, QChar(0xAD)) << Outcome::Unchanged << any << none;
    }
    QTest::newRow("a million characters")
        << u"Romeo "_s.repeated(200'000) << romeo << Outcome::Measure << u"2.4e+07"_s << none;

    // A text box draws each of these one advance wide, in the monospaced face: as a space where
    // Qt shows it as one, or, U+FFFC, as the face's own glyph where Qt draws that. So each
    // counts as one character more, in either name: "Anna", the mark and "Smith" against "Ann". A
    // CR LF is drawn as two characters. The box is asked how wide it draws each name.
    const struct
    {
        const char *name;
        QString mark;
        const char *asFirst;
        const char *asSecond;
    } oneAdvanceWide[] = {
        {"line feed", u"\n"_s, "333.3333", "30"},
        {"CR LF", u"\r\n"_s, "366.6667", "27.27273"},
        {"line separator", u"\u2028"_s, "333.3333", "30"},
        {"paragraph separator", u"\u2029"_s, "333.3333", "30"},
        {"object replacement", u"\uFFFC"_s, "333.3333", "30"},
        {"NUL", QString(QChar(0)), "333.3333", "30"},
        {"U+0001", u"\x01"_s, "333.3333", "30"},
    };
    for (const auto &[name, mark, asFirst, asSecond] : oneAdvanceWide) {
        const QString pasted = u"Anna"_s + mark + u"Smith"_s;
        const QString drawnLike = u"Anna"_s + QString(mark.size(), u' ') + u"Smith"_s;
        QTest::addRow("%s in the first name", name)
            << pasted << u"Ann"_s << Outcome::Measure << QString::fromLatin1(asFirst) << drawnLike;
        QTest::addRow("%s in the second name", name)
            << u"Ann"_s << pasted << Outcome::Measure << QString::fromLatin1(asSecond) << drawnLike;
    }
    // As a spreadsheet cell comes: with a line break after it.
    QTest::newRow("trailing line feed")
        << u"Anna Smith\n"_s << u"Ann"_s << Outcome::Measure << u"366.6667"_s << u"Anna Smith "_s;
    // The box shows a space: a width, not an empty name.
    QTest::newRow("second name only a line feed")
        << romeo << u"\n"_s << Outcome::Measure << u"500"_s << u" "_s;
}

void TestHostileNames::pastedNames()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(Outcome, outcome);
    QFETCH(QString, shown);
    QFETCH(QString, drawnLike);

    paste("Text1", first);
    paste("Text2", second);
    // A second name ending in W counts on the W's ink passing its advance in the box's face.
    if (second.endsWith(u'W')) {
        const QFontMetricsF metrics(m_form->control<QLineEdit>(u"Text2"_s)->font());
        QVERIFY(metrics.boundingRect(u'W').right() > metrics.horizontalAdvance(u'W'));
    }
    clickAndCheck(outcome);
    if (!shown.isEmpty())
        QCOMPARE(m_result->text(), shown);
    if (!drawnLike.isEmpty()) {
        auto *box =
            m_form->control<QLineEdit>(first.size() == drawnLike.size() ? u"Text1"_s : u"Text2"_s);
        QLineEdit plain;
        plain.setFont(box->font());
        plain.setText(drawnLike);
        QCOMPARE(drawnWidthInBox(*box), drawnWidthInBox(plain));
    }
}

void TestHostileNames::injectedWidths_data()
{
    QTest::addColumn<float>("firstWidth");
    QTest::addColumn<float>("secondWidth");
    QTest::addColumn<Outcome>("outcome");
    // In the C locale; empty: any measure in the right format.
    QTest::addColumn<QString>("shown");

    const QString any;
    QTest::newRow("invalid 0/0") << 0.f << 0.f << Outcome::Unchanged << any;
    QTest::newRow("division by zero 1/0") << 1.f << 0.f << Outcome::Unchanged << any;
    QTest::newRow("overflow FLT_MAX/1") << FLT_MAX << 1.f << Outcome::Unchanged << any;
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 1.f
                                  << Outcome::Unchanged << any;
    // Too small for any float: rounded to zero and shown, as any quotient is rounded.
    QTest::newRow("rounds to zero")
        << std::numeric_limits<float>::denorm_min() << FLT_MAX << Outcome::Measure << u"0"_s;
    QTest::newRow("denormal result") << 1e-30f << 1e10f << Outcome::Measure << any;
    QTest::newRow("exactly a denormal")
        << 0x1p-130f << 100.f << Outcome::Measure << u"7.34684e-40"_s;
    QTest::newRow("huge result") << 1e30f << 1e-5f << Outcome::Measure << any;
}

// The same click, the same action, with the widths forced.
void TestHostileNames::injectedWidths()
{
    QFETCH(float, firstWidth);
    QFETCH(float, secondWidth);
    QFETCH(Outcome, outcome);
    QFETCH(QString, shown);

    m_form = buildForm(windowDescription());
    attachLoveAction(*m_form, [&](const QString &text) {
        return text == u"first"_s ? firstWidth : secondWidth;
    });
    QVERIFY(showExposed(*m_form));
    m_result = m_form->control<QLabel>(u"Label1"_s);
    m_result->setText(before);
    m_form->control<QLineEdit>(u"Text1"_s)->setText(u"first"_s);
    m_form->control<QLineEdit>(u"Text2"_s)->setText(u"second"_s);
    clickAndCheck(outcome);
    if (!shown.isEmpty())
        QCOMPARE(m_result->text(), shown);
}

QTEST_MAIN(TestHostileNames)
#include "tst_hostile_names.moc"
