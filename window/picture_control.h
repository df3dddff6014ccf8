#pragma once

#include <QPixmap>
#include <QWidget>

// A picture shown at its natural size in device-independent pixels; on a scaled display Qt
// scales it once, smoothly, when drawing.
class PictureControl : public QWidget
{
    Q_OBJECT
public:
    PictureControl(const QString &resource, QWidget *parent);

    const QPixmap &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};
