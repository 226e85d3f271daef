#pragma once

// The preview's kiosk run: loads the open project's standard screens into a form viewer
// under fixed screen names, binds the matching screen controller to each, wires their
// navigation signals and keeps a stack of the screens shown, from which back and cancel
// return to the previous screen.

#include "provider.h"
#include "providerformprofileitem.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class CustomFormsController;
class FormViewer;
class PayPackWidgetController;
class ProviderParameterCustomController;
class ProviderParameterDefaultController;
class ProvidersViewController;
class SessionManager;

// The form profile on which a preview starts; -1 for none. The main window sets it before
// a preview.
extern qint64 previewFormProfileId;

class FormTestController : public QObject
{
    Q_OBJECT
public:
    FormTestController(SessionManager* session, QObject* parent = nullptr);
    ~FormTestController() override;

    void setFormViewer(FormViewer* viewer) { m_formViewer = viewer; }
    FormViewer* formViewer() const { return m_formViewer; }

    // The names of the screens shown, newest last.
    QStringList stack() const { return screenStack; }
    ProvidersViewController* providersController() const;
    ProviderParameterDefaultController* defaultParametersController() const;
    ProviderParameterCustomController* customParameterController() const;
    CustomFormsController* customForms() const;
    PayPackWidgetController* payPack() const;

    // The screen names.
    static QString providersScreen();
    static QString parametersScreen();
    static QString customParametersScreen();
    static QString payPackScreen();

public slots:
    void loadFirstScreen(bool fromStack = false);
    void loadProvidersView(bool fromStack = false);
    void loadProvidersCustomView(QString profileUid, bool fromStack = false);
    void loadProvidersParametersView(bool fromStack = false);
    void loadSubProfile(qlonglong id);
    void loadPayPackView(bool fromStack = false);
    void showProviderParametersPage(Provider provider, ProviderFormProfileItem formItem);
    void showCustomProviderParameterForm(QString formFilePath, Provider provider, bool isFirst, bool isLast);
    void showProviderParametersPageForLastSelect();
    void showLastFromStack(bool removeLast = true);
    void showPayPackView();
    void showPayPack(bool canClosed, bool withoutFixSumm);

private:
    // The file in the project folder, with "/" separators; empty without a project.
    QString projectFile(const QString& fileName) const;
    // Disconnects a controller that is being replaced and deletes it once control
    // has returned to the event loop (it may be replaced from inside its own slot).
    static void retire(QObject* controller);

    QStringList screenStack;
    SessionManager* session;  // not owned
    QPointer<ProvidersViewController> providersViewController;
    QPointer<ProviderParameterDefaultController> parametersController;
    QPointer<PayPackWidgetController> payPackController;
    FormViewer* m_formViewer = nullptr;  // not owned
    Provider lastProvider;
    ProviderFormProfileItem lastFormItem;
    QPointer<CustomFormsController> customFormsController;
    QPointer<ProviderParameterCustomController> customParametersController;
};
