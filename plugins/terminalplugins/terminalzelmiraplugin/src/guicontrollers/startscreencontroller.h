#pragma once

// The start screen's controller: it finds the four buttons of the loaded start form by
// their object names and turns their clicks into four signals; the plug-in object decides
// what they lead to. A button that the form lacks, or a widget of its name that is not a
// button, is skipped: its choice is not offered. The form owns its widgets; the controller
// only points at them.

#include "pelmarknamespace.h"

#include <QObject>
#include <QPointer>

PELMARK_BEGIN_NAMESPACE

class PushButton;
class WidgetsController;

class StartScreenController : public QObject
{
    Q_OBJECT
public:
    explicit StartScreenController(QObject* parent = nullptr);

    // Binds to the buttons of a loaded start form, in place of those bound before; null
    // binds nothing.
    void setUi(WidgetsController* ui);

signals:
    void needCancel();
    void getTemplates();
    void registration();
    void payByCode();

private slots:
    void pbCancelClicked();
    void pbRegistartionClicked();
    void pbGetTemplatesClicked();
    void pbPayByCodeClicked();

private:
    QPointer<WidgetsController> m_ui;
    QPointer<PushButton> m_cancelButton;
    QPointer<PushButton> m_registrationButton;
    QPointer<PushButton> m_templatesButton;
    QPointer<PushButton> m_payByCodeButton;
};

PELMARK_END_NAMESPACE
