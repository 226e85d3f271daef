/*
 * Animates the transform of a graphics widget so that it slides in from a side or opens out from
 * its centre. QPropertyAnimation objects drive this object's own properties, and each setter
 * stores its value and rebuilds the widget's transform. A slide needs one animation; the opening
 * runs two in sequence, width first and then height, linked by the finished signal. Scale and
 * shift each replace the whole transform, so they don't add up when both kinds run.
 */
#include "widgettransformator.h"

#include <QEasingCurve>
#include <QGraphicsWidget>
#include <QPropertyAnimation>
#include <QTransform>

PELMARK_BEGIN_NAMESPACE

namespace {
// Fixed scene distance from which the side animations start.
const double kShowDistance = 1000.0;
}  // namespace

// The property names must match the Q_PROPERTY declarations, since the animations find the setters
// by name. Being children of this object, the animations are deleted with it.
WidgetTransformator::WidgetTransformator(QGraphicsWidget* widget, QObject* parent)
    : QObject(parent)
    , m_widget(widget)
    , m_widthAnimation(new QPropertyAnimation(this, "widthScale", this))
    , m_heightAnimation(new QPropertyAnimation(this, "heightScale", this))
{
    // This link makes the second half of the opening: without it the widget would stay a strip of
    // 5 % height.
    connect(m_widthAnimation, &QPropertyAnimation::finished, this,
            &WidgetTransformator::startHeightAnimation);
}

void WidgetTransformator::setWidthScale(double value)
{
    m_widthScale = value;
    applyScale();
}

void WidgetTransformator::setHeightScale(double value)
{
    m_heightScale = value;
    applyScale();
}

void WidgetTransformator::setPositionX(double value)
{
    m_positionX = value;
    applyPosition();
}

void WidgetTransformator::setPositionY(double value)
{
    m_positionY = value;
    applyPosition();
}

void WidgetTransformator::applyScale()
{
    // Once the item is gone, a running animation still stores its values but draws nothing.
    if (!m_widget)
        return;
    // A scaling about the centre of the item as it was when the animation started.
    m_widget->setTransform(QTransform(m_widthScale, 0, 0, m_heightScale, m_width * 0.5 * (1 - m_widthScale),
                                      m_height * 0.5 * (1 - m_heightScale)));
}

void WidgetTransformator::applyPosition()
{
    if (!m_widget)
        return;
    m_widget->setTransform(QTransform::fromTranslate(m_positionX, m_positionY));
}

void WidgetTransformator::startAnimation(int animationId)
{
    switch (animationId) {
    case 1:
        startShowFromLeftAnimation();
        break;
    case 2:
        startShowFromRightAnimation();
        break;
    case 3:
        startShowFromTopAnimation();
        break;
    case 4:
        startShowFromBottomAnimation();
        break;
    case 5:
        startShowFromPointAnimation();
        break;
    default:
        break;
    }
}

// The first entry's id of -1 falls into the default branch of startAnimation, so choosing it plays
// nothing.
QList<AnimationDescription> WidgetTransformator::animations(int animationGroup)
{
    QList<AnimationDescription> list;
    list << AnimationDescription(-1, -1, tr("No selected"));
    if (animationGroup == 2 || animationGroup == -1) {
        list << AnimationDescription(2, 5, tr("From center point"))
             << AnimationDescription(2, 1, tr("From left")) << AnimationDescription(2, 2, tr("From right"))
             << AnimationDescription(2, 3, tr("From top")) << AnimationDescription(2, 4, tr("From bottom"));
    }
    return list;
}

void WidgetTransformator::startSideAnimation(QPropertyAnimation*& animation, const char* property,
                                             double from)
{
    // Created on first use and kept through the reference in the caller's member. The property
    // counts only at creation, so each member must go with one property: left and right share
    // positionX, top and bottom positionY.
    if (!animation)
        animation = new QPropertyAnimation(this, property, this);
    animation->setDuration(500);
    animation->setStartValue(from);
    animation->setEndValue(0.0);
    // Starting a running animation leaves its timing alone; the new start value applies
    // to the rest of the run.
    animation->start();
    // OutBack runs past the end value before settling: a slide from -1000 goes beyond 0 and comes
    // back to it.
    animation->setEasingCurve(QEasingCurve::OutBack);
}

void WidgetTransformator::startShowFromLeftAnimation()
{
    startSideAnimation(m_horizontalAnimation, "positionX", -kShowDistance);
}

void WidgetTransformator::startShowFromRightAnimation()
{
    startSideAnimation(m_horizontalAnimation, "positionX", kShowDistance);
}

void WidgetTransformator::startShowFromTopAnimation()
{
    startSideAnimation(m_verticalAnimation, "positionY", -kShowDistance);
}

void WidgetTransformator::startShowFromBottomAnimation()
{
    startSideAnimation(m_verticalAnimation, "positionY", kShowDistance);
}

void WidgetTransformator::startShowFromPointAnimation()
{
    // A new call during either half is ignored; it would otherwise reset the height scale and the
    // measured size in the middle of the opening.
    if (m_widthAnimation->state() == QAbstractAnimation::Running
        || m_heightAnimation->state() == QAbstractAnimation::Running)
        return;
    // Measured once per run, as applyScale needs a fixed centre: at width 200 and scale 0.5 the
    // shift is 50, so the item covers 50 to 150 around 100.
    if (!m_widget.isNull()) {
        m_width = m_widget->size().width();
        m_height = m_widget->size().height();
    } else {
        m_width = 0;
        m_height = 0;
    }
    // The strip starts at 5 % of the height; the width animation applies the transform.
    m_heightScale = 0.05;
    startWidthAnimation();
}

void WidgetTransformator::startWidthAnimation()
{
    m_widthAnimation->setDuration(200);
    m_widthAnimation->setStartValue(0.01);
    m_widthAnimation->setEndValue(1.0);
    m_widthAnimation->start();
}

void WidgetTransformator::startHeightAnimation()
{
    m_heightAnimation->setDuration(400);
    // Continues from the strip height set in startShowFromPointAnimation, so the picture doesn't
    // jump between the two halves.
    m_heightAnimation->setStartValue(m_heightScale);
    m_heightAnimation->setEndValue(1.0);
    m_heightAnimation->start();
    m_heightAnimation->setEasingCurve(QEasingCurve::OutBack);
}

PELMARK_END_NAMESPACE
