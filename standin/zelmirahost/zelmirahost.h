#pragma once

// The kiosk program's stand-in for the payment plug-in: it makes the context that a kiosk
// hands to the plug-in (a session over a skin and a form project, the plug-in's provider
// 1586 with its "account" parameter, the currency 643 "RUB" and the box record), loads the
// built module from disk, wires the service message channel, shows the plug-in's widget in
// a window of fixed size and relays the plug-in's messages:
//
// - "sendStompMessage" with the destination "/app/zelMiraRequest" and a map under
//   "messageData" goes to the fake payment service, whose answers come back through the
//   channel signal serviceMessage(); other forms are logged and go unanswered;
// - "needClose" releases the plug-in's widget and closes the window;
// - "showProviderParameterForm" for provider 1586 shows the host's own parameter form in
//   plain text: the provider's parameters and the "detailsForPrint" entries.
//
// The host is built on the plug-in's build of the common library: what it passes by
// pointer has the plug-in's layout. Objects that the module makes are of the module's
// own hidden copy of those classes: the host reaches them only through Qt's own classes,
// meta-objects and the plug-in interfaces, never by casting to a class of its own build.

#include "boxinfo.h"
#include "currency.h"
#include "fakezelmiraservice.h"
#include "formproject.h"
#include "hostrecord.h"
#include "ipaybyprovider.h"
#include "provider.h"
#include "sessionmanager.h"
#include "terminaltheme.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <memory>

class QLabel;
class QPluginLoader;

class ZelmiraHost : public QObject
{
    Q_OBJECT
public:
    explicit ZelmiraHost(QObject* parent = nullptr);
    // end()
    ~ZelmiraHost() override;

    // --- The context (before start()) ---

    // The folder's project file ("*.pmfpro") when it has one, else the folder itself as
    // the project's folder. False, with the reason, for a folder that does not exist or a
    // project file that does not load.
    bool openProject(const QString& folder);
    // Loads the skin of the resource collection file; false, with the reason, on a failure.
    bool loadSkin(const QString& qrcPath);
    void setBoxId(qint64 boxId);
    void setWindowSize(const QSize& size) { m_windowSize = size; }

    PELMARK_PREPEND_NAMESPACE(SessionManager) & session() { return m_session; }
    PELMARK_PREPEND_NAMESPACE(Provider) & provider() { return m_provider; }
    PELMARK_PREPEND_NAMESPACE(Currency) & currency() { return m_currency; }
    PELMARK_PREPEND_NAMESPACE(BoxInfo) & boxInfo() { return m_boxInfo; }
    FakeZelmiraService& service() { return m_service; }
    HostRecord& record() { return m_record; }

    // --- The plug-in ---

    // Loads the module: its metadata must name the payment interface and "ZelmiraHandler"
    // before any of its code runs. False, with the reason, otherwise.
    bool loadPlugin(const QString& path);
    IPayByProvider* plugin() const { return m_plugin; }
    QObject* pluginObject() const { return m_pluginObject.data(); }

    // Wires the channel, hands over the box record, asks for the widget, puts it in the
    // window, shows the window and the start screen. False, with the reason, when no
    // plug-in is loaded or it gives no widget.
    bool start();
    // Asks the plug-in for its widget again (with the host's provider, currency and
    // session) and puts it in the window; null when it gives none.
    QWidget* requestWidget();
    // Releases the plug-in's widget and closes the window.
    void closePluginWindow();
    // Releases the widget, runs the deferred deletions, so that no code of the module runs
    // after it is gone, and unloads the module.
    void end();

    QWidget* window() const { return m_window.get(); }
    QWidget* pluginWidget() const { return m_pluginWidget.data(); }

    // The widget of the object name on the screen that the plug-in's widget shows, or null.
    QWidget* shownWidget(const QString& name) const;
    // Presses the named kiosk button of the shown screen (its inner push button); false
    // when the screen has no such button.
    bool clickButton(const QString& name);

    // Empties the named kiosk line edit of the shown screen and types the text into it key
    // by key; false when the screen has no such line edit.
    bool typeText(const QString& name, const QString& text);
    // Chooses the row (0 for the first on the page) of the named kiosk list of the shown
    // screen with a mouse release, as a finger would; false without such a row.
    bool chooseListRow(const QString& name, int row);
    // The text that the named kiosk label or button of the shown screen shows; empty when
    // the screen has no such widget or it is hidden.
    QString shownText(const QString& name) const;

    // The same on a kiosk widget of any screen, reached through Qt's own classes only.
    static bool press(QWidget* kioskButton);
    static bool typeInto(QWidget* kioskLineEdit, const QString& text);
    static bool chooseRow(QWidget* kioskList, int row);
    static QString textOf(QWidget* kioskWidget);

    // The text of the host's parameter form, empty while it was not shown.
    QString parameterFormText() const;
    QWidget* parameterForm() const;

    QString errorString() const { return m_errorString; }

signals:
    // The channel's incoming end: a message for the plug-in.
    void serviceMessage(const QVariantMap& message);
    // The window closed; byPlugin when the plug-in asked for it ("needClose").
    void windowClosed(bool byPlugin);

public slots:
    // The channel's outgoing end: every message of the plug-in.
    void onPluginMessage(const QString& destination, const QVariant& data);
    // Records the message and emits it to the plug-in.
    void sendServiceMessage(const QVariantMap& message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool fail(const QString& reason);
    void relayServiceRequest(const QVariant& data);
    void showParameterForm(const QVariant& data);

    PELMARK_PREPEND_NAMESPACE(SessionManager) m_session;
    std::unique_ptr<PELMARK_PREPEND_NAMESPACE(TerminalTheme)> m_theme;
    std::unique_ptr<PELMARK_PREPEND_NAMESPACE(FormProject)> m_project;
    PELMARK_PREPEND_NAMESPACE(Provider) m_provider;
    PELMARK_PREPEND_NAMESPACE(Currency) m_currency;
    PELMARK_PREPEND_NAMESPACE(BoxInfo) m_boxInfo;
    FakeZelmiraService m_service;
    HostRecord m_record;

    std::unique_ptr<QPluginLoader> m_loader;
    QPointer<QObject> m_pluginObject;
    IPayByProvider* m_plugin = nullptr;

    QSize m_windowSize{800, 600};
    std::unique_ptr<QWidget> m_window;
    QPointer<QWidget> m_pluginWidget;
    std::unique_ptr<QLabel> m_parameterForm;
    bool m_closingForPlugin = false;
    QString m_errorString;
};
