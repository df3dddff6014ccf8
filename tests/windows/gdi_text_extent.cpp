// SPDX-License-Identifier: GPL-2.0-or-later
// What Windows itself makes of the desktop's message font, with no Qt involved: the face GDI
// maps it to (substitute names such as "MS Shell Dlg" resolved by GDI's own mapping) and the
// width of each text drawn in it, as a plain Win32 program measures it.
//
//     gdi_text_extent.exe REPORT [--face FACE] TEXT...
//
// REPORT gets, in UTF-8, one tab-separated record a line:
//     message-font FACE HEIGHT      the face and height the desktop names (lfMessageFont)
//     resolved FACE                 the face GDI selects for it (GetTextFace)
//     width PIXELS TEXT             GetTextExtentPoint32 of each TEXT in that font
// --face asks for FACE in place of the message font's face, at its height and weight.
// Written to a file: Wine hands a Windows program's standard output to a pipe empty.
#include <cstdio>
#include <string>
#include <windows.h>

namespace {

std::string utf8(const wchar_t *text, int length)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, result.data(), size, nullptr, nullptr);
    return result;
}

std::string utf8(const wchar_t *text)
{
    return utf8(text, int(wcslen(text)));
}

int fail(const char *what)
{
    std::fprintf(stderr, "gdi_text_extent: %s failed (error %lu)\n", what, GetLastError());
    return 1;
}

} // namespace

int wmain(int argc, wchar_t *argv[])
{
    if (argc < 2) {
        std::fputs("usage: gdi_text_extent REPORT [--face FACE] TEXT...\n", stderr);
        return 2;
    }
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return fail("SystemParametersInfo(SPI_GETNONCLIENTMETRICS)");
    LOGFONTW asked = metrics.lfMessageFont;
    int first = 2;
    if (argc > 3 && wcscmp(argv[2], L"--face") == 0) {
        if (wcslen(argv[3]) >= LF_FACESIZE) {
            std::fputs("gdi_text_extent: the face's name is too long\n", stderr);
            return 2;
        }
        wcscpy(asked.lfFaceName, argv[3]);
        first = 4;
    }
    const HFONT font = CreateFontIndirectW(&asked);
    if (!font)
        return fail("CreateFontIndirect");
    // A memory device context of the screen's: the screen's resolution, as a window's has.
    const HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return fail("CreateCompatibleDC");
    SelectObject(dc, font);
    wchar_t face[LF_FACESIZE] = {};
    if (!GetTextFaceW(dc, LF_FACESIZE, face))
        return fail("GetTextFace");

    FILE *report = _wfopen(argv[1], L"wb");
    if (!report)
        return fail("opening the report");
    std::fprintf(report, "message-font\t%s\t%ld\n", utf8(metrics.lfMessageFont.lfFaceName).c_str(),
                 metrics.lfMessageFont.lfHeight);
    std::fprintf(report, "resolved\t%s\n", utf8(face).c_str());
    for (int i = first; i < argc; ++i) {
        SIZE extent{};
        const int length = int(wcslen(argv[i]));
        if (!GetTextExtentPoint32W(dc, argv[i], length, &extent))
            return fail("GetTextExtentPoint32");
        std::fprintf(report, "width\t%ld\t%s\n", extent.cx, utf8(argv[i], length).c_str());
    }
    DeleteDC(dc);
    DeleteObject(font);
    return std::fclose(report) == 0 ? 0 : fail("writing the report");
}
