// SPDX-License-Identifier: GPL-2.0-or-later
#include "described_window.h"
#include "drawn_in_box.h"
#include "label_control.h"
#include "oracle_font.h"
#include "palettes.h"
#include "test_window.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <memory>

namespace {

// Windows presses a focused command button with Enter as well as Space; the other desktops'
// programs are left to Space here.
#if defined(Q_OS_WIN)
constexpr bool enterPressesFocusedButton = true;
#else
constexpr bool enterPressesFocusedButton = false;
#endif

} // namespace

// The window as the user gets it: built as the program builds it, with the action attached. Run
// with the tests' own font configuration, so the measures below are known without the program.
class TestForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the first test, and runs init() and cleanup() around each test
    // and each data row. Rows therefore don't see text or focus left behind by an earlier one.
    void initTestCase();
    void init();
    void cleanup();

    void startState();
    void workingControls_data();
    void workingControls();
    void tabOrder();
    void enterRunsNothing_data();
    void enterRunsNothing();
    void click_data();
    void click();
    void spacePressesFocusedButton();
    void enterOnFocusedButton_data();
    void enterOnFocusedButton();
    void measureFollowsLetterWidths();
    void measureIsOfWhatTheBoxesDraw_data();
    void measureIsOfWhatTheBoxesDraw();
    void emptySecondNameKeepsLabel();
    void resizeMovesNothing();
    void millionCharacterName();
    void wideResultIsCutOff();

private:
    // Looks the box up in m_form on each call instead of keeping a pointer, so it stays right
    // after a test replaces the window, as measureFollowsLetterWidths() does.
    QLineEdit *text(const char *name) const
    {
        return m_form->control<QLineEdit>(QLatin1String(name));
    }
    QPushButton *button() const { return m_form->control<QPushButton>(QStringLiteral("Command1")); }
    QLabel *result() const { return m_form->control<QLabel>(QStringLiteral("Label1")); }
    QString calculate(const QString &first, const QString &second);
    double calculatedValue(const QString &first, const QString &second);
    // Null while no message is open. The search goes through the form's children, so it relies on
    // the message box having the form as an ancestor.
    QMessageBox *openMessage() const { return m_form->findChild<QMessageBox *>(); }

    std::unique_ptr<Form> m_form;
    // The application font as it was at the start. cleanup() puts it back after each test, because
    // measureFollowsLetterWidths() changes it for the whole process.
    QFont m_desktopFont;
};

void TestForm::initTestCase()
{
    // What every measure below rests on: the default face is the monospaced one.
    m_desktopFont = QApplication::font();
    // QFontInfo reports the face actually matched on this system, while QFont only repeats what
    // was asked for.
    const QFontInfo desktopFace(m_desktopFont);
    QCOMPARE(desktopFace.family(), OracleFont::monospacedFace);
    QVERIFY(desktopFace.fixedPitch());
    // The pixel checks in resizeMovesNothing() and wideResultIsCutOff() compare with black, which
    // holds only under this palette.
    QApplication::setPalette(Palettes::standard());
}

void TestForm::init()
{
    // Set before the window is built. The expected texts use a decimal point, and
    // calculatedValue() parses with this same default locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_form = showForm1();
    QVERIFY(m_form);
}

void TestForm::cleanup()
{
    // The window goes first, so it is no longer there to receive the font change that follows.
    m_form.reset();
    QApplication::setFont(m_desktopFont);
}

// Goes through the boxes and the button as a user would. The click is delivered before
// mouseClick() returns, so the label can be read at once. With an empty second name the returned
// text is whatever the label held before.
QString TestForm::calculate(const QString &first, const QString &second)
{
    text("Text1")->setText(first);
    text("Text2")->setText(second);
    QTest::mouseClick(button(), Qt::LeftButton);
    return result()->text();
}

double TestForm::calculatedValue(const QString &first, const QString &second)
{
    // A label text that is no number in the default locale gives -1, a value outside the range of
    // measures, which start at 0.
    bool ok = false;
    const double value = QLocale().toDouble(calculate(first, second), &ok);
    return ok ? value : -1;
}

void TestForm::startState()
{
    const DescribedControl &window = Described::control(u"Form1");
    QCOMPARE(m_form->objectName(), window.nameText());
    QCOMPARE(m_form->windowTitle(), window.captionText());
    QCOMPARE(m_form->size(), window.pixels.size());
    QVERIFY(text("Text1")->text().isEmpty());
    QVERIFY(text("Text2")->text().isEmpty());
    QVERIFY(result()->text().isEmpty());
    // This is the application's focus, so it also needs the form to be the active window.
    QCOMPARE(QApplication::focusWidget(), text("Text1"));
    QCOMPARE(m_form->font(), QApplication::font());
}

void TestForm::workingControls_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"Text1", "Text2", "Command1", "Label1"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestForm::workingControls()
{
    QFETCH(QString, name);
    const DescribedControl &described = Described::control(name);

    QWidget *control = m_form->control(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), described.pixels);
    const QFont font = control->font();
    // A control described without a face of its own must follow the application font. Otherwise
    // only size, weight and style are compared, not the family.
    if (!described.hasFace()) {
        QCOMPARE(font, QApplication::font());
    } else {
        QCOMPARE(font.pointSizeF(), described.points);
        QCOMPARE(font.bold(), described.weight == 700);
        QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
    }
    // Line edit, button and label share no base class with a text() method, but each has a "text"
    // property, so one generic read serves all four rows.
    const QString shown = control->property("text").toString();
    QCOMPARE(shown, described.captionText());
}

void TestForm::tabOrder()
{
    // Text1 stands at both ends so that the forward loop also checks the wrap from the button back
    // to the first box.
    const QList<QWidget *> order{text("Text1"), text("Text2"), button(), text("Text1")};
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }
    // The forward loop ended on Text1, the last entry, so going back starts at index 2, the
    // button, and then passes Text2 and Text1.
    for (qsizetype i = order.size() - 2; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }
    QCOMPARE(m_form->findChildren<QLabel *>().constFirst()->focusPolicy(), Qt::NoFocus);
}

void TestForm::enterRunsNothing_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("Text1") << "Text1";
    QTest::newRow("Text2") << "Text2";
}

void TestForm::enterRunsNothing()
{
    QFETCH(QString, box);
    QCOMPARE(button()->autoDefault(), enterPressesFocusedButton);
    text("Text1")->setText(QStringLiteral("Romeo"));
    QLineEdit *focused = m_form->control<QLineEdit>(box);
    // The button had the focus before the box: it is no default of the window's for that.
    button()->setFocus();
    focused->setFocus();
    QCOMPARE(QApplication::focusWidget(), focused);
    QVERIFY(!button()->isDefault());
    QSignalSpy clicks(button(), &QPushButton::clicked);
    QTest::keyClick(focused, Qt::Key_Return);
    QTest::keyClick(focused, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(focused, Qt::Key_Escape); // no cancel button either
    QCOMPARE(clicks.count(), 0);
    QVERIFY(m_form->isVisible());
    QVERIFY(result()->text().isEmpty());
    QVERIFY(!openMessage());
}

void TestForm::click_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("shown");

    // Every character here has the monospaced face's one advance, except the combining mark,
    // which has none: each measure is 100 times a ratio of counts, worked out by hand. 66.666664
    // is "Jo" over "Ann" as a 32-bit float; the unrounded quotient would read 66.66667.
    // clang-format off
    QTest::newRow("five letters to six")                 << "Romeo"            << "Juliet" << "83.33334";
    QTest::newRow("swapped: six to five")                << "Juliet"           << "Romeo"  << "120";
    QTest::newRow("identical names")                     << "Romeo"            << "Romeo"  << "100";
    QTest::newRow("narrow and wide letters, one count")  << "iiiii"            << "WWWWW"  << "100";
    // Zero over six advances is a valid measure; only an empty second name is refused, as
    // emptySecondNameKeepsLabel() checks.
    QTest::newRow("empty first name")                    << ""                 << "Juliet" << "0";
    QTest::newRow("a leading space counts")              << " Romeo"           << "Romeo"  << "120";
    QTest::newRow("a trailing space counts")             << "Romeo "           << "Romeo"  << "120";
    // Four code points but three advances, so 100 * 3 / 3. Counting characters would give
    // 133.3333.
    QTest::newRow("widths, not characters")              << "Zoe\u0308"        << "Zoe"    << "100";
    QTest::newRow("rounded to a float before shown")     << "Jo"               << "Ann"    << "66.66666";
    QTest::newRow("seven to six")                        << "Tristan"          << "Isolde" << "116.6667";
    // Sixteen characters, the space included, over two: 100 * 16 / 2.
    QTest::newRow("far above 100, uncapped")             << "Wolfgang Amadeus" << "Jo"     << "800";
    // clang-format on
}

void TestForm::click()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, shown);

    QCOMPARE(calculate(first, second), shown);
    QCOMPARE(calculate(first, second), shown); // same names, same text
    QCOMPARE(text("Text1")->text(), first);    // names left as they are
    QCOMPARE(text("Text2")->text(), second);
}

void TestForm::spacePressesFocusedButton()
{
    text("Text1")->setText(QStringLiteral("Tristan"));
    text("Text2")->setText(QStringLiteral("Isolde"));
    button()->setFocus();
    // A push button clicks when Space is released; keyClick() sends both the press and the
    // release.
    QTest::keyClick(button(), Qt::Key_Space);
    QCOMPARE(result()->text(), QStringLiteral("116.6667"));
    QCOMPARE(QApplication::focusWidget(), button());
}

void TestForm::enterOnFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter)
                                  << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void TestForm::enterOnFocusedButton()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    text("Text1")->setText(QStringLiteral("Tristan"));
    text("Text2")->setText(QStringLiteral("Isolde"));
    button()->setFocus();
    QSignalSpy clicks(button(), &QPushButton::clicked);
    QTest::keyClick(button(), Qt::Key(key), modifiers);
    QCOMPARE(clicks.count(), enterPressesFocusedButton ? 1 : 0);
    QCOMPARE(result()->text(), enterPressesFocusedButton ? QStringLiteral("116.6667") : QString());
    QCOMPARE(QApplication::focusWidget(), button());
    QVERIFY(!openMessage());
    // Drawn as the default while it has the focus, as Windows draws it.
    QCOMPARE(button()->isDefault(), enterPressesFocusedButton);
}

// Where letters differ in width, so does the measure; no exact value is claimed here, only what
// a user of a proportional desktop face sees.
void TestForm::measureFollowsLetterWidths()
{
    // The font has to be set before the form is built again, since the window from init() was made
    // with the monospaced face. Assigning to m_form destroys that earlier window.
    QApplication::setFont(QFont(OracleFont::proportionalFace, m_desktopFont.pointSize()));
    m_form = showForm1();
    QVERIFY(m_form);
    QCOMPARE(QFontInfo(m_form->font()).family(), OracleFont::proportionalFace);

    // Both names have five letters, so a measure by character count, or in the monospaced face,
    // would be 100 in both directions.
    QVERIFY(calculatedValue(QStringLiteral("iiiii"), QStringLiteral("WWWWW")) < 50);
    QVERIFY(calculatedValue(QStringLiteral("WWWWW"), QStringLiteral("iiiii")) > 200);
    const double caseMeasure = calculatedValue(QStringLiteral("romeo"), QStringLiteral("ROMEO"));
    QVERIFY(caseMeasure > 0 && caseMeasure < 100);
    // Swapping the names shows 10000 over the earlier measure, up to the float's rounding.
    const double forward = calculatedValue(QStringLiteral("Ann"), QStringLiteral("Maximilian"));
    const double backward = calculatedValue(QStringLiteral("Maximilian"), QStringLiteral("Ann"));
    QVERIFY(forward > 0 && forward < 100 && backward > 100);
    // 100 * a / b times 100 * b / a is 10000. The tolerance of 0.01 leaves room for both factors
    // having been rounded to the few digits shown.
    QVERIFY(qAbs(forward * backward - 10000) < 10000 * 1e-6);
}

void TestForm::measureIsOfWhatTheBoxesDraw_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    using namespace Qt::StringLiterals;
    const QString plain = u"Romeo Montague"_s;
    // clang-format off
    QTest::newRow("line feed")                        << u"Anna\nSmith"_s                    << plain;
    QTest::newRow("CR LF")                            << u"Anna\r\nSmith"_s                  << plain;
    QTest::newRow("line separator")                   << u"Anna\u2028Smith"_s                << plain;
    QTest::newRow("object replacement")               << u"Anna\uFFFCSmith"_s                << plain;
    QTest::newRow("object replacement, second name")  << plain                               << u"Anna\uFFFC\uFFFCSmith"_s;
    QTest::newRow("NUL")                              << QStringView(u"Anna\0Smith", 10).toString() << plain;
    QTest::newRow("tab")                              << u"Anna\tSmith"_s                    << plain;
    QTest::newRow("DEL and next line")                << u"Anna\x7F\u0085Smith"_s            << plain;
    // clang-format on
}

// In a proportional face, where a control drawn as a space, as the font has it, or not at all
// each gives another width: the measure is 100 times the ratio of the widths the two boxes draw,
// whichever characters the Qt it runs on shows as spaces.
void TestForm::measureIsOfWhatTheBoxesDraw()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFont face(OracleFont::proportionalFace);
    face.setPointSize(24);
    QApplication::setFont(face);
    m_form = showForm1();
    QVERIFY(m_form);
    QCOMPARE(QFontInfo(text("Text1")->font()).family(), OracleFont::proportionalFace);

    const double shown = calculatedValue(first, second);
    const double firstDrawn = drawnWidthInBox(*text("Text1"));
    const double secondDrawn = drawnWidthInBox(*text("Text2"));
    // Both fit in their boxes, which therefore do not scroll.
    QVERIFY(firstDrawn < text("Text1")->contentsRect().width());
    QVERIFY(secondDrawn < text("Text2")->contentsRect().width());
    QVERIFY(firstDrawn > 100 && secondDrawn > 100);

    // Each caret is placed to the whole pixel, so each width is within a pixel of the box's own.
    const double drawnRatio = 100 * firstDrawn / secondDrawn;
    const double tolerance = (1 / firstDrawn + 1 / secondDrawn) / (1 - 1 / secondDrawn);
    const auto near = [&](double value) { return std::abs(value / drawnRatio - 1) <= tolerance; };
    // Otherwise the case could not tell the box's widths from the characters as the font has
    // them, or from the controls as spaces.
    const QFontMetricsF metrics(face);
    const auto asSpaces = [](QString name) {
        for (QChar &c : name) {
            if (!c.isLetter() && c != u' ')
                c = u' ';
        }
        return name;
    };
    const double asInFont =
        100 * metrics.horizontalAdvance(first) / metrics.horizontalAdvance(second);
    const double spaced = 100 * metrics.horizontalAdvance(asSpaces(first)) /
                          metrics.horizontalAdvance(asSpaces(second));
    QVERIFY2(!near(asInFont) || !near(spaced),
             qPrintable(QStringLiteral("drawn %1, as in the font %2, as spaces %3")
                            .arg(drawnRatio)
                            .arg(asInFont)
                            .arg(spaced)));

    QVERIFY2(near(shown), qPrintable(QStringLiteral("shown %1, drawn %2 (as in the font %3, as "
                                                    "spaces %4)")
                                         .arg(shown)
                                         .arg(drawnRatio)
                                         .arg(asInFont)
                                         .arg(spaced)));
}

void TestForm::emptySecondNameKeepsLabel()
{
    calculate(QStringLiteral("Romeo"), QStringLiteral("Juliet"));
    const QString before = result()->text();
    QVERIFY(!before.isEmpty());

    // The second pass leaves both names empty, to show that an empty first name does not turn the
    // refusal into a result of 0.
    for (const QString &first : {QStringLiteral("Romeo"), QString()}) {
        text("Text1")->setText(first);
        text("Text2")->clear();
        button()->setFocus();
        QTest::keyClick(button(), Qt::Key_Space);
        QCOMPARE(result()->text(), before);
        // The message is already open when keyClick() returns, so the test depends on it being
        // shown without blocking; a nested exec() would hold the test at the key press.
        QMessageBox *message = openMessage();
        QVERIFY(message);
        QCOMPARE(message->windowTitle(), Described::control(u"Form1").captionText());
        QVERIFY(message->text().endsWith(QLatin1Char('.')));
        // The first pass dismisses the message with Return and the second with Escape, so both
        // ways are covered.
        QTest::keyClick(message, first.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
        // The box may be deleted only once events are processed, so this waits. A leftover box
        // would be found by openMessage() in the next pass.
        QTRY_VERIFY(!openMessage());
        // Asks the form for its own focus child, which does not depend on the form having become
        // the active window again.
        QCOMPARE(m_form->focusWidget(), button());
    }
}

void TestForm::resizeMovesNothing()
{
    // Keyed by object name, so the direct children need distinct names. A name missing here would
    // yield a null rectangle and fail the comparison below.
    QHash<QString, QRect> before;
    for (QWidget *control : m_form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        before.insert(control->objectName(), control->geometry());
    m_form->resize(900, 800);
    // The window system may apply the new size later, so the geometry is read only after it has
    // arrived.
    QTRY_COMPARE(m_form->size(), QSize(900, 800));
    for (QWidget *control : m_form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QCOMPARE(control->geometry(), before.value(control->objectName()));
    const QImage shot = m_form->grab().toImage();
    for (const QPoint point : {QPoint(880, 780), QPoint(600, 50), QPoint(50, 700)})
        QCOMPARE(shot.pixelColor(point), QColor(Qt::black)); // menu text, standard scheme
}

void TestForm::millionCharacterName()
{
    const QString longName(1'000'000, QLatin1Char('m'));
    text("Text1")->setText(longName);
    // QLineEdit's default limit of 32767 characters would cut the name, and the measure would then
    // come out as 3276700.
    QCOMPARE(text("Text1")->text().size(), longName.size());
    text("Text2")->setText(QStringLiteral("m"));
    QTest::mouseClick(button(), Qt::LeftButton);
    // 100 * 1000000 / 1 is 1E+08; in the US English locale the exponent sign is a capital E.
    QCOMPARE(result()->text(), QStringLiteral("1E+08"));
}

void TestForm::wideResultIsCutOff()
{
    // The cast is unchecked and relies on the form building Label1 as a LabelControl.
    auto *label = static_cast<LabelControl *>(result());
    const QRect geometry = label->geometry();
    // There is no space in this text, so it cannot wrap and has to run past the right edge.
    label->setText(QStringLiteral("1.234568e+07888888"));
    QCOMPARE(label->geometry(), geometry);
    // Confirms the premise: if the text fitted, the pixel checks below would prove nothing about
    // cutting.
    QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->text()) > geometry.width());
    const QImage shot = m_form->grab().toImage();
    // Inside, the text is drawn; past the right edge only the window's colour shows.
    bool textInside = false;
    // The label's geometry is used directly as pixel positions in the shot, which holds at a
    // device pixel ratio of 1. QRect::right() is the last column inside, so right() + 1 is the
    // first one outside. The second scan runs to the window's edge, so no other control may be
    // drawn to the right in these rows.
    for (int y = geometry.top(); y <= geometry.bottom(); ++y) {
        for (int x = geometry.left(); x <= geometry.right(); ++x)
            textInside |= shot.pixelColor(x, y) != QColor(Qt::black);
        for (int x = geometry.right() + 1; x < shot.width(); ++x)
            QCOMPARE(shot.pixelColor(x, y), QColor(Qt::black));
    }
    QVERIFY(textInside);
}

QTEST_MAIN(TestForm)
#include "tst_form.moc"
