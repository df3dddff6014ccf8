// SPDX-License-Identifier: GPL-2.0-or-later
#include "result_label.h"

#include <QImage>
#include <QPainter>

void ResultLabel::setCaption(const QString &caption, const QStringList &shorterForms)
{
    m_captionOfShorterForms = caption;
    m_shorterForms = shorterForms;
    LabelControl::setCaption(caption);
}

// Whether the line, drawn as the label draws it at the display's resolution, leaves no ink
// past the label's right edge. Drawn rather than measured: glyphs land on whole device pixels,
// so a glyph whose outline reaches a fraction past the edge may still show whole.
bool ResultLabel::inkFits(const QString &line) const
{
    const qreal scale = devicePixelRatioF();
    const QRect area = contentsRect();
    // Room past the edge for what would be cut off there. Drawn in the window's own pixel format,
    // the trials share the glyphs Qt has already rendered for it instead of caching their own.
    const QSize canvasSize(area.width() + 4 * fontMetrics().height(), area.height());
    QImage canvas((QSizeF(canvasSize) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(scale);
    canvas.fill(0);
    QPainter painter(&canvas);
    painter.setLayoutDirection(layoutDirection());
    painter.setFont(font());
    painter.setPen(Qt::black);
    painter.drawText(QRect(QPoint(0, 0), canvasSize), int(alignment()), line);
    painter.end();
    const int firstOutside = qCeil(area.width() * scale);
    for (int y = 0; y < canvas.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(canvas.constScanLine(y));
        for (int x = firstOutside; x < canvas.width(); ++x)
            if (row[x])
                return false;
    }
    return true;
}

QString ResultLabel::drawnText() const
{
    const QString caption = text();
    if (caption == m_captionOfShorterForms && !m_shorterForms.isEmpty() && !inkFits(caption)) {
        for (const QString &form : m_shorterForms)
            if (inkFits(form))
                return form;
        return m_shorterForms.constLast();
    }
    return LabelControl::drawnText();
}
