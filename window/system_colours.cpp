// SPDX-License-Identifier: GPL-2.0-or-later
#include "system_colours.h"

#include <QApplication>
#include <QPalette>
#if defined(Q_OS_WIN)
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <memory>
#include <utility>
#endif
#include <algorithm>
#include <cmath>

namespace {

double linearChannel(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor &colour)
{
    return 0.2126 * linearChannel(colour.redF()) + 0.7152 * linearChannel(colour.greenF()) +
           0.0722 * linearChannel(colour.blueF());
}

#if defined(Q_OS_WIN)
// The colour the style paints the middle of a text box's panel and of a push button in, each
// with the palette Qt gives that kind of widget.
struct DrawnGrounds
{
    QColor box;
    QColor button;
};

DrawnGrounds drawnGrounds(const QStyle &style)
{
    // As large as the window's boxes and button, so that a style's corners and bevels keep
    // clear of the middle.
    QImage image(200, 48, QImage::Format_RGB32);
    const QPoint middle(image.width() / 2, image.height() / 2);
    QPainter painter(&image);
    DrawnGrounds grounds;

    QStyleOptionFrame box;
    box.rect = image.rect();
    box.palette = QApplication::palette("QLineEdit");
    box.state = QStyle::State_Enabled | QStyle::State_Sunken;
    box.lineWidth = style.pixelMetric(QStyle::PM_DefaultFrameWidth, &box);
    painter.fillRect(image.rect(), box.palette.color(QPalette::Window));
    style.drawPrimitive(QStyle::PE_PanelLineEdit, &box, &painter);
    grounds.box = image.pixelColor(middle);

    QStyleOptionButton button;
    button.rect = image.rect();
    button.palette = QApplication::palette("QPushButton");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    painter.fillRect(image.rect(), button.palette.color(QPalette::Window));
    style.drawControl(QStyle::CE_PushButtonBevel, &button, &painter);
    grounds.button = image.pixelColor(middle);
    return grounds;
}

bool readableWith(const QStyle &style)
{
    const DrawnGrounds grounds = drawnGrounds(style);
    const QColor boxText = QApplication::palette("QLineEdit").color(QPalette::Text);
    const QColor buttonText = QApplication::palette("QPushButton").color(QPalette::ButtonText);
    return contrastRatio(grounds.box, boxText) >= minimumReadableContrast &&
           contrastRatio(grounds.button, buttonText) >= minimumReadableContrast;
}

// The platform's style where its parts leave the palette's text readable, else the classic
// one. Setting a style sets the palette again, which brings the watcher back here: by then the
// style is the one wanted, and nothing more is set.
void chooseReadableStyle(const QString &platformStyle)
{
    QString wanted = QStringLiteral("windows");
    if (QApplication::style()->name() == platformStyle) {
        if (readableWith(*QApplication::style()))
            return;
    } else if (const std::unique_ptr<QStyle> candidate(QStyleFactory::create(platformStyle));
               candidate && readableWith(*candidate)) {
        wanted = platformStyle;
    }
    if (QApplication::style()->name() != wanted)
        QApplication::setStyle(wanted);
}

class PaletteWatcher : public QObject
{
public:
    PaletteWatcher(QString platformStyle, QObject *parent)
        : QObject(parent), m_platformStyle(std::move(platformStyle))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Chosen once the palette has been set: a style set while the application's palette
        // is being set makes Qt drop that palette for the style's own.
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
            QMetaObject::invokeMethod(
                this, [this] { chooseReadableStyle(m_platformStyle); }, Qt::QueuedConnection);
        return false;
    }

private:
    const QString m_platformStyle;
};
#endif

} // namespace

void useReadableStyle()
{
#if defined(Q_OS_WIN)
    // The style Qt chose for the platform, looked at again whenever the desktop's colours
    // change while the program runs.
    static const QString platformStyle = QApplication::style()->name();
    static bool watching = false;
    chooseReadableStyle(platformStyle);
    if (!watching) {
        watching = true;
        qApp->installEventFilter(new PaletteWatcher(platformStyle, qApp));
    }
#endif
}

QColor resolveColour(Colour colour, const QPalette &palette, const QPalette &menuPalette)
{
    if (!(colour & systemColourFlag))
        return QColor::fromRgb((colour & 0xFF), (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    switch (colour) {
    case SystemColour::menuText:
        return menuPalette.color(QPalette::Active, QPalette::Text);
    case SystemColour::highlightText:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case SystemColour::buttonText:
        return palette.color(QPalette::Active, QPalette::ButtonText);
    default:
        return palette.color(QPalette::Active, QPalette::WindowText);
    }
}

QColor desktopColour(Colour colour)
{
    return resolveColour(colour, QApplication::palette(), QApplication::palette("QMenu"));
}

double contrastRatio(const QColor &first, const QColor &second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

LabelColours readableLabelColours(const QColor &background, const QColor &text)
{
    if (contrastRatio(background, text) >= minimumReadableContrast)
        return {background, text};
    return {Qt::black, Qt::white};
}
