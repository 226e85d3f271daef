/*
 * Links the screen controllers to the host through two Qt signals. The connect methods tie the
 * host's side to them by signature text, and the public slots pack their data and emit
 * sendMessage(). The host has to connect first, because a signal without a receiver is lost.
 */
#include "zelmiraformviewer.h"

#include "provider.h"
#include "zelmiraconstants.h"

#include <QDebug>

PELMARK_BEGIN_NAMESPACE

namespace Z = ZelmiraConstants;

ZelmiraFormViewer::ZelmiraFormViewer(SessionManager* session, Provider* provider, const Currency& currency)
    : FormViewer(session, true, nullptr)
    , m_currency(new Currency(currency))
    , m_provider(provider)
{ }

ZelmiraFormViewer::~ZelmiraFormViewer() = default;

void ZelmiraFormViewer::setCurrency(const Currency& currency)
{
    m_currency.reset(new Currency(currency));
}

bool ZelmiraFormViewer::connectIncomingMessage(QObject* sender, const char* signal)
{
    if (!sender || !signal)
        return false;
    // Signatures are matched at run time, so a misspelt one still compiles and shows only in the
    // returned false.
    return bool(connect(sender, signal, this, SIGNAL(incomingMessage(QVariantMap))));
}

bool ZelmiraFormViewer::connectSendMessage(QObject* receiver, const char* member)
{
    if (!receiver || !member)
        return false;
    return bool(connect(this, SIGNAL(sendMessage(QString, QVariant)), receiver, member));
}

void ZelmiraFormViewer::needCancel()
{
    emit sendMessage(Z::kNeedClose, QVariant());
}

void ZelmiraFormViewer::sendStompMessage(const QVariantMap& request)
{
    const QVariantMap envelope{{Z::kDestinationKey, QString(Z::kServiceDestination)},
                               {Z::kMessageDataKey, request}};
    emit sendMessage(Z::kSendStompMessage, envelope);
}

void ZelmiraFormViewer::showProviderParameterForm(const QVariantMap& details)
{
    const QVariantMap outgoing{{Z::kProviderIdKey, Z::kProviderId}, {Z::kDataKey, details}};
    // {"account": "42"} stores "42" and an empty map stores an empty text, while a map with other
    // keys only skips the block.
    if (m_provider && (details.isEmpty() || details.contains(Z::kAccountKey))) {
        const QString account = details.value(Z::kAccountKey).toString();
        // The loop edits a local list; the provider changes only at setParams(), before the
        // signal, so a directly connected host already finds the new account.
        QList<ProviderParameter> params = m_provider->params();
        for (ProviderParameter& parameter : params) {
            if (parameter.name() == Z::kAccountKey)
                parameter.setValue(account);
        }
        m_provider->setParams(params);
    }
    emit sendMessage(Z::kShowProviderParameterForm, outgoing);
}

PELMARK_END_NAMESPACE
