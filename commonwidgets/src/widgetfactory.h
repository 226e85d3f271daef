#pragma once

// The class table of the widgets a form can hold: for each class name of the form format
// how a widget record becomes a live widget with its settings (the factory) and how a live
// widget becomes a record again (the serializer). Both directions use the same table, so
// every key that is written is read back and every key that is read is written.

#include "pelmarknamespace.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

class QWidget;

PELMARK_BEGIN_NAMESPACE

class SessionManager;

class WidgetFactory
{
public:
    // A new widget without a parent of the class that wgt's "className" names exactly,
    // constructed as its class needs, with the keys of wgt that the class knows applied in
    // the class's order and the object name from "objectName"; nullptr for a class name
    // that the table does not list.
    static QWidget* create(SessionManager* session, const QVariantMap& wgt);
    // The steps after the keys: the text-scaling flag, the skin's style and the fitting of
    // texts to the skin. With fitNow false a text-scaling widget keeps its fit, and with it
    // its style, for the form that places it: the fit is made once, at the widget's place
    // (BaseWidgetsController), not first at the size it was constructed with.
    static void finish(SessionManager* session, QWidget* widget, const QVariantMap& wgt, bool fitNow = true);
    // A widget of wgt's class as a form load makes it: created, given the skin's style and
    // finished. With fitWhenPlaced a text-scaling widget fits its text once a form places
    // it. nullptr for a class name that the table does not list.
    static QWidget* make(SessionManager* session, const QVariantMap& wgt, bool fitWhenPlaced);
    // The "wgt" object of a widget: "className", "objectName" and every key of its class.
    static QVariantMap write(const QWidget* widget);

    // Sets the style sheet that the session's skin gives the placed widget
    // (TerminalTheme::placedStyleSheet), in the font that its text fit chose where it has
    // one, unless it has that sheet already; nothing without a skin.
    static void applyStyle(SessionManager* session, QWidget* widget);

    // The class names of the table, in the order of the form format.
    static QStringList classNames();
    static bool isFormClass(const QString& className);
};

PELMARK_END_NAMESPACE
