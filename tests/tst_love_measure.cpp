// SPDX-License-Identifier: GPL-2.0-or-later
#include "love_measure.h"

#include <QLocale>
#include <QTest>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

// Checks computeLoveMeasure, which gives the first width as a percentage of the second or a fault,
// and formatLoveMeasure, which turns that percentage into the text shown. Qt Test calls a _data
// slot to fill a table, then runs the slot of the same name once per row, where QFETCH reads the
// columns by name and type. The rows pin down that the measure is rounded to a float before it is
// formatted to seven significant digits. MeasureFault is declared as a metatype because it serves
// as a column type.
Q_DECLARE_METATYPE(MeasureFault)

class TestLoveMeasure : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shownText_data();
    void shownText();
    void faults_data();
    void faults();
    void roundsToFloatBeforeFormatting();
    void underflowIsRounded_data();
    void underflowIsRounded();
    void locales_data();
    void locales();
    void exponentNotation_data();
    void exponentNotation();
};

void TestLoveMeasure::shownText_data()
{
    QTest::addColumn<float>("firstWidth");
    QTest::addColumn<float>("secondWidth");
    QTest::addColumn<QString>("shown");

    QTest::newRow("1200/1500") << 1200.f << 1500.f << "80";
    QTest::newRow("1500/1000") << 1500.f << 1000.f << "150";
    QTest::newRow("1500/1500") << 1500.f << 1500.f << "100";
    QTest::newRow("0/1500") << 0.f << 1500.f << "0";
    QTest::newRow("2000/1500") << 2000.f << 1500.f << "133.3333";
    // The float nearest to 66.666… is about 66.666664, so the seventh digit is 6 and not 7.
    QTest::newRow("1000/1500") << 1000.f << 1500.f << "66.66666";
    // 12345670 * 100 / 1000 is exactly 1234567: seven digits still show without an exponent, and
    // en_US adds no thousands separators.
    QTest::newRow("no grouping") << 12345670.f << 1000.f << "1234567";
    QTest::newRow("fractional widths") << 187.5f << 112.5f << "166.6667";
}

void TestLoveMeasure::shownText()
{
    QFETCH(float, firstWidth);
    QFETCH(float, secondWidth);
    QFETCH(QString, shown);

    const LoveMeasure measure = computeLoveMeasure(firstWidth, secondWidth);
    QVERIFY(measure.isValid());
    QCOMPARE(formatLoveMeasure(measure.value, QLocale(QLocale::English, QLocale::UnitedStates)),
             shown);
}

void TestLoveMeasure::faults_data()
{
    QTest::addColumn<float>("firstWidth");
    QTest::addColumn<float>("secondWidth");
    QTest::addColumn<MeasureFault>("fault");

    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("0/0 invalid") << 0.f << 0.f << MeasureFault::InvalidOperation;
    // A zero divisor is a division by zero only under a finite, nonzero first width; 0/0 above is
    // an invalid operation instead.
    QTest::newRow("1/0 division by zero") << 1.f << 0.f << MeasureFault::DivisionByZero;
    QTest::newRow("1/-0 division by zero") << 1.f << -0.f << MeasureFault::DivisionByZero;
    QTest::newRow("nan first") << nan << 1.f << MeasureFault::InvalidOperation;
    QTest::newRow("nan second") << 1.f << nan << MeasureFault::InvalidOperation;
    QTest::newRow("inf/inf invalid") << inf << inf << MeasureFault::InvalidOperation;
    // Dividing infinity by a finite width counts as an overflow, not as an invalid operation.
    QTest::newRow("inf first overflows") << inf << 1.f << MeasureFault::Overflow;
    // 100 times FLT_MAX is about 3.4E+40, which a double holds but a float does not, so the range
    // that counts is the float's.
    QTest::newRow("FLT_MAX/1 overflows as a float") << FLT_MAX << 1.f << MeasureFault::Overflow;
    QTest::newRow("FLT_MAX/denormal overflows as a float")
        << FLT_MAX << std::numeric_limits<float>::denorm_min() << MeasureFault::Overflow;
    QTest::newRow("rounds to zero is no fault")
        << std::numeric_limits<float>::denorm_min() << FLT_MAX << MeasureFault::None;
    QTest::newRow("valid") << 1.f << 1.f << MeasureFault::None;
    // 1E+36 * 100 is 1E+38, still below FLT_MAX at about 3.4E+38.
    QTest::newRow("large that fits") << 1e36f << 1.f << MeasureFault::None;
}

void TestLoveMeasure::faults()
{
    QFETCH(float, firstWidth);
    QFETCH(float, secondWidth);
    QFETCH(MeasureFault, fault);

    const LoveMeasure measure = computeLoveMeasure(firstWidth, secondWidth);
    QCOMPARE(measure.fault, fault);
    // Holds for the fault rows too: even then the value must be neither infinite nor NaN.
    QVERIFY(std::isfinite(measure.value));
}

void TestLoveMeasure::roundsToFloatBeforeFormatting()
{
    // The double quotient 66.6666666... would show as 66.66667.
    const LoveMeasure measure = computeLoveMeasure(1000, 1500);
    QCOMPARE(measure.value, 66.666664f);
    // Formats the unrounded double with the same seven digits, to prove that these widths tell the
    // two orders of rounding apart.
    QCOMPARE(QLocale::c().toString(1000 * 100.0 / 1500, 'g', 7), QStringLiteral("66.66667"));
    QCOMPARE(formatLoveMeasure(measure.value, QLocale::c()), QStringLiteral("66.66666"));
}

// A quotient below the smallest normal float is rounded to the nearest float, ties to even, like
// any other: to a denormal or to zero. The widths are chosen so that the quotient is known
// exactly in binary.
void TestLoveMeasure::underflowIsRounded_data()
{
    QTest::addColumn<float>("firstWidth");
    QTest::addColumn<float>("secondWidth");
    QTest::addColumn<float>("measure");
    QTest::addColumn<QString>("shown");

    // Multiplying by 100 and dividing by 100 cancel out, so the result is the first width itself,
    // 2^-130, below the smallest normal float 2^-126.
    QTest::newRow("exactly a denormal") << 0x1p-130f << 100.f << 0x1p-130f << "7.34684E-40";
    QTest::newRow("1.5 of the least denormal, to even")
        << 0x3p-149f << 200.f << 0x1p-148f << "2.802597E-45";
    // 100/199 is about 0.5025 of the least denormal 2^-149, so the nearest float is that denormal.
    // With 200 below it is exactly half, and the tie goes to zero.
    QTest::newRow("just over half the least denormal")
        << 0x1p-149f << 199.f << 0x1p-149f << "1.401298E-45";
    QTest::newRow("half the least denormal, to even") << 0x1p-149f << 200.f << 0.f << "0";
    QTest::newRow("the least denormal over the largest float")
        << std::numeric_limits<float>::denorm_min() << FLT_MAX << 0.f << "0";
    QTest::newRow("the smallest normal over the largest float") << FLT_MIN << FLT_MAX << 0.f << "0";
}

void TestLoveMeasure::underflowIsRounded()
{
    QFETCH(float, firstWidth);
    QFETCH(float, secondWidth);
    QFETCH(float, measure);
    QFETCH(QString, shown);

    const LoveMeasure result = computeLoveMeasure(firstWidth, secondWidth);
    // Losing precision, or the whole value, to underflow must not be reported as a fault.
    QCOMPARE(result.fault, MeasureFault::None);
    // Bit for bit: QCOMPARE takes every float near zero as equal to zero.
    QCOMPARE(std::bit_cast<std::uint32_t>(result.value), std::bit_cast<std::uint32_t>(measure));
    QCOMPARE(formatLoveMeasure(result.value, QLocale(QLocale::English, QLocale::UnitedStates)),
             shown);
}

void TestLoveMeasure::locales_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<float>("measure");
    QTest::addColumn<QString>("shown");

    // The measure is given directly here, so these rows depend on the formatting alone.
    QTest::newRow("en_US fraction") << "en_US" << 133.33333f << "133.3333";
    QTest::newRow("de_DE fraction") << "de_DE" << 133.33333f << "133,3333";
    QTest::newRow("fr_FR fraction") << "fr_FR" << 133.33333f << "133,3333";
    QTest::newRow("en_US no grouping") << "en_US" << 1234567.f << "1234567";
    QTest::newRow("de_DE no grouping") << "de_DE" << 1234567.f << "1234567";
    QTest::newRow("fr_FR no grouping") << "fr_FR" << 1234567.f << "1234567";
    QTest::newRow("de_DE below one") << "de_DE" << 0.5f << "0,5";
    // The decimal separator follows the locale in exponent notation as well.
    QTest::newRow("fr_FR exponent") << "fr_FR" << 12345678.f << "1,234568E+07";
}

void TestLoveMeasure::locales()
{
    QFETCH(QString, locale);
    QFETCH(float, measure);
    QFETCH(QString, shown);

    QCOMPARE(formatLoveMeasure(measure, QLocale(locale)), shown);
}

void TestLoveMeasure::exponentNotation_data()
{
    QTest::addColumn<float>("measure");
    QTest::addColumn<QString>("shown");

    // With seven significant digits, plain notation ends where the integer part would need an
    // eighth: 9999999 has seven digits, 1e7 has eight.
    QTest::newRow("9999999 stays plain") << 9999999.f << "9999999";
    QTest::newRow("above 1e7") << 12345678.f << "1.234568E+07";
    // Trailing zeros of the mantissa are dropped, and the separator with them.
    QTest::newRow("1e7") << 1e7f << "1E+07";
    QTest::newRow("huge") << 3.4e38f << "3.4E+38";
    // The float nearest to 0.0001 lies slightly below it, at about 0.00009999999747. Rounded to
    // seven digits it becomes 0.0001 again, so the notation must be chosen after rounding.
    QTest::newRow("0.0001 stays plain") << 0.0001f << "0.0001";
    QTest::newRow("below 1e-4") << 0.00001234f << "1.234E-05";
    // Denormals are spaced about 1.4E-45 apart, so 1e-40f is really 9.999946E-41, and the text
    // shows the stored value.
    QTest::newRow("denormal") << 1e-40f << "9.999946E-41";
}

void TestLoveMeasure::exponentNotation()
{
    QFETCH(float, measure);
    QFETCH(QString, shown);

    QCOMPARE(formatLoveMeasure(measure, QLocale(QLocale::English, QLocale::UnitedStates)), shown);
}

// No application object is created; the tests compute numbers and pass their locales explicitly.
QTEST_APPLESS_MAIN(TestLoveMeasure)
#include "tst_love_measure.moc"
