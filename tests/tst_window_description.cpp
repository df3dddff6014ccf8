// SPDX-License-Identifier: GPL-2.0-or-later
#include "described_window.h"
#include "label_control.h"
#include "palettes.h"
#include "picture_control.h"
#include "test_window.h"
#include "window_description.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Gives the address of the first record with this name, or null, which records() checks before
// reading through it. The pointer is used after the loop has ended, so the records that
// windowDescription() hands out must outlive the call.
const ControlRecord *findRecord(const QString &name)
{
    for (const ControlRecord &record : windowDescription())
        if (QStringView(record.name) == name)
            return &record;
    return nullptr;
}

} // namespace

// The window as declared, and as built and drawn from that declaration.
class TestWindowDescription : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void records_data();
    void records();
    void stackingOrder();
    void promptOverlapsBannerFromAbove();
    void captionsFitTheirLabels();
    void typicalTextsFitTheirControls_data();
    void typicalTextsFitTheirControls();
    void labelsAreWhiteOnBlack();
    void picturesAtNaturalSize_data();
    void picturesAtNaturalSize();

private:
    std::unique_ptr<Form> m_form;
    // Taken once, right after the window is shown. The tests share it and the form, so a test that
    // changed the form would leave the two out of step for those that run later.
    QImage m_shot;
};

void TestWindowDescription::initTestCase()
{
    // Set before the window is built and grabbed, so that the colours in the shot don't depend on
    // the desktop's scheme.
    QApplication::setPalette(Palettes::standard());
    m_form = showForm1();
    QVERIFY(m_form);
    m_shot = m_form->grab().toImage();
}

// The rows come from the expected controls, not from the program's own records, so a control
// missing there fails in records(). A surplus child widget shows up in stackingOrder instead.
void TestWindowDescription::records_data()
{
    QTest::addColumn<QString>("name");
    for (const DescribedControl &described : Described::window())
        QTest::newRow(described.name) << described.nameText();
}

void TestWindowDescription::records()
{
    QFETCH(QString, name);
    const DescribedControl &described = Described::control(name);

    const ControlRecord *record = findRecord(name);
    QVERIFY(record);
    QCOMPARE(record->kind, described.kind);
    // Records are in twips and the built widgets, checked further down, in pixels, at 15 twips to
    // a pixel: 135 twips are 9 pixels.
    QCOMPARE(QRect(record->rect.left, record->rect.top, record->rect.width, record->rect.height),
             described.twips);
    QCOMPARE(QStringView(record->caption).toString(), described.captionText());
    QCOMPARE(record->background, described.background);
    QCOMPARE(record->textColour, described.textColour);
    QCOMPARE(QStringView(record->font.face).toString(), described.faceText());
    QCOMPARE(record->font.pointSize, described.points);
    QCOMPARE(int(record->font.weight), described.weight);

    // As built: at its place in pixels, in the face or its stand-in at the exact size.
    QWidget *widget = name == QLatin1String("Form1") ? m_form.get() : m_form->control(name);
    QVERIFY(widget);
    // A top-level window's position is up to the desktop, so only its size is compared. Child
    // controls are compared by position too.
    if (described.kind == ControlKind::Window)
        QCOMPARE(widget->size(), described.pixels.size());
    else
        QCOMPARE(widget->geometry(), described.pixels);
    // With no face described, the control must keep the application's font, and the checks on the
    // face below don't apply.
    if (!described.hasFace()) {
        QCOMPARE(widget->font(), QApplication::font());
        return;
    }
    // QFontInfo tells which font was matched, while widget->font() is only what was asked for.
    // Family and boldness are therefore read from the match, and the exact point size from the
    // request.
    const QFontInfo resolved(widget->font());
    QVERIFY2(resolved.family() == described.faceText() ||
                 resolved.family() == QLatin1String(described.standInFace),
             qPrintable(resolved.family()));
    QCOMPARE(widget->font().pointSizeF(), described.points);
    QCOMPARE(resolved.bold(), described.weight == 700);
    QVERIFY(!resolved.italic() && !widget->font().underline() && !widget->font().strikeOut());
}

void TestWindowDescription::stackingOrder()
{
    // Bottom to top, as the window draws its children.
    const QStringList expected{u"Image1"_s, u"Label3"_s, u"Label5"_s, u"Label6"_s, u"Label1"_s,
                               u"Image2"_s, u"Label2"_s, u"Text1"_s,  u"Text2"_s,  u"Command1"_s};
    QStringList actual;
    // Qt keeps child widgets in stacking order in the children list, the topmost last. Children
    // that aren't widgets take no part in it and are passed over.
    for (const QObject *child : m_form->children())
        if (child->isWidgetType())
            actual << child->objectName();
    QCOMPARE(actual, expected);
}

void TestWindowDescription::promptOverlapsBannerFromAbove()
{
    // Label3's top 135 twips (9 pixels) lie on the banner's bottom edge.
    QWidget *prompt = m_form->control(QStringLiteral("Label3"));
    QWidget *banner = m_form->control(QStringLiteral("Image1"));
    const QRect overlap = prompt->geometry() & banner->geometry();
    QCOMPARE(overlap.height(), 9);
    // childAt gives the topmost child at a point, so this fails if the banner lies over the
    // prompt.
    QCOMPARE(m_form->childAt(overlap.center()), prompt);
    // What the window shows there is the whole label, drawn as it draws alone.
    const QImage alone = prompt->grab().toImage().convertToFormat(m_shot.format());
    // Images of different formats never compare equal, hence the conversion above. The comparison
    // covers the entire label, so anything drawn over another part of it fails too.
    QCOMPARE(m_shot.copy(prompt->geometry()), alone);
}

void TestWindowDescription::captionsFitTheirLabels()
{
    for (LabelControl *label : m_form->findChildren<LabelControl *>()) {
        if (label->text().isEmpty())
            continue;
        const QFontMetricsF metrics(label->font());
        // The tight rectangle is measured from the baseline, with negative values above it. Moving
        // it down by the ascent measures it from the top of the line: with an ascent of 20, ink
        // starting at -15 starts at 5. The check then takes the line to start at the label's top
        // edge.
        const QRectF ink = metrics.tightBoundingRect(label->text()).translated(0, metrics.ascent());
        const QString context = label->objectName() + QLatin1String(": ") +
                                QString::number(metrics.horizontalAdvance(label->text()));
        QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(), qPrintable(context));
        QVERIFY2(ink.top() >= 0 && ink.bottom() <= label->height(), qPrintable(context));
    }
}

void TestWindowDescription::typicalTextsFitTheirControls_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");

    QTest::newRow("button caption") << "Command1"
                                    << "Calculate";
    // Results of up to nine characters, each in a row of its own so that a failure names the one
    // that is too wide.
    for (const char *measure : {"100", "66.66666", "133.3333", "1234567", "0.0123456"})
        QTest::newRow(measure) << "Label1" << QString::fromLatin1(measure);
}

void TestWindowDescription::typicalTextsFitTheirControls()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    QWidget *widget = m_form->control(control);
    // The text is only measured, never set on the control, so the shared form still matches the
    // shot.
    QVERIFY(QFontMetricsF(widget->font()).horizontalAdvance(text) <= widget->width());
}

void TestWindowDescription::labelsAreWhiteOnBlack()
{
    QCOMPARE(m_shot.pixelColor(m_form->width() - 1, m_form->height() - 1), QColor(Qt::black));
    for (LabelControl *label : m_form->findChildren<LabelControl *>()) {
        // A label with no caption has no white pixel to find.
        if (label->text().isEmpty())
            continue;
        bool white = false;
        bool black = false;
        const QRect area = label->geometry();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = m_shot.pixelColor(x, y);
                // Equal channels allow black, white and the greys of smoothed edges, but not the
                // coloured fringes of subpixel smoothing. The loops have no early exit, because
                // this must hold for every pixel of the label.
                QVERIFY2(pixel.red() == pixel.green() && pixel.green() == pixel.blue(),
                         qPrintable(label->objectName()));
                white |= pixel == Qt::white;
                black |= pixel == Qt::black;
            }
        }
        QVERIFY2(white && black, qPrintable(label->objectName()));
    }
}

void TestWindowDescription::picturesAtNaturalSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("banner") << "Image1" << QSize(487, 113);
    QTest::newRow("heart") << "Image2" << QSize(232, 144);
}

void TestWindowDescription::picturesAtNaturalSize()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);

    auto *picture = m_form->control<PictureControl>(name);
    QVERIFY(picture);
    QCOMPARE(picture->pixmap().size(), size);
    // Widget and pixmap having the same size means the picture is shown without scaling, which the
    // pixel comparison below relies on.
    QCOMPARE(picture->size(), size);
    QVERIFY(!picture->accessibleDescription().isEmpty());
    // Pixel for pixel, wherever no control above covers the picture.
    const QImage natural = picture->pixmap().toImage().convertToFormat(m_shot.format());
    int shown = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QPoint inWindow = picture->mapToParent(QPoint(x, y));
            // Pixels where another control is on top are left out, since the shot shows that
            // control there.
            if (m_form->childAt(inWindow) != picture)
                continue;
            // Raw pixel values are compared, so both images have to be in the same format.
            QCOMPARE(m_shot.pixel(inWindow), natural.pixel(x, y));
            ++shown;
        }
    }
    // Keeps the loop from passing with hardly a pixel compared. The division is in whole numbers:
    // for the banner 487 * 113 = 55031, so more than 49527 pixels must have matched. Label3 hides
    // at most 9 of its 113 rows, about 8 %, which stays within the tenth allowed.
    QVERIFY(shown > size.width() * size.height() * 9 / 10);
}

QTEST_MAIN(TestWindowDescription)
#include "tst_window_description.moc"
