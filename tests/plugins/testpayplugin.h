#pragma once

#include "ipaybyprovider.h"

#include <QObject>

// A small terminal plug-in for the loader tests. Its interface identifier, provider ids
// and name come from the build (TEST_PLUGIN_IID, TEST_PLUGIN_IDS, TEST_PLUGIN_NAME); one
// of them is compiled as the plug-in build (TERMINAL_PLUGIN_BUILD), as the payment
// plug-in is.
class TestPayPlugin : public QObject, public IPayByProvider
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TEST_PLUGIN_IID)
    Q_INTERFACES(IPayByProvider)
public:
    TestPayPlugin();
    ~TestPayPlugin() override;

    QString version() override;
    QString buildDateTime() override;
    QSet<qint64> providerIds() override;
    bool setIncomingMessageSource(QObject* source, const char* signal) override;
    bool setOutgoingMessageReceiver(QObject* receiver, const char* slot) override;
    void setBoxInfo(const PELMARK_PREPEND_NAMESPACE(BoxInfo) & box) override;
    IPayWidget* widget(PELMARK_PREPEND_NAMESPACE(Provider) * provider,
                       const PELMARK_PREPEND_NAMESPACE(Currency) & currency,
                       PELMARK_PREPEND_NAMESPACE(SessionManager) * session) override;
    void releaseWidget() override;
    void showStartScreen() override;
    QString title() override;
    QVariantMap editableScreens() override;
    int pluginNumber() override;
    QVariantList replyChannel() override;
};
