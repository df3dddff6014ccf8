// SPDX-License-Identifier: GPL-2.0-or-later
#include "described_window.h"
#include "label_control.h"
#include "palettes.h"
#include "system_colours.h"
#include "test_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <cmath>
#include <memory>

// Colour references resolved through the desktop's palette, followed live, and the fallback
// for schemes that would draw a label's text in its own background colour.
class TestSystemColours : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void standardPaletteIsBlackAndWhite();
    void plainRgbValues();
    void contrastRatios_data();
    void contrastRatios();
    void labelsFollowPaletteChange_data();
    void labelsFollowPaletteChange();
    void everyLabelReadable_data();
    void everyLabelReadable();
    void namesAndCaptionReadable_data();
    void namesAndCaptionReadable();

private:
    QString m_style;
    QColor pixelAtLabel(const QImage &shot, const QWidget *label) const;
};

namespace {

QPalette readableCustomPalette()
{
    QPalette custom = Palettes::standard();
    // Label ground, label text and window ground each get a colour of their own, so a role mixed
    // up with another shows in labelsFollowPaletteChange. Yellow on navy has a contrast of about
    // 14.9 : 1, so the pair is one to keep, not to replace.
    custom.setColor(QPalette::ButtonText, QColor(0x00, 0x00, 0x80));
    custom.setColor(QPalette::HighlightedText, QColor(0xff, 0xff, 0x00));
    custom.setColor(QPalette::Text, QColor(0x20, 0x20, 0x20));
    return custom;
}

// The desktop's high-contrast schemes: text in black or white on the other, highlighted text
// the opposite way round.
QPalette highContrastPalette(bool black)
{
    const QColor ground = black ? Qt::black : Qt::white;
    const QColor ink = black ? Qt::white : Qt::black;
    QPalette contrast(ink, ground, ink, ground, ground, ink, ink, ink, ground);
    // The constructor above has no parameter for button text or for the highlight pair, so these
    // are set one by one. With black true, ink is white and ground black, which makes button text
    // white and highlighted text black.
    contrast.setColor(QPalette::ButtonText, ink);
    contrast.setColor(QPalette::Highlight,
                      black ? QColor(0x1a, 0xeb, 0xff) : QColor(0x37, 0x00, 0x6e));
    contrast.setColor(QPalette::HighlightedText, ground);
    return contrast;
}

// Relative-luminance contrast as the web's accessibility guidelines define it, worked out here
// rather than taken from the program's own.
double guidelineContrast(const QColor &first, const QColor &second)
{
    const auto luminance = [](const QColor &colour) {
        const auto linear = [](double value) {
            return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
               0.0722 * linear(colour.blueF());
    };
    const double a = luminance(first) + 0.05;
    const double b = luminance(second) + 0.05;
    return a > b ? a / b : b / a;
}

} // namespace

void TestSystemColours::initTestCase()
{
    m_style = QApplication::style()->name();
}

void TestSystemColours::cleanup()
{
    QApplication::setPalette(Palettes::standard());
    if (QApplication::style()->name() != m_style)
        QApplication::setStyle(m_style);
}

void TestSystemColours::standardPaletteIsBlackAndWhite()
{
    const QPalette standard = Palettes::standard();
    QCOMPARE(resolveColour(Described::menuText, standard, standard), QColor(Qt::black));
    QCOMPARE(resolveColour(Described::highlightText, standard, standard), QColor(Qt::white));
    QCOMPARE(resolveColour(Described::buttonText, standard, standard), QColor(Qt::black));
}

void TestSystemColours::plainRgbValues()
{
    // Windows order: 0x00BBGGRR.
    const QPalette standard = Palettes::standard();
    // The lowest byte is red: 0x99 red, 0x66 green, 0x33 blue. Read in the web's order, the same
    // number would give red and blue swapped.
    QCOMPARE(resolveColour(0x00336699, standard, standard), QColor(0x99, 0x66, 0x33));
}

void TestSystemColours::contrastRatios_data()
{
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<double>("ratio");

    // The extremes of the scale: white has luminance 1 and black 0, so the ratio is (1 + 0.05) /
    // (0 + 0.05) = 21, and equal colours give 1. The grey in the last row lies just under the 4.5
    // that everyLabelReadable asks for.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("same colour") << QColor(0x80, 0x80, 0x80) << QColor(0x80, 0x80, 0x80) << 1.0;
    QTest::newRow("#777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.478;
}

void TestSystemColours::contrastRatios()
{
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(double, ratio);
    // Checked in both orders, since the ratio must not depend on which colour is the text. The
    // tolerance covers the expected values being rounded to three decimals.
    QVERIFY(qAbs(contrastRatio(first, second) - ratio) < 0.001);
    QVERIFY(qAbs(contrastRatio(second, first) - ratio) < 0.001);
}

// Samples one pixel in from the right edge and one down from the top: a label at (10, 20) that is
// 100 wide has its top right at (109, 20), and (108, 21) is read. The shot has to be a grab of the
// label's parent with one image pixel to each widget pixel, because the label's geometry is used
// as image coordinates.
QColor TestSystemColours::pixelAtLabel(const QImage &shot, const QWidget *label) const
{
    // The top-right corner of every label lies beyond its caption.
    return shot.pixelColor(label->geometry().topRight() - QPoint(1, -1));
}

void TestSystemColours::labelsFollowPaletteChange_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QColor>("labelBackground");
    QTest::addColumn<QColor>("labelText");
    QTest::addColumn<QColor>("window");

    QTest::newRow("standard") << Palettes::standard() << QColor(Qt::black) << QColor(Qt::white)
                              << QColor(Qt::black);
    QTest::newRow("readable custom colours are followed")
        << readableCustomPalette() << QColor(0x00, 0x00, 0x80) << QColor(0xff, 0xff, 0x00)
        << QColor(0x20, 0x20, 0x20);
    // Only the label pair falls back. The window's own ground still has to follow the dark
    // palette, hence the light grey in the last column.
    QTest::newRow("dark falls back to black and white")
        << Palettes::dark() << QColor(Qt::black) << QColor(Qt::white) << QColor(0xee, 0xee, 0xee);
}

void TestSystemColours::labelsFollowPaletteChange()
{
    QFETCH(QPalette, palette);
    QFETCH(QColor, labelBackground);
    QFETCH(QColor, labelText);
    QFETCH(QColor, window);

    const auto form = showForm1();
    QVERIFY(form);
    auto *label = form->control<LabelControl>(QStringLiteral("Label1"));
    // The search for text pixels below needs something drawn in the label.
    label->setText(QStringLiteral("100"));

    QApplication::setPalette(palette); // while the window is open
    // No event loop runs between the palette change and these checks, so the label must have its
    // new colours without waiting for one.
    QCOMPARE(label->colours().background, labelBackground);
    QCOMPARE(label->colours().text, labelText);
    const QImage shot = form->grab().toImage();
    QCOMPARE(pixelAtLabel(shot, label), labelBackground);
    QCOMPARE(shot.pixelColor(form->width() - 2, form->height() - 2), window);
    // Smoothed glyph edges are blends of the two colours, so one pixel in the exact text colour is
    // enough, and both loops stop at the first.
    bool textDrawn = false;
    const QRect area = label->geometry();
    for (int y = area.top(); y <= area.bottom() && !textDrawn; ++y)
        for (int x = area.left(); x <= area.right() && !textDrawn; ++x)
            textDrawn = shot.pixelColor(x, y) == labelText;
    QVERIFY(textDrawn);
}

void TestSystemColours::everyLabelReadable_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QColor>("ground");
    QTest::addColumn<QColor>("ink");

    const QColor black(Qt::black);
    const QColor white(Qt::white);
    QTest::newRow("light") << Palettes::standard() << black << white;
    // Light button text on light highlighted text: the standard scheme's pair instead.
    QTest::newRow("dark") << Palettes::dark() << black << white;
    // The scheme's own pair reads well, so the labels keep it: button and menu text for the
    // ground, highlighted text for the ink.
    QTest::newRow("high contrast black") << highContrastPalette(true) << white << black;
    // Here the scheme's own pair equals the standard one, so it is the row before that tells a
    // kept pair from a fallback.
    QTest::newRow("high contrast white") << highContrastPalette(false) << black << white;
}

// On the grabbed pixels: the label's ground is its corner, its text the pixel that stands out
// most from it.
void TestSystemColours::everyLabelReadable()
{
    QFETCH(QPalette, palette);
    QFETCH(QColor, ground);
    QFETCH(QColor, ink);

    const auto form = showForm1();
    QVERIFY(form);
    form->control<LabelControl>(QStringLiteral("Label1"))->setText(QStringLiteral("133.3333"));
    QApplication::setPalette(palette);
    const QImage shot = form->grab().toImage();
    for (LabelControl *label : form->findChildren<LabelControl *>()) {
        const QColor shownGround = pixelAtLabel(shot, label);
        // Starting from the ground itself means a ratio of 1, and only a strictly higher contrast
        // replaces it. Blended edge pixels lose to fully inked ones, and a label with no text
        // drawn stays at 1 and fails, which is why Label1 is given a text first.
        QColor text = shownGround;
        const QRect area = label->geometry();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (contrastRatio(shot.pixelColor(x, y), shownGround) >
                    contrastRatio(text, shownGround))
                    text = shot.pixelColor(x, y);
        const double ratio = contrastRatio(text, shownGround);
        qInfo("%s: text %s on %s, contrast %.2f : 1", qPrintable(label->objectName()),
              qPrintable(text.name()), qPrintable(shownGround.name()), ratio);
        // The web's accessibility guidelines ask at least 4.5 : 1 of body text.
        QVERIFY2(ratio >= 4.5, qPrintable(label->objectName()));
        // The ratio alone would accept a different readable pair, so the exact colours are checked
        // as well.
        QCOMPARE(shownGround, ground);
        QCOMPARE(text, ink);
    }
}

void TestSystemColours::namesAndCaptionReadable_data()
{
    QTest::addColumn<QPalette>("palette");
    // Whether the scheme changes while the window is open, after the style was chosen for the
    // standard one.
    QTest::addColumn<bool>("whileOpen");

    // The high-contrast schemes with their boxes' ground, the window colour Windows gives text
    // boxes, the opposite of their text.
    const auto withBoxGround = [](QPalette palette, const QColor &ground) {
        palette.setColor(QPalette::Base, ground);
        return palette;
    };
    const QPalette black = withBoxGround(highContrastPalette(true), QColor(Qt::black));
    const QPalette white = withBoxGround(highContrastPalette(false), QColor(Qt::white));
    for (const bool whileOpen : {false, true}) {
        const char *const when = whileOpen ? ", changed while open" : "";
        QTest::addRow("light%s", when) << Palettes::standard() << whileOpen;
        QTest::addRow("dark%s", when) << Palettes::dark() << whileOpen;
        QTest::addRow("high contrast black%s", when) << black << whileOpen;
        QTest::addRow("high contrast white%s", when) << white << whileOpen;
    }
}

// With the style the application takes for the desktop's colours, the typed names and the
// button's caption stand out from what their controls draw behind them. On Windows a visual
// style can paint boxes and buttons in colours of its own.
void TestSystemColours::namesAndCaptionReadable()
{
    QFETCH(QPalette, palette);
    QFETCH(bool, whileOpen);

    QApplication::setPalette(whileOpen ? Palettes::standard() : palette);
    useReadableStyle();
    const QString standardStyle = QApplication::style()->name();
    const auto form = showForm1();
    QVERIFY(form);
    if (whileOpen) {
        QApplication::setPalette(palette);
        QCoreApplication::processEvents();
    }
    form->control<QLineEdit>(QStringLiteral("Text1"))->setText(QStringLiteral("Romeo"));
    form->control<QLineEdit>(QStringLiteral("Text2"))->setText(QStringLiteral("Juliet"));
    // Without the caret, which a style may draw inverted, whatever the text's colour.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    const QImage shot = form->grab().toImage();
    for (const QString &name :
         {QStringLiteral("Text1"), QStringLiteral("Text2"), QStringLiteral("Command1")}) {
        // Inside the frame; the right end holds no text, the names being short and the caption
        // centred.
        const QRect inside = form->control(name)->geometry().adjusted(6, 6, -6, -6);
        const QColor ground = shot.pixelColor(inside.right(), inside.center().y());
        double best = 1;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                best = std::max(best, guidelineContrast(shot.pixelColor(x, y), ground));
        qInfo("%s: text on %s, up to %.2f : 1 in the style %s", qPrintable(name),
              qPrintable(ground.name()), best, qPrintable(QApplication::style()->name()));
        QVERIFY2(best >= 4.5, qPrintable(name));
    }
    // Back in the standard scheme, the style is the one chosen for it at first.
    if (whileOpen) {
        QApplication::setPalette(Palettes::standard());
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::style()->name(), standardStyle);
    }
}

QTEST_MAIN(TestSystemColours)
#include "tst_system_colours.moc"
