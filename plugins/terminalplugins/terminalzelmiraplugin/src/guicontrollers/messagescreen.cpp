#include "messagescreen.h"

#include "messagewidgetcontroller.h"
#include "pushbutton.h"
#include "textlabel.h"
#include "widgetnames.h"
#include "widgetscontroller.h"
#include "zelmiraforms.h"
#include "zelmiraformviewer.h"

#include <QLabel>

PELMARK_BEGIN_NAMESPACE

namespace {

const char* const kMessageButtons[] = {"btnMessagesBoxOk", "btnMessagesBoxYes", "btnMessagesBoxNo"};

}  // namespace

MessageScreen::MessageScreen(ZelmiraFormViewer* viewer, const QString& projectDir, QObject* owner)
    : QObject(owner)
    , m_viewer(viewer)
    , m_projectDir(projectDir)
{ }

MessageScreen::~MessageScreen() = default;

QString MessageScreen::viewName()
{
    return QStringLiteral("messagesView");
}

QString MessageScreen::formPath(const QString& projectDir)
{
    return ZelmiraForms::formInFolder(projectDir, WidgetNames::messageFormFileName());
}

QPointer<MessageWidgetController> MessageScreen::load()
{
    if (m_current)
        retire(m_current);
    m_current.clear();
    if (!m_viewer)
        return nullptr;
    if (m_viewer->widgetsController(viewName()))
        m_viewer->showScreen(viewName());
    else
        m_viewer->loadFromFile(formPath(m_projectDir), viewName());

    auto* controller = new MessageWidgetController(parent());
    controller->setWidgetsController(m_viewer->widgetsController(viewName()));
    // Message texts are built from the service's answers: shown as they are, not as markup.
    if (TextLabel* label = controller->messageLabel())
        label->label()->setTextFormat(Qt::PlainText);
    // finish() is the last signal of every end of a message (a button or the count-down).
    QPointer<MessageWidgetController> guard(controller);
    connect(controller, &MessageWidgetController::finish, this, [this, guard] {
        if (guard)
            retire(guard);
    });
    m_current = controller;
    return m_current;
}

void MessageScreen::release()
{
    if (m_current)
        retire(m_current);
    m_current.clear();
}

QPointer<MessageWidgetController> MessageScreen::showError(const QString& text, const QString& okCaption)
{
    QPointer<MessageWidgetController> controller = load();
    if (controller) {
        controller->showMessage(text, kErrorSeconds, 1);
        controller->setOkButtonText(okCaption);
    }
    return controller;
}

void MessageScreen::retire(MessageWidgetController* controller)
{
    if (controller == m_current)
        m_current.clear();
    // A message without its count-down and without buttons: the documented way to stop a
    // count-down that still runs. Its widgets are bound again by the next message.
    if (controller->isCounting())
        controller->showMessage(QString(), 0, 0);
    if (m_viewer) {
        if (WidgetsController* screen = m_viewer->widgetsController(viewName())) {
            for (const char* name : kMessageButtons) {
                if (auto* button
                    = qobject_cast<PushButton*>(screen->getWidgetByName(QString::fromLatin1(name))))
                    disconnect(button, nullptr, controller, nullptr);
            }
        }
    }
    disconnect(controller, &MessageWidgetController::finish, this, nullptr);
    controller->deleteLater();
}

PELMARK_END_NAMESPACE
