#pragma once

// A read-only line edit with the input mask of a date and a time, styled and fitted like
// the other input fields; its text changes only through the program.

#include "baselineedit.h"
#include "baseselectframewidget.h"
#include "pelmarknamespace.h"

#include <QWidget>

class QFrame;

PELMARK_BEGIN_NAMESPACE

class DateTimeEdit : public QWidget, public BaseLineEdit, public BaseSelectFrameWidget
{
    Q_OBJECT
public:
    DateTimeEdit(SessionManager* session, const QString& name, QWidget* parent = nullptr);
    ~DateTimeEdit() override;

    QLineEdit* lineEdit() const override { return m_lineEdit; }
    QWidget* selectFrame() const override;

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void lineEditTextChanged(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* m_lineEdit = nullptr;
    QFrame* m_selectFrame = nullptr;
};

PELMARK_END_NAMESPACE
