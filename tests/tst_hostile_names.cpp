#include "form_builder.h"
#include "love_action.h"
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

// Whatever is typed or pasted, the click shows a number or leaves Label1 alone and says why.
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

QString repeated(const QString &unit, int count)
{
    return unit.repeated(count);
}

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
    m_form = buildForm(windowDescription());
    attachLoveAction(*m_form);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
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

    QTest::newRow("empty and empty") << QString() << QString() << Outcome::Unchanged;
    QTest::newRow("empty second") << romeo << QString() << Outcome::Unchanged;
    QTest::newRow("zero-width second") << romeo << zeroWidth << Outcome::Unchanged;
    QTest::newRow("whitespace first") << u"   "_s << romeo << Outcome::Measure;
    QTest::newRow("whitespace second") << romeo << u" \u00A0 "_s << Outcome::Measure;
    QTest::newRow("emoji with joiners and skin tones") << emoji << romeo << Outcome::Measure;
    QTest::newRow("Arabic and Latin")
        << u"\u0645\u062D\u0645\u062F Ali"_s << romeo << Outcome::Measure;
    QTest::newRow("Hebrew and Latin") << romeo << u"\u05E9\u05E8\u05D4 Sarah"_s << Outcome::Measure;
    QTest::newRow("combining marks stacked deep") << deepMarks << romeo << Outcome::Measure;
    QTest::newRow("tabs, newlines, controls")
        << u"Ro\tme\no\r\x01\x1b"_s << romeo << Outcome::Measure;
    QTest::newRow("NUL") << QStringView(u"Ro\0meo", 6).toString() << romeo << Outcome::Measure;
    QTest::newRow("unpaired surrogates") << loneSurrogates << romeo << Outcome::Measure;
    QTest::newRow("far wider") << repeated(u"W"_s, 3000) << u"i"_s << Outcome::Measure;
    QTest::newRow("far narrower") << u"i"_s << repeated(u"W"_s, 3000) << Outcome::Measure;
    QTest::newRow("a million characters")
        << repeated(u"Romeo "_s, 200'000) << romeo << Outcome::Measure;
}

void TestHostileNames::pastedNames()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(Outcome, outcome);

    paste("Text1", first);
    paste("Text2", second);
    clickAndCheck(outcome);
    if (outcome == Outcome::Measure && first.size() + second.size() < 4096) {
        // Short names: exactly what one call of Qt's own measuring gives.
        const QFontMetricsF metrics(m_form->font());
        const float w1 = float(metrics.horizontalAdvance(first) * 15);
        const float w2 = float(metrics.horizontalAdvance(second) * 15);
        QCOMPARE(m_result->text(), QLocale::c().toString(double(float(w1 * 100.0 / w2)), 'g', 7));
    }
}

void TestHostileNames::injectedWidths_data()
{
    QTest::addColumn<float>("firstWidth");
    QTest::addColumn<float>("secondWidth");
    QTest::addColumn<Outcome>("outcome");

    QTest::newRow("invalid 0/0") << 0.f << 0.f << Outcome::Unchanged;
    QTest::newRow("division by zero 1/0") << 1.f << 0.f << Outcome::Unchanged;
    QTest::newRow("overflow FLT_MAX/1") << FLT_MAX << 1.f << Outcome::Unchanged;
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 1.f
                                  << Outcome::Unchanged;
    QTest::newRow("rounds to zero")
        << std::numeric_limits<float>::denorm_min() << FLT_MAX << Outcome::Unchanged;
    QTest::newRow("denormal result") << 1e-30f << 1e10f << Outcome::Measure;
    QTest::newRow("huge result") << 1e30f << 1e-5f << Outcome::Measure;
}

// The same click, the same action, with the widths forced.
void TestHostileNames::injectedWidths()
{
    QFETCH(float, firstWidth);
    QFETCH(float, secondWidth);
    QFETCH(Outcome, outcome);

    m_form = buildForm(windowDescription());
    attachLoveAction(*m_form, [&](const QString &text) {
        return text == u"first"_s ? firstWidth : secondWidth;
    });
    m_form->show();
    m_result = m_form->control<QLabel>(u"Label1"_s);
    m_result->setText(before);
    m_form->control<QLineEdit>(u"Text1"_s)->setText(u"first"_s);
    m_form->control<QLineEdit>(u"Text2"_s)->setText(u"second"_s);
    clickAndCheck(outcome);
}

QTEST_MAIN(TestHostileNames)
#include "tst_hostile_names.moc"
