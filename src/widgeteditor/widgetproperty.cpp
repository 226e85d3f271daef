/*
 * A function-local static runs the registrations on the first call alone, even when several
 * threads call at once.
 */
#include "widgetproperty.h"

void WidgetProperty::registerMetaTypes()
{
    static const bool registered = [] {
        qRegisterMetaType<WidgetProperty>("WidgetProperty");
        qRegisterMetaType<WidgetPropertyValue>("WidgetPropertyValue");
        qRegisterMetaType<QList<WidgetPropertyValue>>("QList<WidgetPropertyValue>");
        return true;
    }();
    Q_UNUSED(registered)
}
