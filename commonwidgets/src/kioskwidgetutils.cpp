/*
 * Gathers the helpers that the kiosk widgets share: class names without their namespace, the press
 * animation, the common form and layout setup, image loading and scaling, and resource
 * registration. The functions keep no state of their own apart from the one-time registration;
 * images are held in Qt's global pixmap cache, and a press animation is handed back to the caller,
 * who passes it in again at the next press.
 */
#include "kioskwidgetutils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEasingCurve>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <QPixmapCache>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>

// The resource registration function lives in the global namespace in both builds.
static void registerKioskWidgetResources()
{
    Q_INIT_RESOURCE(kioskwidgets);
}

PELMARK_BEGIN_NAMESPACE

namespace {

// The class name after its last "::", in place.
const char* bareClassName(const char* name)
{
    // The result points into the given name, so it lives only as long as that name. "A::B::Key"
    // yields "Key"; a name without "::" comes back whole.
    const char* bare = name;
    for (const char* c = name; *c; ++c)
        if (c[0] == ':' && c[1] == ':')
            bare = c + 2;
    return bare;
}

}  // namespace

// A class without Q_OBJECT has no meta-object of its own and reports the name of its nearest base
// that has one.
QString kioskClassName(const QMetaObject* metaObject)
{
    return metaObject ? QString::fromLatin1(bareClassName(metaObject->className())) : QString();
}

QString kioskClassName(const QObject* object)
{
    return object ? kioskClassName(object->metaObject()) : QString();
}

// Walks up the base classes, so an object also matches the name of any base. className must be
// given without a namespace, since only bare names are compared.
bool isKioskClass(const QObject* object, const char* className)
{
    if (!object || !className)
        return false;
    // Compares the bare class names in place: the style lookups ask this many times per
    // widget, so it must not build strings.
    for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass()) {
        if (std::strcmp(bareClassName(meta->className()), className) == 0)
            return true;
    }
    return false;
}

// Shrinks by a tenth around the centre, in whole pixels: 100 x 50 at (20, 30) becomes 90 x 45 at
// (25, 32). A side under 10 pixels keeps its length.
QRect pressStartGeometry(const QRect& geometry)
{
    const int w = geometry.width();
    const int h = geometry.height();
    return QRect(geometry.x() + (w / 10) / 2, geometry.y() + (h / 10) / 2, w - w / 10, h - h / 10);
}

// The caller must keep the returned animation and pass it back. With null at each press, a press
// during a running animation would take the half-shrunk geometry as its target, and the widget
// would end up smaller. The widget owns the animation.
QPropertyAnimation* playPressAnimation(QWidget* widget, QPropertyAnimation* animation)
{
    if (!widget)
        return animation;
    QRect target = widget->geometry();
    if (!animation) {
        animation = new QPropertyAnimation(widget, "geometry", widget);
        animation->setDuration(200);
        animation->setEasingCurve(QEasingCurve::InBack);
    } else if (animation->state() != QAbstractAnimation::Stopped) {
        // The widget is part-way through the last press: head for the same geometry.
        target = animation->endValue().toRect();
        animation->stop();
    }
    animation->setStartValue(pressStartGeometry(target));
    animation->setEndValue(target);
    animation->start();
    return animation;
}

void initKioskForm(QWidget* widget, const char* className, int width, int height)
{
    // A name that the owner has already set is kept.
    if (widget->objectName().isEmpty())
        widget->setObjectName(QString::fromLatin1(className));
    widget->resize(width, height);
    widget->setWindowTitle(QCoreApplication::translate(className, "Form"));
}

QVBoxLayout* addMainLayout(QWidget* widget)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* mainLayout = new QVBoxLayout();
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    layout->addLayout(mainLayout);
    return mainLayout;
}

QPixmap cachedImage(const QString& path)
{
    if (path.isEmpty())
        return QPixmap();
    // Size and modification time are part of the key, so an image replaced under the same path is
    // loaded afresh.
    const QFileInfo info(path);
    const QString key = QStringLiteral("kioskImage|%1|%2|%3")
                            .arg(info.absoluteFilePath(), QString::number(info.size()),
                                 QString::number(info.lastModified().toMSecsSinceEpoch()));
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = QPixmap(path);
    // A failed load is not cached, so the next call tries the file again.
    if (!pixmap.isNull())
        QPixmapCache::insert(key, pixmap);
    return pixmap;
}

// Without keepProportions the image is stretched to exactly the given size. With it, the image is
// only ever shrunk, longer side first: 400 x 200 for a 100 x 20 space becomes 100 x 50, then 40 x
// 20. A smaller image stays as it is.
QPixmap fitPixmap(const QPixmap& pixmap, int width, int height, bool keepProportions)
{
    if (!keepProportions)
        return pixmap.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPixmap shown = pixmap;
    if (shown.width() < shown.height()) {
        if (shown.height() > height)
            shown = shown.scaledToHeight(height, Qt::SmoothTransformation);
        if (shown.width() > width)
            shown = shown.scaledToWidth(width, Qt::SmoothTransformation);
    } else {
        if (shown.width() > width)
            shown = shown.scaledToWidth(width, Qt::SmoothTransformation);
        if (shown.height() > height)
            shown = shown.scaledToHeight(height, Qt::SmoothTransformation);
    }
    return shown;
}

void initKioskWidgetResources()
{
    // The static's initialiser runs once, so repeated calls do not register again.
    static const bool registered = [] {
        registerKioskWidgetResources();
        return true;
    }();
    Q_UNUSED(registered)
}

PELMARK_END_NAMESPACE
