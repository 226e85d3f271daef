#pragma once

// A form laid out as the child widgets of a plain widget: the keyboards, popups, pay pack
// items and quick searches show their small forms in one, and so do the dialogs that show
// a form. The form follows the widget's size; a child added later lies above the ones
// added before it, and a load adds the widgets by ascending z.

#include "basewidgetscontroller.h"
#include "pelmarknamespace.h"

#include <QWidget>

PELMARK_BEGIN_NAMESPACE

class NativeWidgetController : public QWidget, public BaseWidgetsController
{
    Q_OBJECT
public:
    // A 50 by 50 grid; with a session the widget is named "testNV" and framed in red.
    explicit NativeWidgetController(SessionManager* session, QWidget* parent = nullptr);
    // The same without a session (set it later with setSessionManager).
    explicit NativeWidgetController(QWidget* parent = nullptr);
    // The given grid; named and framed in every case.
    NativeWidgetController(SessionManager* session, int gridRows, int gridCols, QWidget* parent = nullptr);

    // Placements and widgets made afterwards use the session.
    void setSessionManager(SessionManager* session) { m_session = session; }

    void loadFromMap(const QVariantMap& form) override;
    bool addWidget(int x, int y, int x1, int y1, double z, QWidget* widget, bool required) override;
    // The widget's own width over gridCols; 1.0 for an empty widget or grid.
    double columnWidth() const override;
    double rowHeight() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void markAsFormView();
};

PELMARK_END_NAMESPACE
