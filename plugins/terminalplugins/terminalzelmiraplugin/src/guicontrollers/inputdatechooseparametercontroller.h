#pragma once

// The date input screen: a title, three line edits for day, month and year, Next and Back.
// One editor at a time keeps the focus, the one the customer pressed last (the day editor
// at first), so that the digital keyboard types into it.

#include "inputparametercontrollerbase.h"
#include "lineedit.h"
#include "pelmarknamespace.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>

PELMARK_BEGIN_NAMESPACE

class InputDateChooseParameterController : public InputParameterControllerBase
{
    Q_OBJECT
public:
    explicit InputDateChooseParameterController(QObject* parent = nullptr);
    ~InputDateChooseParameterController() override;

    void setUi(WidgetsController* ui) override;
    // Fills the editors with the date ("d", "M", "yyyy"); a null or invalid date empties
    // them.
    void setParameter(const QString& title, const QDateTime& date);
    // The QDateTime of day, month and year (invalid for a date that does not exist);
    // an invalid QVariant when an editor is missing.
    QVariant value() const override;
    bool isValid() const override;
    void showError() override;

    static bool isValidDate(int day, int month, int year);

    LineEdit* dayEditor() const { return m_dayEditor.data(); }
    LineEdit* monthEditor() const { return m_monthEditor.data(); }
    LineEdit* yearEditor() const { return m_yearEditor.data(); }
    LineEdit* chosenEditor() const { return m_chosenEditor.data(); }
    QString title() const { return m_title; }

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void lineEditTextChanged(const QString& text);

private:
    LineEdit* bindEditor(const QString& name);
    static int editorNumber(const LineEdit* editor);

    QPointer<LineEdit> m_dayEditor;
    QPointer<LineEdit> m_monthEditor;
    QPointer<LineEdit> m_yearEditor;
    QList<QPointer<LineEdit>> m_editors;
    QPointer<LineEdit> m_chosenEditor;
    QString m_title;
};

PELMARK_END_NAMESPACE
