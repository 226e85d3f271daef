#pragma once

// The plug-in's screen widget and its only channel to the outside. Every screen of the
// plug-in is a form shown in this viewer; everything the plug-in asks of the payment
// service or of its host leaves as sendMessage(), and everything the host has for it
// arrives as the host's signal, passed on as incomingMessage() to every screen controller
// that listens at that moment.
//
// The host's provider record is borrowed (not owned); the currency is a private copy that
// the screen controllers share.

#include "boxinfo.h"
#include "currency.h"
#include "formviewer.h"
#include "ipaybyprovider.h"
#include "pelmarknamespace.h"

#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

PELMARK_BEGIN_NAMESPACE

class Provider;

class ZelmiraFormViewer : public FormViewer, public IPayWidget
{
    Q_OBJECT
    Q_INTERFACES(IPayWidget)
public:
    // Hiding the viewer emits no formViewerActive(false): it is a part of its host's screen.
    ZelmiraFormViewer(SessionManager* session, Provider* provider, const Currency& currency);
    ~ZelmiraFormViewer() override;

    QSharedPointer<Currency> currency() const { return m_currency; }
    // Replaces the currency by a new shared copy; controllers that hold the old one keep it.
    void setCurrency(const Currency& currency);
    BoxInfo boxInfo() const { return m_boxInfo; }
    void setBoxInfo(const BoxInfo& box) { m_boxInfo = box; }
    Provider* provider() const { return m_provider; }
    void setProvider(Provider* provider) { m_provider = provider; }

    // The sender's signal (a SIGNAL() signature with one QVariantMap) to incomingMessage();
    // false for a null sender or a signature that does not connect.
    bool connectIncomingMessage(QObject* sender, const char* signal) override;
    // sendMessage() to the receiver's member (a SLOT() or SIGNAL() signature); false for a
    // null receiver or a signature that does not connect.
    bool connectSendMessage(QObject* receiver, const char* member) override;

signals:
    void incomingMessage(const QVariantMap& message);
    // destination: "sendStompMessage", "needClose" or "showProviderParameterForm".
    void sendMessage(const QString& destination, const QVariant& data);

public slots:
    // Asks the host to close the plug-in's screen ("needClose", no data).
    void needCancel();
    // Sends a request map to the service: {"destination": "/app/zelMiraRequest",
    // "messageData": request}.
    void sendStompMessage(const QVariantMap& request);
    // Hands over to the host's own parameter form of the plug-in's provider:
    // {"providerId": 1586, "data": details}. An "account" in the details first becomes the
    // value of the provider's parameters named exactly "account"; empty details (pay by
    // code, a template without an account) empty them, so that no customer's account
    // outlives the hand-over it came with. Other details leave the parameters alone.
    void showProviderParameterForm(const QVariantMap& details);

private:
    QSharedPointer<Currency> m_currency;
    BoxInfo m_boxInfo;
    Provider* m_provider = nullptr;  // not owned
};

PELMARK_END_NAMESPACE
