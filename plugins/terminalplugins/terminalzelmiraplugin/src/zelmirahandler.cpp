/*
 * Makes the plug-in's form viewer on request and moves between its screens. The message channel
 * ends and the box record are only stored until widget() builds a viewer and hands them over, so
 * they have to be set before that. From then on m_viewer decides: the screen slots do nothing
 * while it is null. The start screen's signals lead into the templates, registration and
 * pay-by-code flows, and cancelling either of the first two leads back to it. Release and
 * destruction retire the controllers first, while they can still be disconnected from the viewer.
 */
#include "zelmirahandler.h"

#include "builddatetime.h"
#include "formproject.h"
#include "messagescreen.h"
#include "registartioncontroller.h"
#include "sessionmanager.h"
#include "startscreencontroller.h"
#include "templatescontroller.h"
#include "widgetscontroller.h"
#include "zelmiraconstants.h"
#include "zelmiraforms.h"
#include "zelmiraformviewer.h"

#include <QCoreApplication>
#include <QDebug>

PELMARK_USE_NAMESPACE

namespace Z = ZelmiraConstants;

namespace {

// The compiler's date and time of this file's build.
const QString& buildDateTimeOfThisBuild()
{
    static const QString text = buildDateTimeText(QStringLiteral(__DATE__), QStringLiteral(__TIME__));
    return text;
}

struct EditableScreen
{
    const char* key;
    const char* description;
    QLatin1String fileName;
};

// In key order.
const EditableScreen kEditableScreens[] = {
    {"inputDateParameter", QT_TRANSLATE_NOOP("ZelmiraHandler", "Input date parameter screen"),
     Z::kInputDateParameterForm},
    {"inputListParameter", QT_TRANSLATE_NOOP("ZelmiraHandler", "Input list parameter screen"),
     Z::kInputListParameterForm},
    {"inputParameter", QT_TRANSLATE_NOOP("ZelmiraHandler", "Input parameter screen"), Z::kInputParameterForm},
    {"startScreen", QT_TRANSLATE_NOOP("ZelmiraHandler", "Start screen"), Z::kStartForm},
};

}  // namespace

ZelmiraHandler::ZelmiraHandler(QObject* parent)
    : QObject(parent)
{
    // Fills the static text now, so that later calls only read it.
    buildDateTimeOfThisBuild();
}

ZelmiraHandler::~ZelmiraHandler()
{
    qDebug() << "plugin destructor";
    // Has to come before the viewer is deleted, because retire() cuts the connections between the
    // two. The controllers are children of this object, so the base destructor deletes them even
    // if their deferred deletion has not run.
    retireScreenControllers();
    delete m_viewer.data();
}

QString ZelmiraHandler::version()
{
    return Z::kVersion;
}

QString ZelmiraHandler::buildDateTime()
{
    return buildDateTimeOfThisBuild();
}

QSet<qint64> ZelmiraHandler::providerIds()
{
    return {Z::kProviderId};
}

bool ZelmiraHandler::setIncomingMessageSource(QObject* source, const char* signal)
{
    m_source = source;
    m_sourceSignal = QByteArray(signal);
    return true;
}

bool ZelmiraHandler::setOutgoingMessageReceiver(QObject* receiver, const char* slot)
{
    m_receiver = receiver;
    m_receiverSlot = QByteArray(slot);
    return true;
}

void ZelmiraHandler::setBoxInfo(const BoxInfo& box)
{
    m_boxInfo = box;
}

IPayWidget* ZelmiraHandler::widget(Provider* provider, const Currency& currency, SessionManager* session)
{
    m_provider = provider;
    m_session = session;
    FormProject* project = session ? session->currentProject() : nullptr;
    // Taken anew on every call, even when the viewer exists; empty without a session or a current
    // project. Form paths and controllers made later use it.
    m_projectDir = project ? project->projectDir() : QString();
    if (m_viewer) {
        m_viewer->setProvider(provider);
        m_viewer->setCurrency(currency);
        return m_viewer.data();
    }
    ZelmiraForms::initResources();
    m_viewer = new ZelmiraFormViewer(session, provider, currency);
    // A channel object that has gone is passed on as null: that end stays unconnected.
    m_viewer->connectIncomingMessage(m_source.data(), m_sourceSignal.constData());
    m_viewer->connectSendMessage(m_receiver.data(), m_receiverSlot.constData());
    m_viewer->setBoxInfo(m_boxInfo);
    return m_viewer.data();
}

void ZelmiraHandler::releaseWidget()
{
    if (!m_viewer)
        return;
    // The controllers were made for this viewer: none of them outlives it.
    retireScreenControllers();
    m_viewer->hide();
    m_viewer->deleteLater();
    // Cleared at once, as the deferred deletion leaves the object alive for a while: the slots
    // then see no viewer and the next widget() makes a new one.
    m_viewer = nullptr;
}

QString ZelmiraHandler::title()
{
    return tr("Zelmira plugin");
}

QVariantMap ZelmiraHandler::editableScreens()
{
    QVariantMap screens;
    for (const EditableScreen& screen : kEditableScreens) {
        // QT_TRANSLATE_NOOP only marks the text, so the translation happens here, with the
        // translators installed at the time of the call. The context has to match the one in the
        // table, or the lookup does not find the text.
        const QVariantMap entry{{QStringLiteral("fileName"), QString(screen.fileName)},
                                {QStringLiteral("description"),
                                 QCoreApplication::translate("ZelmiraHandler", screen.description)},
                                {QStringLiteral("json"), ZelmiraForms::resourceText(screen.fileName)}};
        screens.insert(QLatin1String(screen.key), entry);
    }
    return screens;
}

int ZelmiraHandler::pluginNumber()
{
    return Z::kPluginNumber;
}

QVariantList ZelmiraHandler::replyChannel()
{
    return {QString(Z::kReplyChannel)};
}

void ZelmiraHandler::getTemplates()
{
    if (!m_viewer)
        return;
    // Null on first use and again after a release, so a controller is not carried over to another
    // viewer.
    if (!m_templatesController) {
        auto* controller = new TemplatesController(m_viewer.data(), m_projectDir,
                                                   ZelmiraForms::formsFolder(m_projectDir), this);
        m_templatesController = controller;
        connect(controller, &TemplatesController::cancel, this, &ZelmiraHandler::showStartScreen);
    }
    m_templatesController->start();
}

void ZelmiraHandler::startRegistration()
{
    if (!m_viewer)
        return;
    if (!m_registrationController) {
        auto* controller = new RegistartionController(m_viewer.data(), m_projectDir,
                                                      ZelmiraForms::formsFolder(m_projectDir), this);
        m_registrationController = controller;
        connect(controller, &RegistartionController::cancelRegistration, this,
                &ZelmiraHandler::showStartScreen);
        connect(controller, &RegistartionController::registrationComplete, this,
                &ZelmiraHandler::showStartScreen);
    }
    m_registrationController->start();
}

void ZelmiraHandler::showStartScreen()
{
    if (!m_viewer)
        return;
    // A widgets controller under this name means that the screen is loaded and bound already;
    // going on would make a second start screen controller with its own set of connections.
    if (m_viewer->widgetsController(Z::kStartScreenView)) {
        m_viewer->showScreen(Z::kStartScreenView);
        return;
    }
    m_viewer->loadFromFile(ZelmiraForms::formPath(m_projectDir, Z::kStartForm), Z::kStartScreenView);
    auto* controller = new StartScreenController(this);
    m_startScreenController = controller;
    controller->setUi(m_viewer->widgetsController(Z::kStartScreenView));
    connect(controller, &StartScreenController::needCancel, m_viewer.data(), &ZelmiraFormViewer::needCancel);
    connect(controller, &StartScreenController::getTemplates, this, &ZelmiraHandler::getTemplates);
    connect(controller, &StartScreenController::registration, this, &ZelmiraHandler::startRegistration);
    connect(controller, &StartScreenController::payByCode, this, &ZelmiraHandler::payByCode);
}

void ZelmiraHandler::payByCode()
{
    if (m_viewer)
        m_viewer->showProviderParameterForm(QVariantMap());
}

void ZelmiraHandler::retireScreenControllers()
{
    // Runs while the controller's connections are still in place; the general retire() below then
    // cuts them.
    if (m_registrationController)
        m_registrationController->retire();
    retire(m_startScreenController);
    retire(m_registrationController);
    retire(m_templatesController);
    // deleteLater() does not empty these pointers yet, and one left set would make the next
    // getTemplates() or startRegistration() reuse a controller of the old viewer.
    m_startScreenController = nullptr;
    m_registrationController = nullptr;
    m_templatesController = nullptr;
}

// Accepts null, for a flow that was not opened. Both child searches are recursive, so they also
// reach objects nested below the direct children.
void ZelmiraHandler::retire(QObject* controller)
{
    if (!controller)
        return;
    // The message screens that it runs count down no more and end nothing.
    for (MessageScreen* messages : controller->findChildren<MessageScreen*>())
        messages->release();
    // What it made reaches it no more.
    for (QObject* child : controller->findChildren<QObject*>())
        QObject::disconnect(child, nullptr, controller, nullptr);
    // Cut its ties with the plug-in object and the viewer, both ways, so that it neither acts
    // on nor hears the screens any more; listeners of its own stay until it goes.
    QObject::disconnect(controller, nullptr, this, nullptr);
    if (m_viewer) {
        QObject::disconnect(controller, nullptr, m_viewer.data(), nullptr);
        QObject::disconnect(m_viewer.data(), nullptr, controller, nullptr);
    }
    // Deferred, because a release may be reached from one of the controller's own signals, and
    // that call still has to return into a live object.
    controller->deleteLater();
}
