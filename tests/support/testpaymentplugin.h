#pragma once

// A payment plug-in object of the tests' own: it answers the three operations that a
// form project asks of its plug-ins (number, title, editable screens) from what the test
// set, records the order in which they were asked, and answers nothing else.

#include "ipaybyprovider.h"

#include <QStringList>
#include <QVariantMap>

class TestPaymentPlugin : public IPayByProvider
{
public:
    TestPaymentPlugin(int number, const QString& title)
        : m_number(number)
        , m_title(title)
    { }

    // Adds an editable screen under the key.
    void addScreen(const QString& key, const QString& fileName, const QString& description,
                   const QString& json)
    {
        m_screens.insert(key,
                         QVariantMap{{QStringLiteral("fileName"), fileName},
                                     {QStringLiteral("description"), description},
                                     {QStringLiteral("json"), json}});
    }
    void setScreens(const QVariantMap& screens) { m_screens = screens; }

    // "pluginNumber", "title" and "editableScreens", in the order they were asked.
    QStringList asked;

    int pluginNumber() override
    {
        asked.append(QStringLiteral("pluginNumber"));
        return m_number;
    }
    QString title() override
    {
        asked.append(QStringLiteral("title"));
        return m_title;
    }
    QVariantMap editableScreens() override
    {
        asked.append(QStringLiteral("editableScreens"));
        return m_screens;
    }

    QString version() override { return QStringLiteral("1.0.0"); }
    QString buildDateTime() override { return QString(); }
    QSet<qint64> providerIds() override { return QSet<qint64>(); }
    bool setIncomingMessageSource(QObject*, const char*) override { return false; }
    bool setOutgoingMessageReceiver(QObject*, const char*) override { return false; }
    void setBoxInfo(const PELMARK_PREPEND_NAMESPACE(BoxInfo) &) override { }
    IPayWidget* widget(PELMARK_PREPEND_NAMESPACE(Provider) *, const PELMARK_PREPEND_NAMESPACE(Currency) &,
                       PELMARK_PREPEND_NAMESPACE(SessionManager) *) override
    {
        return nullptr;
    }
    void releaseWidget() override { }
    void showStartScreen() override { }
    QVariantList replyChannel() override { return QVariantList(); }

private:
    int m_number;
    QString m_title;
    QVariantMap m_screens;
};
