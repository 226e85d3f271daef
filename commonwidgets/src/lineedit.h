#pragma once

// A plain editable input field with a select frame under it.

#include "baselineedit.h"
#include "baseselectframewidget.h"
#include "pelmarknamespace.h"

#include <QWidget>

class QFrame;

PELMARK_BEGIN_NAMESPACE

class LineEdit : public QWidget, public BaseLineEdit, public BaseSelectFrameWidget
{
    Q_OBJECT
public:
    LineEdit(SessionManager* session, const QString& name, QWidget* parent = nullptr);
    ~LineEdit() override;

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
