#pragma once

// The payment service plug-in's screen viewer, made by a test as the plug-in object makes
// it: a session of the plug-in's build with an open form project, the service's provider
// 1586 with an "account" parameter, the kiosk currency 643 "RUB" in hundredths and the
// box 4242 of dealer 1. What the viewer sends to its host is recorded in order; a test
// plays the host's part by emitting incomingMessage() on the viewer.

#include "boxinfo.h"
#include "currency.h"
#include "formproject.h"
#include "provider.h"
#include "providerparameter.h"
#include "sessionmanager.h"
#include "zelmiraconstants.h"
#include "zelmiraformviewer.h"

#include <QDir>
#include <QList>
#include <QSignalSpy>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantMap>

#include <memory>

PELMARK_USE_NAMESPACE

class ZelmiraViewerFixture
{
public:
    ZelmiraViewerFixture()
        : project(&session)
    {
        session.setCurrency(QStringLiteral("RUB"));
        session.setIsFormViewerRun(true);
        QDir(dir.path()).mkpath(QStringLiteral("project"));
        project.setFileName(projectDir() + QStringLiteral("/project.pmfpro"));
        project.setCurrentLocale(QStringLiteral("ru_RU"));
        session.setCurrentProject(&project);

        provider.setId(ZelmiraConstants::kProviderId);
        ProviderParameter account;
        account.setName(QStringLiteral("account"));
        provider.setParams({account});
        currency.setNumber(643);
        currency.setAlphaCode(QStringLiteral("RUB"));
        currency.setMultiplier(100);
        box.setDealerId(1);
        box.setBoxId(4242);

        viewer = std::make_unique<ZelmiraFormViewer>(&session, &provider, currency);
        viewer->setBoxInfo(box);
        sent = std::make_unique<QSignalSpy>(viewer.get(), SIGNAL(sendMessage(QString, QVariant)));
    }

    ~ZelmiraViewerFixture()
    {
        sent.reset();
        viewer.reset();
        session.setCurrentProject(nullptr);
    }

    ZelmiraViewerFixture(const ZelmiraViewerFixture&) = delete;
    ZelmiraViewerFixture& operator=(const ZelmiraViewerFixture&) = delete;

    QString projectDir() const { return dir.path() + QStringLiteral("/project"); }

    // The destinations of the messages sent so far, in order.
    QStringList destinations() const
    {
        QStringList result;
        for (const QList<QVariant>& message : *sent)
            result << message.at(0).toString();
        return result;
    }
    // The request maps sent to the service so far, in order.
    QList<QVariantMap> requests() const
    {
        QList<QVariantMap> result;
        for (const QList<QVariant>& message : *sent) {
            if (message.at(0).toString() == ZelmiraConstants::kSendStompMessage)
                result << message.at(1).toMap().value(ZelmiraConstants::kMessageDataKey).toMap();
        }
        return result;
    }
    // The host's answer to a request: the answer map under "message", with the request's uid.
    void answer(const QVariantMap& request, QVariantMap answerMap)
    {
        answerMap.insert(ZelmiraConstants::kUidKey, request.value(ZelmiraConstants::kUidKey).toString());
        emit viewer->incomingMessage({{ZelmiraConstants::kMessageKey, answerMap}});
    }

    QTemporaryDir dir;
    SessionManager session;
    FormProject project;
    Provider provider;
    Currency currency;
    BoxInfo box;
    std::unique_ptr<ZelmiraFormViewer> viewer;
    std::unique_ptr<QSignalSpy> sent;
};
