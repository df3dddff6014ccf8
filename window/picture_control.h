// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QLabel>
#include <QPixmap>

// A picture shown at its natural size in device-independent pixels. On a scaled display Qt
// scales it once, smoothly, as it draws.
class PictureControl : public QLabel
{
    Q_OBJECT
public:
    PictureControl(const QString &resource, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};
