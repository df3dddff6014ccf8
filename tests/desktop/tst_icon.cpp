// SPDX-License-Identifier: GPL-2.0-or-later
#include "application.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QTest>
#include <algorithm>

// The .ico as Qt's ico plugin decodes it for the window icon: its images must be the pixels of
// the PNGs the desktop themes show, which tools/make-icon writes through another path. The icon
// the program gives its window, read from BMPs, must have those same pixels, both sizes and
// nothing else.
class TestIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void images_data();
    void images();
    void twoColourImage();
    void windowIconSizes();
    void windowIcon_data();
    void windowIcon();

private:
    static QImage icoImage(int index);
    static QImage png(int size);
    static void comparePixels(const QImage &actual, const QImage &expected, int size);
};

QImage TestIcon::icoImage(int index)
{
    QImageReader reader(QStringLiteral(LOVE_RESOURCES_DIR "/love-calculator.ico"));
    if (reader.imageCount() != 3 || !reader.jumpToImage(index))
        return {};
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

QImage TestIcon::png(int size)
{
    const QString path =
        QStringLiteral(LOVE_RESOURCES_DIR "/icons/%1x%1/apps/" LOVE_APP_ID ".png").arg(size);
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

void TestIcon::comparePixels(const QImage &actual, const QImage &expected, int size)
{
    QCOMPARE(actual.size(), QSize(size, size));
    QCOMPARE(expected.size(), QSize(size, size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            QVERIFY2(actual.pixel(x, y) == expected.pixel(x, y),
                     qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
}

void TestIcon::images_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("size");
    QTest::newRow("32x32, 16 colours") << 1 << 32;
    QTest::newRow("16x16, 16 colours") << 2 << 16;
}

void TestIcon::images()
{
    QFETCH(int, index);
    QFETCH(int, size);
    comparePixels(icoImage(index), png(size), size);
}

void TestIcon::twoColourImage()
{
    const QImage mono = icoImage(0);
    const QImage colour = png(32);
    QCOMPARE(mono.size(), QSize(32, 32));
    int black = 0;
    int white = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb pixel = mono.pixel(x, y);
            // Transparent exactly where the coloured image is.
            QCOMPARE(qAlpha(pixel) == 0, qAlpha(colour.pixel(x, y)) == 0);
            if (qAlpha(pixel) == 0)
                continue;
            QCOMPARE(qAlpha(pixel), 255);
            if (pixel == qRgb(0, 0, 0))
                ++black;
            else if (pixel == qRgb(255, 255, 255))
                ++white;
            else
                QFAIL(qPrintable(
                    QStringLiteral("pixel %1,%2 is neither black nor white").arg(x).arg(y)));
        }
    }
    // A drawing, not a blank: both colours are used.
    QVERIFY(black > 100);
    QVERIFY(white > 100);
}

void TestIcon::windowIconSizes()
{
    describeApplication();
    QList<QSize> sizes = QGuiApplication::windowIcon().availableSizes();
    std::sort(sizes.begin(), sizes.end(),
              [](const QSize &a, const QSize &b) { return a.width() < b.width(); });
    QCOMPARE(sizes, (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
}

void TestIcon::windowIcon_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("32x32") << 32;
    QTest::newRow("16x16") << 16;
}

void TestIcon::windowIcon()
{
    QFETCH(int, size);
    describeApplication();
    const QImage shown = QGuiApplication::windowIcon()
                             .pixmap(QSize(size, size))
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    comparePixels(shown, png(size), size);
}

QTEST_MAIN(TestIcon)
#include "tst_icon.moc"
