#pragma once

#include "pelmarknamespace.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtPlugin>

// The interfaces between a terminal plug-in and its host: the plug-in's root object
// (IPayByProvider) and the screen widget it hands out (IPayWidget). The designer and the
// plug-in both build against this header; keep the order of the operations, it is the
// layout of the virtual tables that the two builds share. The interfaces themselves have
// one name in both builds; the types they pass belong to the build that includes them.

PELMARK_BEGIN_NAMESPACE
class BoxInfo;
class Currency;
class Provider;
class SessionManager;
PELMARK_END_NAMESPACE

// The plug-in's screen widget as its host sees it: the two ends of the service message
// channel.
class IPayWidget
{
public:
    virtual ~IPayWidget() = default;

    // Connects the sender's signal (a SIGNAL() signature with one QVariantMap argument)
    // to the widget's incoming messages; false for a null sender or a failed connection.
    virtual bool connectIncomingMessage(QObject* sender, const char* signal) = 0;
    // Connects the widget's outgoing messages to the receiver's member (a SLOT() or
    // SIGNAL() signature); false for a null receiver or a failed connection.
    virtual bool connectSendMessage(QObject* receiver, const char* member) = 0;
};

// The root object of a terminal plug-in.
class IPayByProvider
{
public:
    virtual ~IPayByProvider() = default;

    virtual QString version() = 0;
    // ISO 8601 date and time of the plug-in's build.
    virtual QString buildDateTime() = 0;
    // The providers whose payments the plug-in serves; fixed when it is built.
    virtual QSet<qint64> providerIds() = 0;
    virtual bool setIncomingMessageSource(QObject* source, const char* signal) = 0;
    virtual bool setOutgoingMessageReceiver(QObject* receiver, const char* slot) = 0;
    virtual void setBoxInfo(const PELMARK_PREPEND_NAMESPACE(BoxInfo) & box) = 0;
    virtual IPayWidget* widget(PELMARK_PREPEND_NAMESPACE(Provider) * provider,
                               const PELMARK_PREPEND_NAMESPACE(Currency) & currency,
                               PELMARK_PREPEND_NAMESPACE(SessionManager) * session)
        = 0;
    virtual void releaseWidget() = 0;
    virtual void showStartScreen() = 0;
    virtual QString title() = 0;
    // Screen key -> map of "fileName", "description" and "json" (the form file's text).
    virtual QVariantMap editableScreens() = 0;
    // The folder name of the plug-in's forms inside a form project.
    virtual int pluginNumber() = 0;
    virtual QVariantList replyChannel() = 0;
};

#define IPayByProvider_iid "ru.quorvex.terminal.plugins.paybyprovider"

Q_DECLARE_INTERFACE(IPayByProvider, IPayByProvider_iid)
// IPayWidget has no identifier of its own: it is declared under its class name, so that
// casting a widget through its meta-object by that name yields the interface.
Q_DECLARE_INTERFACE(IPayWidget, "IPayWidget")
