#pragma once

// Show animations of one widget on a form's graphics scene. Only the transform of the
// widget's scene item changes: the widget keeps its grid place and geometry, and every
// animation ends with the identity transform.

#include "pelmarknamespace.h"

#include <QGraphicsWidget>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QPropertyAnimation;

PELMARK_BEGIN_NAMESPACE

// One entry of the list of selectable animations.
class AnimationDescription
{
public:
    AnimationDescription(int animationGroup, int animationId, const QString& title)
        : m_animationGroup(animationGroup)
        , m_animationId(animationId)
        , m_title(title)
    { }

    int animationGroup() const { return m_animationGroup; }
    void setAnimationGroup(int group) { m_animationGroup = group; }
    int animationId() const { return m_animationId; }
    void setAnimationId(int id) { m_animationId = id; }
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

private:
    int m_animationGroup;
    int m_animationId;
    QString m_title;
};

class WidgetTransformator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double widthScale READ widthScale WRITE setWidthScale)
    Q_PROPERTY(double heightScale READ heightScale WRITE setHeightScale)
    Q_PROPERTY(double positionX READ positionX WRITE setPositionX)
    Q_PROPERTY(double positionY READ positionY WRITE setPositionY)

public:
    WidgetTransformator(QGraphicsWidget* widget, QObject* parent = nullptr);

    QGraphicsWidget* widget() const { return m_widget; }

    double widthScale() const { return m_widthScale; }
    void setWidthScale(double value);
    double heightScale() const { return m_heightScale; }
    void setHeightScale(double value);
    double positionX() const { return m_positionX; }
    void setPositionX(double value);
    double positionY() const { return m_positionY; }
    void setPositionY(double value);

    // 1 from left, 2 from right, 3 from top, 4 from bottom, 5 from the centre point; any
    // other id does nothing.
    void startAnimation(int animationId);

    // The empty choice, then for the show group (2, or -1 for all) the show animations.
    static QList<AnimationDescription> animations(int animationGroup);

private slots:
    void startWidthAnimation();
    void startHeightAnimation();

public slots:
    void startShowFromLeftAnimation();
    void startShowFromRightAnimation();
    void startShowFromTopAnimation();
    void startShowFromBottomAnimation();
    void startShowFromPointAnimation();

private:
    void applyScale();
    void applyPosition();
    void startSideAnimation(QPropertyAnimation*& animation, const char* property, double from);

    // Guarded: the scene may delete the item while an animation of it still runs.
    QPointer<QGraphicsWidget> m_widget;
    double m_widthScale = 1.0;
    double m_heightScale = 1.0;
    double m_positionX = 0;
    double m_positionY = 0;
    double m_width = 0;
    double m_height = 0;
    QPropertyAnimation* m_widthAnimation;
    QPropertyAnimation* m_heightAnimation;
    QPropertyAnimation* m_horizontalAnimation = nullptr;
    QPropertyAnimation* m_verticalAnimation = nullptr;
};

PELMARK_END_NAMESPACE
