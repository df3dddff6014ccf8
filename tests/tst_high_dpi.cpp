// SPDX-License-Identifier: GPL-2.0-or-later
#include "described_window.h"
#include "label_control.h"
#include "palettes.h"
#include "picture_control.h"
#include "test_window.h"

#include <QApplication>
#include <QTest>
#include <memory>

// Run with QT_SCALE_FACTOR set (2 and 1.5): the layout stays in device-independent pixels,
// and pictures and text are drawn at the display's resolution.
class TestHighDpi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Builds one window and takes one picture of it for all the tests. They only read them, so
    // their order does not matter.
    void initTestCase();
    void layoutInDeviceIndependentPixels();
    void picturesScaledOnceSmoothly();
    void labelTextsWholeAndSharp();

private:
    // Converts window coordinates to pixel positions in m_shot.
    QRect devicePixels(const QRect &logical) const;
    static bool hasDetailFinerThanLogicalPixels(const QImage &image);

    std::unique_ptr<Form> m_form;
    QImage m_shot;
    qreal m_scale = 1;
};

void TestHighDpi::initTestCase()
{
    QApplication::setPalette(Palettes::standard());
    m_form = showForm1();
    QVERIFY(m_form);
    // The ratio is read from the shown window, not from the environment variable, so it is the one
    // really in effect.
    m_scale = m_form->devicePixelRatioF();
    QVERIFY2(m_scale > 1, "run with QT_SCALE_FACTOR above 1");
    m_shot = m_form->grab().toImage();
    QCOMPARE(m_shot.size(),
             (QSizeF(Described::control(u"Form1").pixels.size()) * m_scale).toSize());
}

QRect TestHighDpi::devicePixels(const QRect &logical) const
{
    const QRectF scaled(QPointF(logical.topLeft()) * m_scale, QSizeF(logical.size()) * m_scale);
    // Rounds outwards to whole pixels. At 1.5 a 3 by 3 rectangle at (1, 1) covers 1.5 to 6 and
    // becomes 5 by 5 at (1, 1).
    return scaled.toAlignedRect();
}

// A picture or a text upscaled from one logical pixel to a block would repeat every pixel; drawn
// at device resolution, neighbours differ inside the blocks.
bool TestHighDpi::hasDetailFinerThanLogicalPixels(const QImage &image)
{
    // Each 2 by 2 block adds at most one, when its top left pixel differs from the one to the
    // right or the one below. The loop bounds skip an odd last row or column, so no read leaves
    // the image.
    int differing = 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2)
            differing += image.pixel(x, y) != image.pixel(x + 1, y) ||
                         image.pixel(x, y) != image.pixel(x, y + 1);
    return differing > 20;
}

void TestHighDpi::layoutInDeviceIndependentPixels()
{
    for (const DescribedControl &described : Described::window()) {
        // Only the size is compared for the window itself, since its position is up to the
        // desktop.
        if (described.kind == ControlKind::Window) {
            QCOMPARE(m_form->size(), described.pixels.size());
            continue;
        }
        QWidget *control = m_form->control(described.nameText());
        QVERIFY(control);
        QCOMPARE(control->geometry(), described.pixels);
    }
}

void TestHighDpi::picturesScaledOnceSmoothly()
{
    for (PictureControl *picture : m_form->findChildren<PictureControl *>()) {
        // With the control exactly as large as its pixmap, the display's ratio is the only scaling
        // left, and one scaling of the pixmap gives the expected image.
        QCOMPARE(picture->size(), picture->pixmap().size());
        // Compare away from anything drawn above the picture.
        const QRect inPicture = QRect(QPoint(0, 0), picture->size()).adjusted(8, 8, -8, -20);
        // inPicture is relative to the picture, so it is moved by the picture's position before it
        // is converted to pixels of the shot.
        const QImage drawn = m_shot.copy(devicePixels(inPicture.translated(picture->pos())));
        // The whole pixmap is scaled first and cropped afterwards. Scaling only the crop would
        // blend its border pixels without their neighbours.
        const QImage once = picture->pixmap()
                                .toImage()
                                .scaled(devicePixels(QRect(QPoint(), picture->size())).size(),
                                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .copy(devicePixels(inPicture))
                                .convertToFormat(drawn.format());
        // At 1.5 an odd position can make the outward rounding one pixel larger on one side only,
        // so the sizes must agree before pixels are paired.
        QCOMPARE(drawn.size(), once.size());
        double difference = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                difference += qAbs(qGray(drawn.pixel(x, y)) - qGray(once.pixel(x, y)));
        // Average difference in grey levels from 0 to 255; the limit allows for small rounding
        // differences in smooth scaling.
        const double meanDifference = difference / (drawn.width() * drawn.height());
        QVERIFY2(meanDifference < 3,
                 qPrintable(picture->objectName() + u' ' + QString::number(meanDifference)));
        QVERIFY(hasDetailFinerThanLogicalPixels(drawn));
    }
}

void TestHighDpi::labelTextsWholeAndSharp()
{
    for (LabelControl *label : m_form->findChildren<LabelControl *>()) {
        // Label1 is empty until a calculation has run, so it has no text to examine.
        if (label->text().isEmpty())
            continue;
        const QImage drawn = m_shot.copy(devicePixels(label->geometry()));
        // The top right pixel is taken as background, which requires that the text does not reach
        // that corner.
        const QRgb background = drawn.pixel(drawn.width() - 1, 0);
        // Starts null and grows by union into the bounding box of the pixels that differ from the
        // background.
        QRect ink;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixel(x, y) != background)
                    ink |= QRect(x, y, 1, 1);
        QVERIFY2(!ink.isEmpty(), qPrintable(label->objectName()));
        // Whole: the text ends before the label's right and bottom edges cut it.
        QVERIFY2(ink.right() < drawn.width() - 2, qPrintable(label->objectName()));
        // The last pixel row must be free of ink; the check above asks for the last two columns.
        // In a label 100 pixels wide, ink may reach column 97.
        QVERIFY2(ink.bottom() < drawn.height() - 1, qPrintable(label->objectName()));
        QVERIFY2(hasDetailFinerThanLogicalPixels(drawn.copy(ink)), qPrintable(label->objectName()));
    }
}

// The macro creates the QApplication, which reads QT_SCALE_FACTOR, before any test method runs, so
// setting it in initTestCase() would be too late.
QTEST_MAIN(TestHighDpi)
#include "tst_high_dpi.moc"
