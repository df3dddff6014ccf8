// SPDX-License-Identifier: GPL-2.0-or-later
#include "fonts.h"

#include "to_qstring.h"

#include <QApplication>
#include <QFontDatabase>
#include <QResource>
#include <array>

#if defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace {

struct StandIn
{
    std::u16string_view face;
    FontWeight weight;
    // The stand-in as the desktop names it, and the file name of its built-in copy.
    std::u16string_view family;
    std::u16string_view style;
    std::u16string_view fileName;
};

// Free faces of the same character as the named ones, declared with their Debian packages in
// window/stand_in_faces.tsv.
constexpr std::array standIns{
#define LOVE_STAND_IN(face, weight, family, style, file)                                           \
    StandIn{u"" face, FontWeight(weight), u"" family, u"" style, u"" file},
#include "stand_in_faces.inc"
#undef LOVE_STAND_IN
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

// The family each stand-in's face is drawn in: the named face where the desktop has it, else
// the desktop's stand-in where it has that family and style, else the copy built into the
// program (a Qt resource, absent from a build without copies), else the family by name, for
// which fontconfig picks the nearest face. Decided from one look at the font database, taken
// before any copy is added: each addition makes Qt rebuild the database at its next question,
// so the copies still needed are added together and the database is rebuilt once.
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
                     QFontDatabase::styles(family).contains(toQString(standIn.style)))
                chosen[i] = family;
        }
        for (std::size_t i = 0; i < standIns.size(); ++i) {
            if (!chosen[i].isEmpty())
                continue;
            // Read in place: the resource is stored uncompressed, so no copy is made.
            const QResource copy(QLatin1StringView(":/stand-in-faces/") +
                                 toQString(standIns[i].fileName));
            const QStringList added =
                copy.isValid()
                    ? QFontDatabase::applicationFontFamilies(
                          QFontDatabase::addApplicationFontFromData(copy.uncompressedData()))
                    : QStringList();
            chosen[i] = added.isEmpty() ? toQString(standIns[i].family) : added.front();
        }
        return chosen;
    }();
    return families;
}

#if defined(Q_OS_WIN)
// The face GDI selects for the message font, or nothing where Windows does not say.
QString messageFontFace()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return {};
    const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    if (!font)
        return {};
    QString face;
    if (const HDC dc = CreateCompatibleDC(nullptr)) {
        const HGDIOBJ previous = SelectObject(dc, font);
        wchar_t name[LF_FACESIZE] = {};
        if (GetTextFaceW(dc, LF_FACESIZE, name) > 0)
            face = QString::fromWCharArray(name);
        SelectObject(dc, previous);
        DeleteDC(dc);
    }
    DeleteObject(font);
    return face;
}
#endif

} // namespace

void useDesktopMessageFace()
{
#if defined(Q_OS_WIN)
    const QString face = messageFontFace();
    if (face.isEmpty())
        return;
    QFont font = QApplication::font();
    font.setFamilies({face});
    // Windows lays a line out without the face's kerning, in its text boxes as in what it
    // measures, and so do the names here.
    font.setKerning(false);
    QApplication::setFont(font);
#endif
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
