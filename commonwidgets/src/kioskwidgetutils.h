#pragma once

// Helpers shared by the kiosk widgets: class names as the skin and the form files know
// them, the press animation of kiosk buttons, the fixed start of every widget form and
// decoded images kept by path.

#include "pelmarknamespace.h"

#include <QCache>
#include <QCoreApplication>
#include <QPixmap>
#include <QRect>
#include <QString>

class QMetaObject;
class QObject;
class QPropertyAnimation;
class QVBoxLayout;
class QWidget;

PELMARK_BEGIN_NAMESPACE

// The class name of the meta-object without the plug-in build's namespace, as the skin and
// the form files name it ("PushButton" in both builds).
QString kioskClassName(const QMetaObject* metaObject);
QString kioskClassName(const QObject* object);
// True when the object is an instance of the named kiosk class or of a class derived from
// it (the name without namespace).
bool isKioskClass(const QObject* object, const char* className);

// The start of a press animation: the geometry shrunk by a tenth of its width and height
// and centred in it.
QRect pressStartGeometry(const QRect& geometry);
// Plays the press animation of the widget: 200 ms of its "geometry" from the shrunk to the
// full rectangle, easing InBack. animation is the widget's animation of an earlier press
// or null; a new one is made as a child of the widget. A running animation is stopped and
// played again towards the geometry it was heading for; otherwise it starts from the
// widget's geometry at this press. Returns the animation played.
QPropertyAnimation* playPressAnimation(QWidget* widget, QPropertyAnimation* animation);

// The common start of a widget form: the object name className when the widget has none,
// the initial size and the window title "Form" translated in the class's context.
void initKioskForm(QWidget* widget, const char* className, int width, int height);

// The "verticalLayout" (spacing and margins 0) of a widget that shows an inner form,
// holding the "mainLayout" that receives it; returns the main layout.
QVBoxLayout* addMainLayout(QWidget* widget);

// An image file decoded once and kept while its path, size and modification time stay the
// same; a null pixmap for an empty path or a file that does not load.
QPixmap cachedImage(const QString& path);

// A bounded cache of the GUI thread, one per key and value type, emptied when the
// application goes so that nothing kept in it (fonts) outlives the font engines.
template <typename Key, typename T>
QCache<Key, T>& applicationCache(int capacity)
{
    static QCache<Key, T>* cache = [capacity] {
        auto* made = new QCache<Key, T>(capacity);
        qAddPostRoutine([] { applicationCache<Key, T>(0).clear(); });
        return made;
    }();
    return *cache;
}

// The pixmap fitted to width x height: with keepProportions only made smaller (the longer
// side first), otherwise stretched to exactly that size. Scaling is smooth.
QPixmap fitPixmap(const QPixmap& pixmap, int width, int height, bool keepProportions);

// Registers the pictures, page and script that the kiosk widgets carry as resources.
void initKioskWidgetResources();

PELMARK_END_NAMESPACE
