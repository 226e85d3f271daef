#pragma once

// A push button that carries the id of the form sub-profile it leads to.

#include "pelmarknamespace.h"
#include "pushbutton.h"

PELMARK_BEGIN_NAMESPACE

class LinkButton : public PushButton
{
    Q_OBJECT
public:
    LinkButton(SessionManager* session, const QString& name, QWidget* parent = nullptr);
    ~LinkButton() override;

    // Form key "subProfileId".
    qint64 subProfileId() const { return m_subProfileId; }
    void setSubProfileId(qint64 id) { m_subProfileId = id; }

private:
    qint64 m_subProfileId = 0;
};

PELMARK_END_NAMESPACE
