// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

// Qt drawing a text alone, from the top left of a rectangle of this size at the display's
// scale, in a font and in ink on a background: the picture a label showing that text must give.
QImage drawnAlone(const QString &text, const QSize &size, const QFont &font,
                  const QColor &background, const QColor &ink, qreal scale,
                  int flags = Qt::AlignLeft | Qt::AlignTop);
