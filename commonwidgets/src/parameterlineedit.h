#pragma once

// The read-only field of a provider parameter on the parameter input screen: it takes no
// mouse input, hides the mouse pointer and carries the parameter's name and value.

#include "baselineedit.h"
#include "pelmarknamespace.h"

class QLabel;

PELMARK_BEGIN_NAMESPACE

class ParameterLineEdit : public BaseLineEditWidget
{
    Q_OBJECT
public:
    ParameterLineEdit(SessionManager* session, const QString& name, QWidget* parent = nullptr);
    ~ParameterLineEdit() override;

    // Form key "providerParameter".
    QString providerParameter() const { return m_providerParameter; }
    void setProviderParameter(const QString& name) { m_providerParameter = name; }
    // The value kept beside the shown text (a list item's value while its text is shown).
    QString value() const { return m_value; }
    void setValue(const QString& value) { m_value = value; }
    bool listMode() const { return m_listMode; }
    void setListMode(bool on) { m_listMode = on; }

    // The hidden label that mirrors the line edit's text.
    QLabel* mirrorLabel() const { return m_mirror; }

public slots:
    // Refits the text and mirrors it in the hidden label.
    void lineEditTextChanged(const QString& text) override;

private:
    QLabel* m_mirror = nullptr;
    QString m_providerParameter;
    QString m_value;
    bool m_listMode = false;
};

PELMARK_END_NAMESPACE
