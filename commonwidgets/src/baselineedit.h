#pragma once

// The input fields of kiosk forms: the fitting operations for a widget whose text lives in
// an inner QLineEdit.

#include "basetextscalewidget.h"
#include "pelmarknamespace.h"

class QEvent;
class QFrame;
class QLineEdit;
class QObject;
class QVBoxLayout;
class QWidget;

PELMARK_BEGIN_NAMESPACE

class BaseLineEdit : public BaseTextScaleWidget
{
public:
    explicit BaseLineEdit(SessionManager* session);
    ~BaseLineEdit() override;

    SessionManager* sessionManager() const { return m_session; }

    QRect textRect() const override;
    QFont textFont() const override;
    QFontMetrics textFontMetrics() const override;
    QString shownText() const override;
    int textFlags() const override;

    // The fields have no size notice.
    void notifySizeChanged() override;

    // The inner line edit.
    virtual QLineEdit* lineEdit() const = 0;
    // Refit after the text changed and after a resize: the fields fit with their session.
    virtual void scaleOnTextChange();
    virtual void scaleOnResize();

protected:
    // True for the mouse and context menu events of the line edit, which the read-only
    // fields swallow.
    bool isBlockedMouseEvent(QObject* watched, QEvent* event) const;

    // The layout of a field's form: vertical, spacing 3, no margins.
    static QVBoxLayout* fieldLayout(QWidget* field);
    // The line edit of a field, expanding, named "<name>LineEdit".
    static QLineEdit* fieldLineEdit(QWidget* field, const QString& name);
    // The selection frame under the line edit, added to the layout: 3 pixels high, named
    // "<name>SelectFrame", hidden.
    static QFrame* addSelectFrame(QWidget* field, QVBoxLayout* layout, const QString& name);

    SessionManager* m_session;  // not owned
};

PELMARK_END_NAMESPACE
