#pragma once

// A small swatch that paints a gradient over a chequered background, stretched to the
// swatch the way a style sheet stretches it over a widget.

#include <QGradient>
#include <QPixmap>
#include <QWidget>

class GradientPreview : public QWidget
{
    Q_OBJECT
public:
    explicit GradientPreview(QWidget* parent = nullptr);

    QGradient gradient() const { return m_gradient; }
    void setGradient(const QGradient& gradient);

    QSize sizeHint() const override { return QSize(160, 60); }

    // The gradient painted into a pixmap of the size.
    static QPixmap render(const QGradient& gradient, const QSize& size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QGradient m_gradient;
};
