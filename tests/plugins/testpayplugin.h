#pragma once

#include "ipaybyprovider.h"

#include <QObject>

// A small terminal plug-in for the loader tests. Its interface identifier, provider ids
// and name come from the build (TEST_PLUGIN_IID, TEST_PLUGIN_IDS, TEST_PLUGIN_NAME).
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
    void setBoxInfo(const BoxInfo& box) override;
    IPayWidget* widget(Provider* provider, const Currency& currency, SessionManager* session) override;
    void releaseWidget() override;
    void showStartScreen() override;
    QString title() override;
    QVariantMap editableScreens() override;
    int pluginNumber() override;
    QVariantList replyChannel() override;
};
