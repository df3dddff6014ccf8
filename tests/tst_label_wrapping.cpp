// SPDX-License-Identifier: GPL-2.0-or-later
#include "described_window.h"
#include "drawn_alone.h"
#include "label_control.h"
#include "palettes.h"
#include "test_window.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QScreen>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

// A label breaks its caption into lines at spaces and nowhere else; a word wider than the label
// stays whole on its line and is cut at the right edge. Run at QT_SCALE_FACTOR 1, 1.5 and 2.
// Each expected picture is Qt drawing the expected lines alone in the label's font and colours.
class TestLabelWrapping : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void breaksAtSpacesOnly_data();
    void breaksAtSpacesOnly();
    void describedCaptionsAsQtDrawsThem();

private:
    QColor m_background;
    QColor m_ink;
    qreal m_scale = 1;
};

void TestLabelWrapping::initTestCase()
{
    QApplication::setPalette(Palettes::standard());
    m_background = QApplication::palette().color(QPalette::ButtonText);
    m_ink = QApplication::palette().color(QPalette::HighlightedText);
    m_scale = QGuiApplication::primaryScreen()->devicePixelRatio();
}

void TestLabelWrapping::breaksAtSpacesOnly_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("widthOf"); // the label is as wide as this text, plus one pixel
    QTest::addColumn<int>("lines");       // the label is this many lines high
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("fits") << u"Made by"_s << u"Made by"_s << 1 << QStringList{u"Made by"_s};
    QTest::newRow("at the last space that fits")
        << u"Your love measure is"_s << u"Your love measure"_s << 2
        << QStringList{u"Your love measure"_s, u"is"_s};
    QTest::newRow("number alone, not after its separator")
        << u"0.009354413"_s << u"0.0093"_s << 2 << QStringList{u"0.009354413"_s};
    QTest::newRow("exponent form alone, not after its sign")
        << u"1.069014E+07"_s << u"1.06"_s << 2 << QStringList{u"1.069014E+07"_s};
    QTest::newRow("a long word keeps its own line")
        << u"ab 0.009354413 cd"_s << u"0.0093"_s << 3
        << QStringList{u"ab"_s, u"0.009354413"_s, u"cd"_s};
    QTest::newRow("not at a hyphen")
        << u"well-known lover"_s << u"well-kno"_s << 3 << QStringList{u"well-known"_s, u"lover"_s};
    QTest::newRow("not at a slash")
        << u"yes/no/maybe so"_s << u"yes/no"_s << 3 << QStringList{u"yes/no/maybe"_s, u"so"_s};
    QTest::newRow("lines below the bottom are cut")
        << u"x 1.069014E+07 y"_s << u"x 1.0"_s << 1
        << QStringList{u"x"_s, u"1.069014E+07"_s, u"y"_s};
}

void TestLabelWrapping::breaksAtSpacesOnly()
{
    QFETCH(QString, caption);
    QFETCH(QString, widthOf);
    QFETCH(int, lines);
    QFETCH(QStringList, expected);

    QWidget window;
    window.resize(400, 300);
    QFont font = window.font();
    font.setPointSizeF(14.25);
    font.setBold(true);
    const QFontMetricsF metrics(font);
    const QRect geometry(10, 10, qCeil(metrics.horizontalAdvance(widthOf)) + 1,
                         qCeil(metrics.height() * lines));
    auto *label =
        new LabelControl(QString(), SystemColour::buttonText, SystemColour::highlightText, &window);
    label->setFont(font);
    label->setGeometry(geometry);
    QVERIFY(showExposed(window));
    label->setCaption(caption);

    QCOMPARE(label->text(), caption);
    QCOMPARE(label->geometry(), geometry);
    QCOMPARE(label->font(), font);
    const QImage drawn = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage want =
        drawnAlone(expected.join(u'\n'), geometry.size(), font, m_background, m_ink, m_scale);
    QVERIFY2(drawn == want, qPrintable(u"'%1' is not drawn as the lines '%2'"_s.arg(
                                caption, expected.join(u"' '"_s))));
}

// The window's own captions all fit, or break at spaces only: they look exactly as Qt's own
// word wrapping draws them.
void TestLabelWrapping::describedCaptionsAsQtDrawsThem()
{
    const auto form = showForm1();
    QVERIFY(form);
    int compared = 0;
    for (const DescribedControl &described : Described::window()) {
        if (described.kind != ControlKind::Label || !*described.caption)
            continue;
        auto *label = form->control<LabelControl>(described.nameText());
        QVERIFY(label);
        QCOMPARE(label->text(), described.captionText());
        const QImage drawn = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage want =
            drawnAlone(described.captionText(), label->size(), label->font(), m_background, m_ink,
                       m_scale, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        QVERIFY2(drawn == want, described.name);
        ++compared;
    }
    QCOMPARE(compared, 4);
}

QTEST_MAIN(TestLabelWrapping)
#include "tst_label_wrapping.moc"
