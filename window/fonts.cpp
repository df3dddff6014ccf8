#include "fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <array>
#include <optional>

#ifdef LOVE_BUILT_IN_FONTS
#include "built_in_fonts.h"
#endif
#ifdef LOVE_FONTCONFIG
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#endif

namespace {

struct StandIn
{
    std::u16string_view face;
    FontWeight weight;
    // The stand-in as the desktop names it, and the file of its built-in copy.
    std::u16string_view family;
    std::u16string_view style;
    std::string_view fileName;
};

// Free faces of the same character as the named ones, from Debian's font packages (listed with
// their licences in window/CMakeLists.txt): a remake of Comic Sans, a humanist sans, a rounded
// handwriting print, and Vera's wide humanist sans.
constexpr std::array standIns{
    StandIn{u"Comic Sans MS", FontWeight::Bold, u"Comic Neue", u"Bold", "ComicNeue-Bold.otf"},
    StandIn{u"Trebuchet MS", FontWeight::Bold, u"Cabin", u"Bold", "Cabin-Bold.otf"},
    StandIn{u"Segoe Print", FontWeight::Bold, u"Purisa", u"Bold", "Purisa-Bold.ttf"},
    StandIn{u"Segoe Print", FontWeight::Regular, u"Purisa", u"Regular", "Purisa.ttf"},
    StandIn{u"Verdana", FontWeight::Bold, u"DejaVu Sans", u"Bold", "DejaVuSans-Bold.ttf"},
};

const StandIn *standInFor(std::u16string_view face, FontWeight weight)
{
    const StandIn *closest = nullptr;
    for (const StandIn &standIn : standIns) {
        if (standIn.face != face)
            continue;
        if (standIn.weight == weight || !closest)
            closest = &standIn;
    }
    return closest;
}

QString toQString(std::u16string_view text)
{
    return QStringView(text).toString();
}

#ifdef LOVE_BUILT_IN_FONTS
const BuiltInFont *builtInFont(const StandIn &standIn)
{
    for (const BuiltInFont &font : builtInFonts())
        if (font.fileName == standIn.fileName)
            return &font;
    return nullptr;
}

// Read in place from the executable.
QByteArray builtInCopy(const StandIn &standIn)
{
    const BuiltInFont *font = builtInFont(standIn);
    return font ? QByteArray::fromRawData(reinterpret_cast<const char *>(font->begin),
                                          qsizetype(font->end - font->begin))
                : QByteArray();
}

// The revision of a built-in copy, which names its version.
std::optional<quint32> builtInRevision(const StandIn &standIn)
{
    const BuiltInFont *font = builtInFont(standIn);
    return font ? std::optional<quint32>(font->revision) : std::nullopt;
}
#endif

// Whether the desktop's copy of a stand-in is the same font as the one built into the program:
// same family, style and version, so the window looks the same either way. Read from the faces
// fontconfig has already loaded for Qt's font database, each with its version, so no face is
// opened to learn it. A face listed under several names is taken by its first family and style,
// the ones Qt shows it by.
bool desktopCopyIsTheSame(const StandIn &standIn)
{
#if defined(LOVE_BUILT_IN_FONTS) && defined(LOVE_FONTCONFIG)
    // Found among the libraries Qt has loaded rather than linked: a library of the program's own
    // would be searched for every symbol the loader binds at start. Without fontconfig loaded,
    // Qt does not read its fonts from it, and the built-in copy is used.
    static const auto getFonts =
        reinterpret_cast<decltype(&FcConfigGetFonts)>(dlsym(RTLD_DEFAULT, "FcConfigGetFonts"));
    static const auto getInteger = reinterpret_cast<decltype(&FcPatternGetInteger)>(
        dlsym(RTLD_DEFAULT, "FcPatternGetInteger"));
    static const auto getString =
        reinterpret_cast<decltype(&FcPatternGetString)>(dlsym(RTLD_DEFAULT, "FcPatternGetString"));
    const std::optional<quint32> revision = builtInRevision(standIn);
    const FcFontSet *faces =
        getFonts && getInteger && getString ? getFonts(nullptr, FcSetSystem) : nullptr;
    if (!revision || !faces)
        return false;
    const QByteArray family = QStringView(standIn.family).toUtf8();
    const QByteArray style = QStringView(standIn.style).toUtf8();
    const auto firstIs = [](FcPattern *face, const char *property, const QByteArray &value) {
        FcChar8 *first = nullptr;
        return getString(face, property, 0, &first) == FcResultMatch &&
               value == reinterpret_cast<const char *>(first);
    };
    for (int i = 0; i < faces->nfont; ++i) {
        FcPattern *face = faces->fonts[i];
        int version = 0;
        if (getInteger(face, FC_FONTVERSION, 0, &version) == FcResultMatch &&
            quint32(version) == *revision && firstIs(face, FC_FAMILY, family) &&
            firstIs(face, FC_STYLE, style))
            return true;
    }
    return false;
#else
    // Without a copy of its own there is nothing to compare with, and without fontconfig the
    // family and style are all there is to go by.
    Q_UNUSED(standIn);
    return true;
#endif
}

// The family each stand-in's face is drawn in: the named face where the desktop has it, else the
// desktop's copy of the stand-in where it is the same font, else the built-in copy. Decided from
// one look at the font database, taken before any copy is added: each addition makes Qt rebuild
// the database at its next question, so the copies still needed are added together and the
// database is rebuilt once.
const std::array<QString, standIns.size()> &familiesDrawnIn()
{
    static const std::array<QString, standIns.size()> families = [] {
        std::array<QString, standIns.size()> chosen;
        const QStringList installed = QFontDatabase::families();
        for (std::size_t i = 0; i < standIns.size(); ++i) {
            const StandIn &standIn = standIns[i];
            const QString face = toQString(standIn.face);
            const QString family = toQString(standIn.family);
            if (installed.contains(face, Qt::CaseInsensitive))
                chosen[i] = face;
            else if (installed.contains(family, Qt::CaseInsensitive) &&
                     QFontDatabase::styles(family).contains(toQString(standIn.style)) &&
                     desktopCopyIsTheSame(standIn))
                chosen[i] = family;
        }
        for (std::size_t i = 0; i < standIns.size(); ++i) {
            if (!chosen[i].isEmpty())
                continue;
#ifdef LOVE_BUILT_IN_FONTS
            const QStringList added = QFontDatabase::applicationFontFamilies(
                QFontDatabase::addApplicationFontFromData(builtInCopy(standIns[i])));
            if (!added.isEmpty()) {
                chosen[i] = added.front();
                continue;
            }
#endif
            // Missing everywhere: asked for by name all the same, fontconfig picks the nearest.
            chosen[i] = toQString(standIns[i].family);
        }
        return chosen;
    }();
    return families;
}

} // namespace

QString standInFamily(std::u16string_view face, FontWeight weight)
{
    const StandIn *standIn = standInFor(face, weight);
    return standIn ? toQString(standIn->family) : QString();
}

QFont fontFor(const FontSetting &setting)
{
    QFont font = QApplication::font();
    if (!setting.isSet())
        return font;
    const StandIn *standIn = standInFor(setting.face, setting.weight);
    font.setFamilies({standIn ? familiesDrawnIn()[std::size_t(standIn - standIns.data())]
                              : toQString(setting.face)});
    font.setPointSizeF(setting.pointSize);
    font.setWeight(QFont::Weight(int(setting.weight)));
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}
