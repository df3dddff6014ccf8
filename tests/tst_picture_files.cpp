// SPDX-License-Identifier: GPL-2.0-or-later
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QTest>
#include <cstdint>

// The window's pictures are committed JPEG files. Old readers want plain baseline JFIF 1.01 at
// 96 dpi in YCbCr, so the header facts are read from the marker segments here, not through QImage,
// which would take any JPEG.
class TestPictureFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void headers_data();
    void headers();
    void decodes_data();
    void decodes();
    void checkSeesFaults_data();
    void checkSeesFaults();
};

namespace {

constexpr quint8 markerSof0 = 0xC0;

// What readJpegHeader collects for headerProblem to judge. Numbers that were not read stay at -1,
// which no byte or 16-bit field can give, so a missing segment cannot pass for a real value.
struct JpegHeader
{
    QString fault; // empty when the marker structure could be walked from SOI to EOI
    bool jfifFirst = false;
    int jfifMajor = -1;
    int jfifMinor = -1;
    int densityUnits = -1;
    int xDensity = -1;
    int yDensity = -1;
    // All frame markers in file order, not just the first, so that a second frame is noticed.
    QList<quint8> frameMarkers;
    int precision = -1;
    int width = -1;
    int height = -1;
    QList<int> componentIds;
};

// Reads a 16-bit number, high byte first as JPEG stores it: 0x01 0xE7 gives 487. The casts keep
// bytes from 0x80 up from turning negative where char is signed. The caller must make sure that at
// + 1 is inside the data.
int bigEndian16(const QByteArray &bytes, qsizetype at)
{
    return (quint8(bytes[at]) << 8) | quint8(bytes[at + 1]);
}

bool isFrameMarker(quint8 marker)
{
    // C4 (DHT), C8 (reserved) and CC (DAC) share the range but start no frame.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Skips entropy-coded data after a scan header, returning the offset of the next marker.
qsizetype skipScan(const QByteArray &bytes, qsizetype at)
{
    while (at + 1 < bytes.size()) {
        const quint8 next = quint8(bytes[at + 1]);
        // In scan data 0xFF 0x00 stands for a plain 0xFF byte, and D0 to D7 are restart markers
        // within the scan; neither ends it.
        if (quint8(bytes[at]) == 0xFF && next != 0x00 && !(next >= 0xD0 && next <= 0xD7))
            return at;
        ++at;
    }
    // Without a further marker the end of the data is returned, which readJpegHeader then reports
    // as a missing marker.
    return bytes.size();
}

// Walks the segments from SOI to EOI, with at on the 0xFF of the next marker at the start of each
// round. It stops at the first structural fault and leaves whatever it has read so far in the
// header.
JpegHeader readJpegHeader(const QByteArray &bytes)
{
    JpegHeader header;
    if (bytes.size() < 4 || quint8(bytes[0]) != 0xFF || quint8(bytes[1]) != 0xD8) {
        header.fault = QStringLiteral("no SOI");
        return header;
    }
    qsizetype at = 2;
    bool firstSegment = true;
    while (true) {
        if (at + 1 >= bytes.size() || quint8(bytes[at]) != 0xFF) {
            header.fault = QStringLiteral("no marker at %1").arg(at);
            return header;
        }
        while (at + 1 < bytes.size() && quint8(bytes[at + 1]) == 0xFF)
            ++at; // fill bytes
        const quint8 marker = quint8(bytes[at + 1]);
        if (marker == 0xD9) {
            // EOI has to be the last two bytes; anything after it is a fault.
            if (at + 2 != bytes.size())
                header.fault = QStringLiteral("EOI at %1 of %2").arg(at).arg(bytes.size());
            return header;
        }
        if (at + 4 > bytes.size()) {
            header.fault = QStringLiteral("cut short at %1").arg(at);
            return header;
        }
        const qsizetype body = at + 4;
        const qsizetype length = bigEndian16(bytes, at + 2);
        // The length counts its own two bytes but not the marker's, so it is at least 2 and the
        // segment ends at at + 2 + length.
        if (length < 2 || at + 2 + length > bytes.size()) {
            header.fault = QStringLiteral("segment at %1 overruns the file").arg(at);
            return header;
        }

        // 16 is the length of a JFIF segment without a thumbnail, and it covers the reads up to
        // body + 11. The explicit 5 includes the zero byte that ends the identifier. A later JFIF
        // segment would overwrite these values and set jfifFirst back to false.
        if (marker == 0xE0 && length >= 16 && bytes.mid(body, 5) == QByteArray("JFIF", 5)) {
            header.jfifFirst = firstSegment;
            header.jfifMajor = quint8(bytes[body + 5]);
            header.jfifMinor = quint8(bytes[body + 6]);
            header.densityUnits = quint8(bytes[body + 7]);
            header.xDensity = bigEndian16(bytes, body + 8);
            header.yDensity = bigEndian16(bytes, body + 10);
        } else if (isFrameMarker(marker)) {
            header.frameMarkers.append(marker);
            // The component count is the sixth byte of the body. A segment too short to hold it
            // counts as 0 components and fails the next check, which wants 8 + 3 * 3 = 17 bytes
            // for three components.
            const int components = length >= 8 ? quint8(bytes[body + 5]) : 0;
            if (length != 8 + 3 * components) {
                header.fault = QStringLiteral("frame header of length %1").arg(length);
                return header;
            }
            header.precision = quint8(bytes[body]);
            // The height comes before the width in a frame header.
            header.height = bigEndian16(bytes, body + 1);
            header.width = bigEndian16(bytes, body + 3);
            // A component takes three bytes, of which only the first, its id, is needed.
            for (int i = 0; i < components; ++i)
                header.componentIds.append(quint8(bytes[body + 6 + 3 * i]));
        }
        firstSegment = false;
        at += 2 + length;
        // Scan data follows its header without a length of its own, so the next marker has to be
        // searched for.
        if (marker == 0xDA)
            at = skipScan(bytes, at);
    }
}

// The first way the header differs from a plain baseline JFIF 1.01 picture of the given size at
// 96 dpi, or an empty text.
QString headerProblem(const JpegHeader &header, int width, int height)
{
    // Structural faults come first, because after one the other fields may be unset.
    if (!header.fault.isEmpty())
        return header.fault;
    if (!header.jfifFirst)
        return QStringLiteral("no JFIF segment after SOI");
    // Version 1.01 is stored as the two bytes 1 and 1.
    if (header.jfifMajor != 1 || header.jfifMinor != 1)
        return QStringLiteral("JFIF version %1.%2").arg(header.jfifMajor).arg(header.jfifMinor);
    // Unit 1 means dots per inch; with 0 the two densities would give only an aspect ratio.
    if (header.densityUnits != 1 || header.xDensity != 96 || header.yDensity != 96)
        return QStringLiteral("density %1 x %2 in units %3")
            .arg(header.xDensity)
            .arg(header.yDensity)
            .arg(header.densityUnits);
    // One baseline frame; no progressive, lossless or arithmetic-coded one.
    if (header.frameMarkers != QList<quint8>{markerSof0}) {
        // Spells the markers in hexadecimal, so a progressive file reads as "frame markers C2".
        QStringList markers;
        for (const quint8 marker : header.frameMarkers)
            markers.append(QString::number(marker, 16).toUpper());
        return QStringLiteral("frame markers %1").arg(markers.join(QLatin1Char(' ')));
    }
    if (header.precision != 8)
        return QStringLiteral("precision %1").arg(header.precision);
    if (header.width != width || header.height != height)
        return QStringLiteral("size %1 x %2").arg(header.width).arg(header.height);
    // JFIF colour is YCbCr, in components 1, 2 and 3.
    if (header.componentIds != QList<int>{1, 2, 3})
        return QStringLiteral("%1 components, first id %2")
            .arg(header.componentIds.size())
            .arg(header.componentIds.value(0));
    return {};
}

// Returns an empty array when the file cannot be opened, so callers check for that before using
// the bytes. PICTURES_DIR must be a string literal, as it is joined to the slash at compile time.
QByteArray readPicture(const QString &fileName)
{
    QFile file(QStringLiteral(PICTURES_DIR "/") + fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Shared by headers_data and decodes_data, so both tests cover the same pictures. The column names
// and types must match the QFETCH lines there.
void addPictureRows()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    QTest::newRow("banner") << QStringLiteral("banner.jpg") << 487 << 113;
    QTest::newRow("heart") << QStringLiteral("heart.jpg") << 232 << 144;
}

} // namespace

void TestPictureFiles::headers_data()
{
    addPictureRows();
}

void TestPictureFiles::headers()
{
    QFETCH(QString, fileName);
    QFETCH(int, width);
    QFETCH(int, height);

    const QByteArray bytes = readPicture(fileName);
    QVERIFY2(!bytes.isEmpty(), qPrintable(fileName));
    QCOMPARE(headerProblem(readJpegHeader(bytes), width, height), QString());
}

void TestPictureFiles::decodes_data()
{
    addPictureRows();
}

void TestPictureFiles::decodes()
{
    QFETCH(QString, fileName);
    QFETCH(int, width);
    QFETCH(int, height);

    QImageReader reader(QStringLiteral(PICTURES_DIR "/") + fileName);
    // The format is named "jpeg" although the files end in .jpg.
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), QSize(width, height));
    // Fails if every pixel is grey, which three components in the header alone would not reveal.
    QVERIFY(!image.isGrayscale());
}

// Each row breaks one fact in a copy of the banner; the check used on the pictures must name it,
// or it would pass on anything.
void TestPictureFiles::checkSeesFaults_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");

    const QByteArray good = readPicture(QStringLiteral("banner.jpg"));
    QVERIFY(!good.isEmpty());
    // Offset of the frame marker's 0xFF. Counted from there, the marker code is at 1, the
    // precision at 4, the low bytes of height and width at 6 and 8, and the first component id at
    // 10.
    const qsizetype frame = good.indexOf(QByteArray("\xFF\xC0", 2));
    QVERIFY(frame > 0);
    // Returns a copy with one byte replaced, so the rows do not affect each other.
    const auto broken = [&good](qsizetype at, quint8 value) {
        QByteArray bytes = good;
        bytes[at] = char(value);
        return bytes;
    };

    QTest::newRow("no SOI") << good.mid(2) << QStringLiteral("no SOI");
    // With SOI in bytes 0 and 1, byte 3 is the code of the first segment. Its JFIF version is in
    // bytes 11 and 12, the unit in 13 and the low byte of the horizontal density in 15.
    QTest::newRow("APP1 for APP0") << broken(3, 0xE1) << QStringLiteral("no JFIF");
    QTest::newRow("JFIF 1.02") << broken(12, 0x02) << QStringLiteral("JFIF version 1.2");
    QTest::newRow("aspect ratio only") << broken(13, 0x00) << QStringLiteral("units 0");
    QTest::newRow("72 dpi across") << broken(15, 72) << QStringLiteral("density 72 x 96");
    QTest::newRow("progressive") << broken(frame + 1, 0xC2) << QStringLiteral("frame markers C2");
    QTest::newRow("12-bit") << broken(frame + 4, 12) << QStringLiteral("precision 12");
    // Raising the low byte is enough: 113 is 0x0071 and 487 is 0x01E7, so neither sum carries into
    // the high byte.
    QTest::newRow("one row taller")
        << broken(frame + 6, quint8(good[frame + 6]) + 1) << QStringLiteral("size 487 x 114");
    QTest::newRow("one column wider")
        << broken(frame + 8, quint8(good[frame + 8]) + 1) << QStringLiteral("size 488 x 113");
    // The id is reported as a number, and 'R' is 82.
    QTest::newRow("RGB ids") << broken(frame + 10, 'R') << QStringLiteral("first id 82");
    // Without EOI the scan runs to the end of the data, where no marker is found.
    QTest::newRow("no EOI") << good.chopped(2) << QStringLiteral("no marker");
    QTest::newRow("bytes after EOI") << good + QByteArray(3, '\0') << QStringLiteral("EOI at");
}

void TestPictureFiles::checkSeesFaults()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);

    // The size must stay the banner's from addPictureRows, or the rows for later checks would
    // report the size instead.
    const QString found = headerProblem(readJpegHeader(bytes), 487, 113);
    // The rows give only the telling part of the message. An empty result, meaning no problem
    // found, contains none of them and fails.
    QVERIFY2(found.contains(problem), qPrintable(found));
}

// Reading images needs no window system, so a core application is enough.
QTEST_GUILESS_MAIN(TestPictureFiles)
#include "tst_picture_files.moc"
