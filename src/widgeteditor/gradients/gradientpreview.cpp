/*
 * Paints a gradient over a chequerboard, either on the widget itself or into a pixmap for use as
 * an icon. Both ways share one paint function, so they look alike except for the frame, which is
 * drawn on the widget alone.
 */
#include "gradientpreview.h"

#include <QPainter>

namespace {

void paint(QPainter& painter, const QGradient& gradient, const QRect& rect)
{
    const int cell = 8;
    for (int y = rect.top(); y <= rect.bottom(); y += cell) {
        for (int x = rect.left(); x <= rect.right(); x += cell) {
            // Column plus row decides the shade: the cell at offset (8, 0) gives 1 and is grey,
            // the one at (8, 8) gives 2 and is white.
            const bool dark = ((x - rect.left()) / cell + (y - rect.top()) / cell) % 2;
            // Clipped, because the last cells can reach past the rectangle.
            painter.fillRect(QRect(x, y, cell, cell).intersected(rect),
                             dark ? QColor(200, 200, 200) : Qt::white);
        }
    }
    if (gradient.type() == QGradient::NoGradient)
        return;
    // Style sheets lay a gradient over the widget's own rectangle.
    QGradient stretched = gradient;
    stretched.setCoordinateMode(QGradient::ObjectBoundingMode);
    painter.fillRect(rect, QBrush(stretched));
}

}  // namespace

GradientPreview::GradientPreview(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(60, 30);
}

void GradientPreview::setGradient(const QGradient& gradient)
{
    m_gradient = gradient;
    update();
}

QPixmap GradientPreview::render(const QGradient& gradient, const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, gradient, pixmap.rect());
    return pixmap;
}

void GradientPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, m_gradient, rect());
    painter.setPen(palette().color(QPalette::Mid));
    // One pixel smaller, since a thin pen draws the right and bottom edges just outside the
    // rectangle.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
