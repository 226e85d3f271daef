/*
 * Drives the preview's screen flow from signals: the session's requests and the screen
 * controllers' navigation signals end up in slots that load or re-show a screen. A selected
 * provider is kept in lastProvider and lastFormItem, and the project then decides between a chain
 * of custom forms and the standard parameters form. The standard screens are built on first use
 * and reused afterwards, while each custom form gets a new controller. The fromStack flag ties the
 * loaders to screenStack: false appends the screen's name, true means that the name is already
 * there. setFormViewer has to come before the loaders, since forms are loaded through the viewer.
 */
#include "formtestcontroller.h"

#include "customformscontroller.h"
#include "formproject.h"
#include "formviewer.h"
#include "paypackwidgetcontroller.h"
#include "providerparametercustomcontroller.h"
#include "providerparameterdefaultcontroller.h"
#include "providersviewcontroller.h"
#include "sessionmanager.h"
#include "widgetnames.h"

#include <QDir>
#include <QFile>

qint64 previewFormProfileId = -1;

// A null session is accepted: nothing is connected and projectFile then returns an empty path. The
// provider signal goes through a lambda because it carries one argument and
// loadProvidersCustomView takes two, and a connection by member pointer cannot use default
// arguments.
FormTestController::FormTestController(SessionManager* sessionManager, QObject* parent)
    : QObject(parent)
    , session(sessionManager)
{
    if (session) {
        connect(session, &SessionManager::needProviderSelectScreen, this,
                [this](const QString& localUid) { loadProvidersCustomView(localUid); });
        connect(session, &SessionManager::needPayPackScreen, this, &FormTestController::showPayPackView);
    }
}

FormTestController::~FormTestController() = default;

ProvidersViewController* FormTestController::providersController() const
{
    return providersViewController;
}

ProviderParameterDefaultController* FormTestController::defaultParametersController() const
{
    return parametersController;
}

ProviderParameterCustomController* FormTestController::customParameterController() const
{
    return customParametersController;
}

CustomFormsController* FormTestController::customForms() const
{
    return customFormsController;
}

PayPackWidgetController* FormTestController::payPack() const
{
    return payPackController;
}

QString FormTestController::providersScreen()
{
    return QStringLiteral("providersView");
}

QString FormTestController::parametersScreen()
{
    return QStringLiteral("providerParametersView");
}

// Gives "providerParametersViewCustom", a name of its own, so that a custom form does not take the
// viewer's place of the standard parameters form.
QString FormTestController::customParametersScreen()
{
    return QStringLiteral("%1%2").arg(parametersScreen(), QStringLiteral("Custom"));
}

QString FormTestController::payPackScreen()
{
    return QStringLiteral("payPackView");
}

// On Windows, project directory C:\forms and file name a.ui give C:/forms/a.ui. Callers test for
// the empty result before they touch the disk.
QString FormTestController::projectFile(const QString& fileName) const
{
    FormProject* project = session ? session->currentProject() : nullptr;
    if (!project)
        return QString();
    return QDir::fromNativeSeparators(project->projectDir() + QDir::separator() + fileName);
}

// Null is ignored, so the first use needs no check. disconnect() without arguments cuts the
// connections that start at the controller's own signals, so a late signal from the old one cannot
// move the screens. The QPointer that held it is not cleared here; both callers assign a new
// controller to it.
void FormTestController::retire(QObject* controller)
{
    if (!controller)
        return;
    controller->disconnect();
    controller->deleteLater();
}

void FormTestController::loadFirstScreen(bool fromStack)
{
    Q_UNUSED(fromStack)
    loadProvidersView(false);
}

// The first call builds the controller, later ones just return it to its root.
// previewFormProfileId is read at the moment of building, so a value set afterwards does not reach
// an existing controller from here.
void FormTestController::loadProvidersView(bool fromStack)
{
    if (providersViewController) {
        providersViewController->loadRoot(false);
    } else {
        providersViewController = new ProvidersViewController(session, m_formViewer, true, this);
        connect(providersViewController.data(), &ProvidersViewController::providerSelected, this,
                &FormTestController::showProviderParametersPage);
        providersViewController->setRootProfileId(previewFormProfileId);
        providersViewController->setupUi(nullptr);
    }
    if (!fromStack)
        screenStack.append(providersScreen());
}

// The root view is loaded first because it creates the controller that then opens the sub-profile.
// The stack gets the plain providers entry, so coming back to it later shows the root and not this
// sub-profile.
void FormTestController::loadProvidersCustomView(QString profileUid, bool fromStack)
{
    Q_UNUSED(fromStack)
    loadProvidersView(false);
    if (providersViewController)
        providersViewController->showSubProfileByUid(profileUid);
}

void FormTestController::loadSubProfile(qlonglong id)
{
    loadProvidersView(false);
    if (providersViewController)
        providersViewController->setRootProfileId(id);
}

// A form that the viewer already holds under this name is shown again with its existing
// controller. Otherwise the file must exist in the project; if it does not, parametersController
// stays null, which showProviderParametersPageForLastSelect checks for.
void FormTestController::loadProvidersParametersView(bool fromStack)
{
    const QString screen = parametersScreen();
    if (m_formViewer && m_formViewer->widgetsController(screen)) {
        m_formViewer->showScreen(screen);
    } else {
        const QString path = projectFile(WidgetNames::providerParametersFormFileName());
        if (m_formViewer && !path.isEmpty() && QFile::exists(path)) {
            // The form is loaded before the controller is built, because setUi takes the widgets
            // that the viewer registers under this screen name.
            m_formViewer->loadFromFile(path, screen);
            parametersController = new ProviderParameterDefaultController(session, this);
            parametersController->setUi(m_formViewer->widgetsController(screen));
            connect(parametersController.data(), &ProviderParameterBaseController::cancelPay, this,
                    [this] { showLastFromStack(); });
            connect(parametersController.data(), &ProviderParameterBaseController::showMainPage, this,
                    [this] { loadProvidersView(); });
        }
    }
    if (!fromStack)
        screenStack.append(screen);
}

// The selection is stored because later steps need it again: the loadFile signal of the custom
// forms brings a provider but no form item, so showCustomProviderParameterForm takes lastFormItem.
void FormTestController::showProviderParametersPage(Provider provider, ProviderFormProfileItem formItem)
{
    lastProvider = provider;
    lastFormItem = formItem;
    showProviderParametersPageForLastSelect();
}

// Custom forms of the project for this provider id take precedence over the standard form. Without
// a project the list is empty and the standard form is used.
void FormTestController::showProviderParametersPageForLastSelect()
{
    FormProject* project = session ? session->currentProject() : nullptr;
    const QStringList forms = project ? project->customForms(lastProvider.id()) : QStringList();
    if (!forms.isEmpty()) {
        retire(customFormsController);
        customFormsController = new CustomFormsController(session, this);
        // Connected before start, so that a loadFile emitted while start is still running reaches
        // the slot.
        connect(customFormsController.data(), &CustomFormsController::loadFile, this,
                &FormTestController::showCustomProviderParameterForm);
        customFormsController->setForms(forms, lastProvider.id());
        customFormsController->start(lastProvider);
        return;
    }
    loadProvidersParametersView(false);
    if (parametersController)
        parametersController->setProvider(lastProvider, lastFormItem, QVariantMap());
}

// The custom screen is not put on the stack. After a provider was picked from a stack of just
// "providersView", cancelPay removes that entry, finds the stack empty and loads the providers
// view, which appends the entry again. A missing viewer or file leaves the current form and its
// controller untouched.
void FormTestController::showCustomProviderParameterForm(QString formFilePath, Provider provider,
                                                         bool isFirst, bool isLast)
{
    if (!m_formViewer || formFilePath.isEmpty() || !QFile::exists(formFilePath))
        return;
    const QString screen = customParametersScreen();
    // The controller of the form on show may be the one asking for the next form: it is
    // cut off from its old screen now and deleted once its slot has returned.
    retire(customParametersController);
    m_formViewer->loadFromFile(formFilePath, screen);
    customParametersController = new ProviderParameterCustomController(session, this);
    customParametersController->setUi(m_formViewer->widgetsController(screen));
    customParametersController->setProvider(provider, lastFormItem, QVariantMap());
    customParametersController->setFormPosition(isFirst, isLast);
    ProviderParameterCustomController* custom = customParametersController;
    connect(custom, &ProviderParameterBaseController::cancelPay, this, [this] { showLastFromStack(); });
    // Next and previous go to customFormsController, which holds the list of forms; its loadFile
    // signal leads back into this method for the form to show.
    if (customFormsController) {
        connect(custom, &ProviderParameterCustomController::goNext, customFormsController.data(),
                &CustomFormsController::nextForm);
        connect(custom, &ProviderParameterCustomController::goPrev, customFormsController.data(),
                &CustomFormsController::prevForm);
    }
    connect(custom, &ProviderParameterBaseController::showMainPage, this, [this] { loadProvidersView(); });
}

// Showing the screen again replays its sound from here, and refreshView runs after a first load as
// well as after a reuse. The controller's showMe signal also ends here through showPayPack, so the
// same name can be appended twice in a row; showLastFromStack collapses such runs.
void FormTestController::loadPayPackView(bool fromStack)
{
    const QString screen = payPackScreen();
    if (m_formViewer && m_formViewer->widgetsController(screen)) {
        m_formViewer->showScreen(screen);
        if (payPackController)
            payPackController->playScreenSound();
    } else {
        const QString path = projectFile(WidgetNames::payPackViewFileName());
        if (m_formViewer && !path.isEmpty() && QFile::exists(path)) {
            m_formViewer->loadFromFile(path, screen);
            payPackController = new PayPackWidgetController(session, m_formViewer, this);
            payPackController->setUi(m_formViewer->widgetsController(screen));
            connect(payPackController.data(), &PayPackWidgetController::closed, this,
                    [this] { loadFirstScreen(); });
            connect(payPackController.data(), &PayPackWidgetController::showMainPage, this,
                    [this] { loadFirstScreen(); });
            connect(payPackController.data(), &PayPackWidgetController::showMe, this,
                    &FormTestController::showPayPack);
        }
    }
    if (!fromStack)
        screenStack.append(screen);
    if (payPackController)
        payPackController->refreshView();
}

// Goes back one screen. With providersView, providersView, providerParametersView on the stack,
// the run of equal names shrinks to one, the parameters entry is removed, and providersView is
// loaded with fromStack true, so it is not appended a second time. With removeLast false the top
// entry stays and is shown again.
void FormTestController::showLastFromStack(bool removeLast)
{
    if (screenStack.isEmpty()) {
        loadProvidersView(false);
        return;
    }
    QStringList collapsed;
    for (const QString& name : qAsConst(screenStack)) {
        // Only neighbours are compared: A, A, B, A becomes A, B, A, so the order of the visits is
        // kept.
        if (collapsed.isEmpty() || collapsed.last() != name)
            collapsed.append(name);
    }
    screenStack = collapsed;
    if (removeLast)
        screenStack.removeLast();
    if (screenStack.isEmpty()) {
        loadProvidersView(false);
        return;
    }
    const QString last = screenStack.last();
    if (last == providersScreen())
        loadProvidersView(true);
    else if (last == parametersScreen())
        loadProvidersParametersView(true);
    else if (last == QLatin1String("firstScreenView"))
        loadProvidersView(false);
}

void FormTestController::showPayPackView()
{
    loadPayPackView(false);
}

// Both flags of the signal are ignored: the preview shows the same screen for each combination.
void FormTestController::showPayPack(bool canClosed, bool withoutFixSumm)
{
    Q_UNUSED(canClosed)
    Q_UNUSED(withoutFixSumm)
    loadPayPackView(false);
}
