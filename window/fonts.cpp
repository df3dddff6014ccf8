#include "fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QResource>
#include <QSet>
#include <array>

namespace {

struct StandIn
{
    std::u16string_view face;
    FontWeight weight;
    const char *resource;
};

// Free faces of the same character as the named ones, from Debian's font packages (listed with
// their licences in window/CMakeLists.txt): a remake of Comic Sans, a humanist sans, a rounded
// handwriting print, and Vera's wide humanist sans.
constexpr std::array standIns{
    StandIn{u"Comic Sans MS", FontWeight::Bold, ":/fonts/ComicNeue-Bold.otf"},
    StandIn{u"Trebuchet MS", FontWeight::Bold, ":/fonts/Cabin-Bold.otf"},
    StandIn{u"Segoe Print", FontWeight::Bold, ":/fonts/Purisa-Bold.ttf"},
    StandIn{u"Segoe Print", FontWeight::Regular, ":/fonts/Purisa.ttf"},
    StandIn{u"Verdana", FontWeight::Bold, ":/fonts/DejaVuSans-Bold.ttf"},
};

// Registers a stand-in once: start-up pays nothing for faces the desktop has.
QString registeredFamily(const char *resource)
{
    static QHash<const char *, QString> families;
    if (const auto found = families.constFind(resource); found != families.constEnd())
        return *found;
    const QResource file(QString::fromLatin1(resource));
    // Fonts are stored uncompressed, so they are read in place from the executable.
    const QByteArray data =
        file.compressionAlgorithm() == QResource::NoCompression
            ? QByteArray::fromRawData(reinterpret_cast<const char *>(file.data()),
                                      qsizetype(file.size()))
            : file.uncompressedData();
    const int id = QFontDatabase::addApplicationFontFromData(data);
    const QStringList registered = QFontDatabase::applicationFontFamilies(id);
    const QString family = registered.isEmpty() ? QString() : registered.front();
    families.insert(resource, family);
    return family;
}

// Whether the desktop lacks a named face, from one look at the font database taken before any
// stand-in is added: each addition makes Qt rebuild the database at its next question, so the
// stand-ins of all missing faces are added together and the database is rebuilt once.
bool desktopLacks(const QString &face)
{
    static const QSet<QString> lacking = [] {
        const QStringList installed = QFontDatabase::families();
        QSet<QString> missing;
        for (const StandIn &standIn : standIns)
            if (!installed.contains(QStringView(standIn.face), Qt::CaseInsensitive))
                missing.insert(QStringView(standIn.face).toString());
        for (const StandIn &standIn : standIns)
            if (missing.contains(QStringView(standIn.face).toString()))
                registeredFamily(standIn.resource);
        return missing;
    }();
    return lacking.contains(face);
}

} // namespace

QString standInFamily(std::u16string_view face, FontWeight weight)
{
    const StandIn *closest = nullptr;
    for (const StandIn &standIn : standIns) {
        if (standIn.face != face)
            continue;
        if (standIn.weight == weight || !closest)
            closest = &standIn;
    }
    return closest ? registeredFamily(closest->resource) : QString();
}

QFont fontFor(const FontSetting &setting)
{
    QFont font = QApplication::font();
    if (!setting.isSet())
        return font;
    const QString face = QStringView(setting.face).toString();
    const QString standIn =
        desktopLacks(face) ? standInFamily(setting.face, setting.weight) : QString();
    font.setFamilies({standIn.isEmpty() ? face : standIn});
    font.setPointSizeF(setting.pointSize);
    font.setWeight(QFont::Weight(int(setting.weight)));
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}
