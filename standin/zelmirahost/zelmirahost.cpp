#include "zelmirahost.h"

#include "fixnumber.h"
#include "widgetpadding.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGroupBox>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMouseEvent>
#include <QPluginLoader>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

PELMARK_USE_NAMESPACE

namespace {

// The one provider the host offers: onPluginMessage() opens the parameter form for this id alone.
constexpr qint64 kProviderId = 1586;
const QString kServiceDestination = QStringLiteral("/app/zelMiraRequest");

// What a person's window and a test's look-ups know the host's widgets by.
const QString kWindowName = QStringLiteral("zelmiraHostWindow");
const QString kParameterFormName = QStringLiteral("zelmiraHostParameterForm");

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The graphics views under the widget, in the order of findChildren(). A widget's parent is
// always a widget, so the walk steps into widgets only and leaves out the plug-in's many
// other objects, which a click would otherwise visit each time.
void collectViews(const QWidget* widget, QList<QGraphicsView*>* views)
{
    for (QObject* child : widget->children()) {
        if (!child->isWidgetType())
            continue;
        auto* childWidget = static_cast<QWidget*>(child);
        if (auto* view = qobject_cast<QGraphicsView*>(childWidget))
            views->append(view);
        collectViews(childWidget, views);
    }
}

// Qt keeps one meta-type per name per process, with the functions of whoever registered
// it first. The module carries its own copy of these types: registered here first, they
// stay usable once the module is unloaded.
void registerTypesBeforeThePlugin()
{
    qRegisterMetaType<FixNumber>("FixNumber");
    qRegisterMetaType<Provider>();
    qRegisterMetaType<WidgetPadding>();
}

}  // namespace

ZelmiraHost::ZelmiraHost(QObject* parent)
    : QObject(parent)
{
    registerTypesBeforeThePlugin();
    m_session.setCurrency(QStringLiteral("RUB"));
    m_session.setIsFormViewerRun(true);

    m_provider.setId(kProviderId);
    m_provider.setName(QStringLiteral("Zelmira"));
    ProviderParameter account;
    account.setName(QStringLiteral("account"));
    m_provider.setParams({account});

    // 643 and RUB are the ISO 4217 number and letters of one currency, and the session above names
    // it too; change them together.
    m_currency.setNumber(643);
    m_currency.setAlphaCode(QStringLiteral("RUB"));
    m_currency.setMultiplier(100);
    m_currency.setLocaleName(QStringLiteral("ru_RU"));

    m_boxInfo.setDealerId(1);
    m_boxInfo.setBoxId(4242);

    // The service is a member in the same thread, so sendServiceMessage() runs inside the emit. In
    // mode direct that is while onPluginMessage() is still handling the request.
    connect(&m_service, &FakeZelmiraService::answered, this, &ZelmiraHost::sendServiceMessage);
}

ZelmiraHost::~ZelmiraHost()
{
    // Does little after an earlier end(): the pointers are empty by then and only pending deferred
    // deletions are delivered.
    end();
}

bool ZelmiraHost::fail(const QString& reason)
{
    // The text stays until the next failure replaces it, so it means something only after a call
    // returned false.
    m_errorString = reason;
    qWarning().noquote() << reason;
    return false;
}

bool ZelmiraHost::openProject(const QString& folder)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return fail(QStringLiteral("The project folder %1 does not exist").arg(native(folder)));
    // The session holds a plain pointer, and the reset below deletes the old project. Cleared
    // first, the session never points at a deleted one, and after a failed load it has none.
    m_session.setCurrentProject(nullptr);
    m_project.reset(new FormProject(&m_session));
    const QStringList files = dir.entryList({QStringLiteral("*.pmfpro")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        // A folder without a project file still opens, as an empty project that is only given a
        // name: /work/kiosk gets /work/kiosk/kiosk.pmfpro. With several files the first by name is
        // loaded.
        m_project->setFileName(dir.absoluteFilePath(dir.dirName() + QStringLiteral(".pmfpro")));
    } else if (!m_project->load(dir.absoluteFilePath(files.first()))) {
        m_project.reset();
        return fail(
            QStringLiteral("The project %1 does not load").arg(native(dir.absoluteFilePath(files.first()))));
    }
    m_session.setCurrentProject(m_project.get());
    return true;
}

bool ZelmiraHost::loadSkin(const QString& qrcPath)
{
    m_session.setCurrentTheme(nullptr);
    m_theme.reset(new TerminalTheme());
    if (!m_theme->load(qrcPath)) {
        // Copied before the reset, which deletes the theme that holds the text.
        const QString reason = m_theme->errorString();
        m_theme.reset();
        return fail(QStringLiteral("The skin %1 does not load: %2").arg(native(qrcPath), reason));
    }
    m_session.setCurrentTheme(m_theme.get());
    return true;
}

void ZelmiraHost::setBoxId(qint64 boxId)
{
    // Call it before start(), which hands the box info to the plug-in; nothing here passes it on
    // again.
    m_boxInfo.setBoxId(boxId);
}

bool ZelmiraHost::loadPlugin(const QString& path)
{
    m_loader.reset(new QPluginLoader(path));
    // The metadata is read without running any code of the module.
    const QJsonObject metaData = m_loader->metaData();
    if (metaData.isEmpty())
        return fail(QStringLiteral("%1 is no plug-in: %2").arg(native(path), m_loader->errorString()));
    const QString iid = metaData.value(QLatin1String("IID")).toString();
    const QString className = metaData.value(QLatin1String("className")).toString();
    // Both names must match before instance() loads the module and constructs its root object, so
    // a plug-in with the right interface but another class is turned away as well.
    if (iid != QLatin1String(IPayByProvider_iid) || className != QLatin1String("ZelmiraHandler")) {
        return fail(QStringLiteral("%1 is not the payment plug-in (interface \"%2\", class \"%3\")")
                        .arg(native(path), iid, className));
    }
    QObject* instance = m_loader->instance();
    if (!instance)
        return fail(QStringLiteral("%1 does not load: %2").arg(native(path), m_loader->errorString()));
    m_plugin = qobject_cast<IPayByProvider*>(instance);
    if (!m_plugin) {
        // Unloading deletes the root object, so the instance must not be used after this; the
        // members are set only once the cast has succeeded.
        m_loader->unload();
        return fail(QStringLiteral("The root object of %1 is no payment plug-in").arg(native(path)));
    }
    m_pluginObject = instance;
    return true;
}

bool ZelmiraHost::start()
{
    if (!m_plugin)
        return fail(QStringLiteral("No plug-in is loaded"));
    // Both ends are connected before the widget is made and the start screen shown, so a message
    // sent during either is received. The signatures are text matched at run time: renaming the
    // signal or the slot, or changing its parameters, still compiles but breaks the connection.
    m_plugin->setIncomingMessageSource(this, SIGNAL(serviceMessage(QVariantMap)));
    m_plugin->setOutgoingMessageReceiver(this, SLOT(onPluginMessage(QString, QVariant)));
    m_plugin->setBoxInfo(m_boxInfo);
    if (!requestWidget())
        return fail(QStringLiteral("The plug-in gives no widget"));
    m_plugin->showStartScreen();
    return true;
}

QWidget* ZelmiraHost::requestWidget()
{
    if (!m_plugin)
        return nullptr;
    IPayWidget* payWidget = m_plugin->widget(&m_provider, m_currency, &m_session);
    // A cast across from the interface to the widget class; a null from the plug-in and an object
    // that is no QWidget both end as nullptr.
    auto* widget = dynamic_cast<QWidget*>(payWidget);
    if (!widget)
        return nullptr;
    // The window is made once and reused when the plug-in is asked for its widget again after a
    // close. It takes its size here, so the size has to be set before the first call.
    if (!m_window) {
        m_window.reset(new QWidget());
        m_window->setObjectName(kWindowName);
        m_window->setWindowTitle(QStringLiteral("Zelmira host"));
        m_window->setFixedSize(m_windowSize);
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_window->installEventFilter(this);
    }
    // addWidget() makes the window the widget's parent, so the same widget coming back skips this
    // block, while a new one is sized and placed.
    if (widget->parentWidget() != m_window.get()) {
        widget->setMinimumSize(m_windowSize);
        widget->setMaximumSize(m_windowSize);
        widget->resize(m_windowSize);
        m_window->layout()->addWidget(widget);
    }
    m_pluginWidget = widget;
    widget->show();
    m_window->show();
    return widget;
}

void ZelmiraHost::closePluginWindow()
{
    if (m_plugin)
        m_plugin->releaseWidget();
    // A window that is already closed is left alone; otherwise a needClose after a person's close
    // would emit windowClosed a second time.
    if (m_window && m_window->isVisible()) {
        // close() delivers its event before it returns, so eventFilter() reads the flag as true
        // here and as false when a person closes the window.
        m_closingForPlugin = true;
        m_window->close();
        m_closingForPlugin = false;
    }
}

void ZelmiraHost::end()
{
    if (m_plugin)
        m_plugin->releaseWidget();
    m_plugin = nullptr;
    // The destructors of the plug-in's widgets are code of the module. Whatever releaseWidget()
    // left to deleteLater() is therefore deleted now, and what the window's own destruction leaves
    // is deleted by the second call, both ahead of unload().
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_parameterForm.reset();
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (m_loader) {
        m_loader->unload();
        m_loader.reset();
    }
}

bool ZelmiraHost::eventFilter(QObject* watched, QEvent* event)
{
    // Only watches: the event is passed on, so the window still closes after the signal.
    if (watched == m_window.get() && event->type() == QEvent::Close)
        emit windowClosed(m_closingForPlugin);
    return QObject::eventFilter(watched, event);
}

QWidget* ZelmiraHost::shownWidget(const QString& name) const
{
    // An empty name would match widgets that have no name.
    if (!m_pluginWidget || name.isEmpty())
        return nullptr;
    // The screens' widgets sit in the shown graphics scene, the overlays in the widget.
    QList<QGraphicsView*> views;
    collectViews(m_pluginWidget.data(), &views);
    for (const QGraphicsView* view : qAsConst(views)) {
        if (!view->scene())
            continue;
        // items() lists the topmost item first, so of two widgets with the same name the upper one
        // is found. Only the widget set on a proxy is compared, not its children.
        const QList<QGraphicsItem*> items = view->scene()->items();
        for (QGraphicsItem* item : items) {
            auto* proxy = qgraphicsitem_cast<QGraphicsProxyWidget*>(item);
            QWidget* widget = proxy ? proxy->widget() : nullptr;
            if (widget && widget->objectName() == name)
                return widget;
        }
    }
    // findChild() ignores visibility, so a hidden overlay is found too; of press(), typeInto(),
    // chooseRow() and textOf(), only the last tests isHidden().
    return m_pluginWidget->findChild<QWidget*>(name);
}

bool ZelmiraHost::clickButton(const QString& name)
{
    return press(shownWidget(name));
}

bool ZelmiraHost::typeText(const QString& name, const QString& text)
{
    return typeInto(shownWidget(name), text);
}

bool ZelmiraHost::chooseListRow(const QString& name, int row)
{
    return chooseRow(shownWidget(name), row);
}

QString ZelmiraHost::shownText(const QString& name) const
{
    return textOf(shownWidget(name));
}

bool ZelmiraHost::press(QWidget* kioskButton)
{
    if (!kioskButton)
        return false;
    auto* button = qobject_cast<QPushButton*>(kioskButton);
    if (!button)
        button = kioskButton->findChild<QPushButton*>();
    if (!button)
        return false;
    // The plug-in's slots run inside click(), even one that closes the window, so the button is
    // not touched afterwards. A disabled button ignores the click, yet the result is still true.
    button->click();
    return true;
}

bool ZelmiraHost::typeInto(QWidget* kioskLineEdit, const QString& text)
{
    auto* edit = kioskLineEdit ? kioskLineEdit->findChild<QLineEdit*>() : nullptr;
    if (!edit)
        return false;
    // Typing replaces the old text, and an empty text just clears the field. Key events, unlike
    // setText(), make the edit emit textEdited() as for a person: "12" sends press and release of
    // 1, then of 2.
    edit->clear();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &release);
    }
    return true;
}

bool ZelmiraHost::chooseRow(QWidget* kioskList, int row)
{
    auto* table = kioskList ? kioskList->findChild<QTableWidget*>() : nullptr;
    // A row outside the table has no cell widget, so it ends in false like a missing list.
    QWidget* cell = table ? table->cellWidget(row, 0) : nullptr;
    auto* box = cell ? cell->findChild<QGroupBox*>() : nullptr;
    if (!box)
        return false;
    // For a box of 101 by 41 the centre is (50.5, 20.5), and the global position is taken from the
    // rounded (51, 21). Only a release is sent, with no button still held in its state.
    const QPointF centre = QRectF(box->rect()).center();
    QMouseEvent release(QEvent::MouseButtonRelease, centre, box->mapToGlobal(centre.toPoint()),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &release);
    return true;
}

QString ZelmiraHost::textOf(QWidget* kioskWidget)
{
    // isHidden() is about the widget itself: one inside a hidden parent still gives its text. An
    // empty result can mean missing, hidden or without text.
    if (!kioskWidget || kioskWidget->isHidden())
        return QString();
    if (auto* label = qobject_cast<QLabel*>(kioskWidget))
        return label->text();
    // A kiosk button shows its caption on its inner button, a kiosk label on its label.
    if (auto* button = kioskWidget->findChild<QPushButton*>())
        return button->text();
    auto* label = kioskWidget->findChild<QLabel*>();
    return label ? label->text() : QString();
}

QString ZelmiraHost::parameterFormText() const
{
    return m_parameterForm ? m_parameterForm->text() : QString();
}

QWidget* ZelmiraHost::parameterForm() const
{
    // The host keeps ownership; the pointer is null before the first form is shown and dangles
    // after end().
    return m_parameterForm.get();
}

void ZelmiraHost::onPluginMessage(const QString& destination, const QVariant& data)
{
    // Recorded before it is acted on: in mode direct the answer is recorded inside
    // relayServiceRequest(), and the request's line must stand ahead of it.
    m_record.pluginMessage(destination, data);
    if (destination == QLatin1String("sendStompMessage")) {
        relayServiceRequest(data);
    } else if (destination == QLatin1String("needClose")) {
        closePluginWindow();
    } else if (destination == QLatin1String("showProviderParameterForm")) {
        const QVariantMap map = data.toMap();
        // A missing or non-numeric id becomes 0, which is not the host's provider, and ends in the
        // warning.
        const qint64 providerId = map.value(QStringLiteral("providerId")).toLongLong();
        if (providerId == kProviderId)
            showParameterForm(map.value(QStringLiteral("data")));
        else
            qWarning() << "The host has no parameter form of the provider" << providerId;
    } else {
        qWarning() << "The host does not know the plug-in's destination" << destination;
    }
}

void ZelmiraHost::relayServiceRequest(const QVariant& data)
{
    const QVariantMap envelope = data.toMap();
    const QVariant request = envelope.value(QStringLiteral("messageData"));
    // The type must be exactly a QVariantMap: a QVariantHash is refused although toMap() could
    // convert it. A refused message stays in the record but gets no answer.
    if (envelope.value(QStringLiteral("destination")).toString() != kServiceDestination
        || request.userType() != QMetaType::QVariantMap) {
        qWarning() << "The host does not relay a service message without the destination"
                   << kServiceDestination << "and a request map";
        return;
    }
    m_service.request(request.toMap());
}

void ZelmiraHost::sendServiceMessage(const QVariantMap& message)
{
    // Recorded before the emit, since the plug-in may send its next message from within it.
    m_record.serviceMessage(message);
    emit serviceMessage(message);
}

void ZelmiraHost::showParameterForm(const QVariant& data)
{
    // The plug-in was given a pointer to m_provider, so the form lists the values it holds at this
    // moment.
    QStringList lines{QStringLiteral("Provider %1").arg(m_provider.id())};
    for (const ProviderParameter& parameter : m_provider.params())
        lines << QStringLiteral("%1: %2").arg(parameter.name(), parameter.value());
    // Anything but a map gives an empty one, and the section is left out. The map is sorted by
    // key: {"b": 2, "a": 1} prints "a: 1", then "b: 2".
    const QVariantMap details = data.toMap().value(QStringLiteral("detailsForPrint")).toMap();
    if (!details.isEmpty()) {
        lines << QStringLiteral("Details for print:");
        for (auto it = details.cbegin(); it != details.cend(); ++it)
            lines << QStringLiteral("%1: %2").arg(it.key(), it.value().toString());
    }
    if (!m_parameterForm) {
        m_parameterForm.reset(new QLabel());
        m_parameterForm->setObjectName(kParameterFormName);
        m_parameterForm->setWindowTitle(QStringLiteral("Provider parameters"));
        // The values come from the plug-in and the service: shown as they are.
        m_parameterForm->setTextFormat(Qt::PlainText);
    }
    m_parameterForm->setText(lines.join(QLatin1Char('\n')));
    m_parameterForm->show();
}
