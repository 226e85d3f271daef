#pragma once

// The plug-in's root object, the one object that the module hands to its hosts.
//
// The designer asks it only for its identity: provider ids, number, title, version, build
// date and the four editable screens with their form texts. The kiosk host wires the
// service message channel (source, receiver, box record), asks for the screen widget and
// shows the start screen through it; the object then switches between the plug-in's
// screens. It owns the screen controllers (their Qt parent) and the viewer, which the
// host places in its own window until it calls releaseWidget(). The provider, the
// session and the two channel objects belong to the host.
//
// The class stays outside the plug-in build's namespace: the plug-in metadata and the
// casts of its hosts name it "ZelmiraHandler".

#include "boxinfo.h"
#include "ipaybyprovider.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

PELMARK_BEGIN_NAMESPACE
class RegistartionController;
class StartScreenController;
class TemplatesController;
class ZelmiraFormViewer;
PELMARK_END_NAMESPACE

class ZelmiraHandler : public QObject, public IPayByProvider
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IPayByProvider_iid)
    Q_INTERFACES(IPayByProvider)
public:
    explicit ZelmiraHandler(QObject* parent = nullptr);
    // Deletes a viewer that the host did not release.
    ~ZelmiraHandler() override;

    QString version() override;
    QString buildDateTime() override;
    QSet<qint64> providerIds() override;
    // Both store the object (null allowed) and a copy of the signature; always true. They
    // take effect when widget() makes the viewer.
    bool setIncomingMessageSource(QObject* source, const char* signal) override;
    bool setOutgoingMessageReceiver(QObject* receiver, const char* slot) override;
    // Taken by the next viewer that widget() makes.
    void setBoxInfo(const PELMARK_PREPEND_NAMESPACE(BoxInfo) & box) override;
    // The viewer, made and wired on the first call; a later call gives the existing viewer
    // this call's provider and currency.
    IPayWidget* widget(PELMARK_PREPEND_NAMESPACE(Provider) * provider,
                       const PELMARK_PREPEND_NAMESPACE(Currency) & currency,
                       PELMARK_PREPEND_NAMESPACE(SessionManager) * session) override;
    // Retires every screen controller, hides the viewer and deletes it later; nothing
    // without a viewer. A later widget() starts afresh on a new viewer.
    void releaseWidget() override;
    QString title() override;
    QVariantMap editableScreens() override;
    int pluginNumber() override;
    QVariantList replyChannel() override;

private slots:
    // Each starts its flow on the viewer's controller of that flow, made on first use.
    void getTemplates();
    void startRegistration();
    // Shows the start screen, loaded and bound once per viewer; nothing without a viewer.
    void showStartScreen() override;
    // Hands over to the host's own parameter form of the plug-in's provider.
    void payByCode();

private:
    // Retires the three screen controllers and forgets them.
    void retireScreenControllers();
    // Disconnects a screen controller from the plug-in object, the viewer and what it made,
    // stops the count-downs of its message screens and deletes it later. Every controller
    // made for a viewer is retired with it.
    void retire(QObject* controller);

    PELMARK_PREPEND_NAMESPACE(Provider) * m_provider = nullptr;  // not owned
    PELMARK_PREPEND_NAMESPACE(SessionManager) * m_session = nullptr;  // not owned
    QPointer<QObject> m_receiver;
    QByteArray m_receiverSlot;
    QPointer<QObject> m_source;
    QByteArray m_sourceSignal;
    QString m_projectDir;
    PELMARK_PREPEND_NAMESPACE(BoxInfo) m_boxInfo;
    QPointer<PELMARK_PREPEND_NAMESPACE(ZelmiraFormViewer)> m_viewer;
    QPointer<PELMARK_PREPEND_NAMESPACE(StartScreenController)> m_startScreenController;
    QPointer<PELMARK_PREPEND_NAMESPACE(RegistartionController)> m_registrationController;
    QPointer<PELMARK_PREPEND_NAMESPACE(TemplatesController)> m_templatesController;
};
