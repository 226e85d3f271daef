#pragma once

// The input fields of kiosk forms: the fitting operations for a widget whose text lives in
// an inner QLineEdit, and the widget of the fields with a select frame under it.

#include "baseselectframewidget.h"
#include "basetextscalewidget.h"
#include "pelmarknamespace.h"

#include <QWidget>

class QEvent;
class QFrame;
class QLineEdit;
class QObject;
class QResizeEvent;
class QVBoxLayout;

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

// The widget of the line edits (LineEdit, ParameterLineEdit, DateTimeEdit): its inner line
// edit and select frame, the refit on every text change and resize, and the filter that
// swallows the mouse where a field installs it on its line edit.
class BaseLineEditWidget : public QWidget, public BaseLineEdit, public BaseSelectFrameWidget
{
    Q_OBJECT
public:
    QLineEdit* lineEdit() const override { return m_lineEdit; }
    QWidget* selectFrame() const override;

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Refits the text; a field that shows the text elsewhere too adds that.
    virtual void lineEditTextChanged(const QString& text);

protected:
    BaseLineEditWidget(SessionManager* session, QWidget* parent);
    ~BaseLineEditWidget() override;

    void resizeEvent(QResizeEvent* event) override;

    // The end of a field's form, once its line edit is made and placed: the select frame
    // added to the layout, and the line edit's text changes sent to lineEditTextChanged.
    void addSelectFrameAndWire(QVBoxLayout* layout, const QString& name);

    QLineEdit* m_lineEdit = nullptr;
    QFrame* m_selectFrame = nullptr;
};

PELMARK_END_NAMESPACE
