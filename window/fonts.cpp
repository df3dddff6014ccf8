#include "fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QResource>
#include <array>

namespace {

struct StandIn
{
    std::string_view face;
    FontWeight weight;
    const char *resource;
};

// Free faces of the same character as the named ones; see resources/fonts/README.md.
constexpr std::array standIns{
    StandIn{"Comic Sans MS", FontWeight::Bold, ":/fonts/ComicNeue-Bold.otf"},
    StandIn{"Trebuchet MS", FontWeight::Bold, ":/fonts/Cabin-Bold.otf"},
    StandIn{"Segoe Print", FontWeight::Bold, ":/fonts/Purisa-Bold.ttf"},
    StandIn{"Segoe Print", FontWeight::Regular, ":/fonts/Purisa.ttf"},
    StandIn{"Verdana", FontWeight::Bold, ":/fonts/DejaVuSans-Bold.ttf"},
};

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Registers a stand-in on first use only: start-up pays nothing for faces the desktop has.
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

} // namespace

QString standInFamily(std::string_view face, FontWeight weight)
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
    const QString face = toQString(setting.face);
    const QString standIn =
        QFontDatabase::hasFamily(face) ? QString() : standInFamily(setting.face, setting.weight);
    font.setFamilies({standIn.isEmpty() ? face : standIn});
    font.setPointSizeF(setting.pointSize);
    font.setWeight(QFont::Weight(int(setting.weight)));
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}
