#pragma once

// One widget's place on a form grid: a rectangle of whole cells (x1 and y1 exclusive),
// a stacking value and whether the widget may be removed from the form.

#include "pelmarknamespace.h"

class QWidget;

PELMARK_BEGIN_NAMESPACE

class SessionManager;

class WidgetPlacement
{
public:
    // An empty placement (no widget, rectangle 0, 0, 0, 0, z 0, not required); it is null.
    explicit WidgetPlacement(SessionManager* session = nullptr);
    WidgetPlacement(SessionManager* session, QWidget* widget, int x, int y, int x1, int y1, double z,
                    bool required);

    // Overwrites the rectangle, z and the required flag; keeps widget and session.
    void setPosition(int x, int y, int x1, int y1, double z, bool required);
    // True when x, y, x1 and y1 are all 0.
    bool isNull() const;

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
