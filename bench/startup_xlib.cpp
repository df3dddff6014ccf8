// SPDX-License-Identifier: GPL-2.0-or-later
// The floor for start-up: the same window's content drawn with Xlib, Xft and libjpeg alone, no
// toolkit. A black 565x633 window with the two pictures, the captions in the system sans face at
// the labels' sizes, two white boxes and a grey button, all drawn at the first Expose.
#include <X11/Xatom.h>
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <unistd.h>
#include <vector>

namespace {

struct DecodedPicture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels; // 32-bit BGRX, as a 24-bit TrueColor visual takes them
};

DecodedPicture readJpeg(const char *path)
{
    DecodedPicture picture;
    FILE *file = std::fopen(path, "rb");
    if (!file)
        return picture;
    jpeg_decompress_struct decoder{};
    jpeg_error_mgr errors{};
    decoder.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decoder);
    jpeg_stdio_src(&decoder, file);
    jpeg_read_header(&decoder, TRUE);
    decoder.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&decoder);
    picture.width = int(decoder.output_width);
    picture.height = int(decoder.output_height);
    picture.pixels.resize(std::size_t(picture.width) * picture.height * 4);
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW row =
            picture.pixels.data() + std::size_t(decoder.output_scanline) * picture.width * 4;
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    std::fclose(file);
    return picture;
}

struct Caption
{
    const char *text;
    int x, y;
    double points;
    bool bold;
};

} // namespace

int main()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    const int screen = DefaultScreen(display);
    Visual *visual = DefaultVisual(display, screen);
    const Colormap colormap = DefaultColormap(display, screen);
    const Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 565, 633, 0,
                            BlackPixel(display, screen), BlackPixel(display, screen));
    XStoreName(display, window, "Love calculator");
    const long pid = getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char *>(&pid), 1);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);
    XSelectInput(display, window, ExposureMask);

    const DecodedPicture banner = readJpeg(LOVE_PICTURES_DIR "/banner.jpg");
    const DecodedPicture heart = readJpeg(LOVE_PICTURES_DIR "/heart.jpg");
    const Caption captions[] = {
        {"Your name", 72, 112, 9.75, true},
        {"Lover's name", 72, 176, 9.75, true},
        {"Your love measure is", 8, 352, 14.25, true},
        {"Made by Olwentharis", 416, 592, 8.25, false},
    };
    XftFont *fonts[4] = {};
    for (int i = 0; i < 4; ++i)
        fonts[i] = XftFontOpen(display, screen, XFT_FAMILY, XftTypeString, "sans", XFT_SIZE,
                               XftTypeDouble, captions[i].points, XFT_WEIGHT, XftTypeInteger,
                               captions[i].bold ? XFT_WEIGHT_BOLD : XFT_WEIGHT_MEDIUM, nullptr);
    XftFont *buttonFont = XftFontOpen(display, screen, XFT_FAMILY, XftTypeString, "sans", XFT_SIZE,
                                      XftTypeDouble, 9.0, nullptr);
    XftDraw *draw = XftDrawCreate(display, window, visual, colormap);
    XftColor white, black;
    XftColorAllocName(display, visual, colormap, "white", &white);
    XftColorAllocName(display, visual, colormap, "black", &black);
    const GC gc = XCreateGC(display, window, 0, nullptr);

    XMapWindow(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage && Atom(event.xclient.data.l[0]) == deleteWindow)
            break;
        if (event.type != Expose || event.xexpose.count != 0)
            continue;
        for (const DecodedPicture *picture : {&banner, &heart}) {
            if (picture->pixels.empty())
                continue;
            XImage *image = XCreateImage(
                display, visual, 24, ZPixmap, 0,
                const_cast<char *>(reinterpret_cast<const char *>(picture->pixels.data())),
                unsigned(picture->width), unsigned(picture->height), 32, 0);
            const bool isBanner = picture == &banner;
            XPutImage(display, window, gc, image, 0, 0, isBanner ? 56 : 312, isBanner ? 8 : 448,
                      unsigned(picture->width), unsigned(picture->height));
            image->data = nullptr; // the pixels stay the picture's
            XDestroyImage(image);
        }
        XSetForeground(display, gc, WhitePixel(display, screen));
        XFillRectangle(display, window, gc, 72, 136, 401, 33);
        XFillRectangle(display, window, gc, 72, 200, 401, 33);
        XSetForeground(display, gc, 0xe0e0e0);
        XFillRectangle(display, window, gc, 152, 256, 201, 49);
        for (int i = 0; i < 4; ++i) {
            const Caption &caption = captions[i];
            XftDrawStringUtf8(draw, &white, fonts[i], caption.x, caption.y + fonts[i]->ascent,
                              reinterpret_cast<const FcChar8 *>(caption.text),
                              int(std::strlen(caption.text)));
        }
        XftDrawStringUtf8(draw, &black, buttonFont, 222, 285,
                          reinterpret_cast<const FcChar8 *>("Calculate"), 9);
        XFlush(display);
    }
    XCloseDisplay(display);
    return 0;
}
