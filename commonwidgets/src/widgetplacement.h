#pragma once

// One widget's place on a form grid: a rectangle of whole cells (x1 and y1 exclusive),
// a stacking value and whether the widget may be removed from the form. The record also
// reads a widget record of a form file into a new widget (the widget factory) and writes
// its widget back as such a record (the widget serializer).

#include "pelmarknamespace.h"

#include <QVariantMap>

class QWidget;

PELMARK_BEGIN_NAMESPACE

class SessionManager;

class WidgetPlacement
{
public:
    // An empty placement (no widget, rectangle 0, 0, 0, 0, z 0, not required); it is null.
    explicit WidgetPlacement(SessionManager* session = nullptr);
    // Sets every field, then styles the widget from the session's skin.
    WidgetPlacement(SessionManager* session, QWidget* widget, int x, int y, int x1, int y1, double z,
                    bool required);

    // Overwrites the rectangle, z and the required flag; keeps widget and session.
    void setPosition(int x, int y, int x1, int y1, double z, bool required);
    // True when x, y, x1 and y1 are all 0.
    bool isNull() const;

    // Sets the style sheet that the skin gives the placed widget (WidgetFactory::applyStyle)
    // when the placement has a widget and a session with a current skin and that sheet is
    // not empty; otherwise leaves the widget untouched.
    void applyStyle();

    // Fills the placement from one widget record of a form ("position", "required" and
    // "wgt"), starting from an empty placement: the place, z rounded to a whole number, the
    // flag and a new widget without a parent of the class that "wgt" names, with every
    // setting of the record applied. A record that names no known class leaves the widget
    // empty.
    // With fitWhenPlaced the widget fits its text when a form places it (see
    // WidgetFactory::finish).
    void loadFromMap(SessionManager* session, const QVariantMap& record, bool fitWhenPlaced = false);
    // The widget record of the placement and its widget, with every key of the widget's
    // class; the placement must hold a widget.
    QVariantMap saveToMap() const;

    QWidget* widget = nullptr;  // not owned
    int x = 0;
    int y = 0;
    int x1 = 0;
    int y1 = 0;
    double z = 0;
    bool required = false;
    SessionManager* session = nullptr;  // not owned
};

PELMARK_END_NAMESPACE
