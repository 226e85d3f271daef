#pragma once

// The free-text input screen: a title, one line edit with an optional input mask and
// regular expression, an on-screen keyboard that starts with its Russian keys, Next and
// Back. The line edit keeps the focus, so that touches on the keyboard type into it.

#include "inputparametercontrollerbase.h"
#include "lineedit.h"
#include "pelmarknamespace.h"

#include <QPointer>
#include <QString>

PELMARK_BEGIN_NAMESPACE

class InputParameterController : public InputParameterControllerBase
{
    Q_OBJECT
public:
    explicit InputParameterController(QObject* parent = nullptr);
    ~InputParameterController() override;

    void setUi(WidgetsController* ui) override;
    // Empties the line edit, sets the mask (Qt input-mask syntax) and, with a regular
    // expression, a validator of the unmasked text; then inserts the value as an edit.
    void setParameter(const QString& title, const QString& value, const QString& mask, const QString& regExp);
    // The text without the mask's literals and blanks; invalid when empty or without a
    // line edit.
    QVariant value() const override;
    bool isValid() const override;
    void showError() override;

    LineEdit* lineEdit() const { return m_lineEdit.data(); }
    QString title() const { return m_title; }

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void lineEditTextEdited(const QString& text);

private:
    QPointer<LineEdit> m_lineEdit;
    QString m_title;
};

PELMARK_END_NAMESPACE
