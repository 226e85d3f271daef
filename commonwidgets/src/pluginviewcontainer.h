#pragma once

// A placeholder where the screens of a payment-service plug-in are to appear for one
// provider: it carries the provider's id in the form file and shows an empty area. Only
// the designer's build of the library lists this class; the plug-in's build has none.

#include "pelmarknamespace.h"

#include <QWidget>

PELMARK_BEGIN_NAMESPACE

class SessionManager;

class PluginViewContainer : public QWidget
{
    Q_OBJECT
public:
    explicit PluginViewContainer(SessionManager* session, QWidget* parent = nullptr);
    ~PluginViewContainer() override;

    // Form key "providerId".
    qint64 providerId() const { return m_providerId; }
    void setProviderId(const qint64& id) { m_providerId = id; }

public slots:
    void tryLoadPlugin();

private:
    qint64 m_providerId = 0;
    SessionManager* m_session;  // not owned, not used further
};

PELMARK_END_NAMESPACE
