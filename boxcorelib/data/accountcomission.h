#pragma once

#include "comission.h"
#include "pelmarknamespace.h"

#include <QString>
#include <QtGlobal>

PELMARK_BEGIN_NAMESPACE

// A commission rule for one account text, optionally limited to one provider: a payment
// whose provider and account find the rule uses the rule's profile in place of the
// provider's, or is refused when the rule is blocked. A new rule is blocked.
class AccountComission
{
public:
    AccountComission();
    AccountComission(const AccountComission& other) = default;
    AccountComission(AccountComission&& other) noexcept = default;
    AccountComission& operator=(const AccountComission& other) = default;
    AccountComission& operator=(AccountComission&& other) noexcept = default;
    ~AccountComission() = default;

    qint64 id() const { return m_id; }
    void setId(const qint64& id) { m_id = id; }

    // The provider the rule is for; 0 or below for any provider.
    qint64 providerId() const { return m_providerId; }
    void setProviderId(const qint64& providerId) { m_providerId = providerId; }

    // Carried and compared only.
    qint64 parentId() const { return m_parentId; }
    void setParentId(const qint64& parentId) { m_parentId = parentId; }

    Comission comission() const { return m_comission; }
    void setComission(const Comission& comission) { m_comission = comission; }

    // Copied onto the payment plan when the rule applies.
    QString comment() const { return m_comment; }
    void setComment(const QString& comment) { m_comment = comment; }

    // Carried and compared only.
    QString description() const { return m_description; }
    void setDescription(const QString& description) { m_description = description; }

    // The account the rule is for: its key in a rule set.
    QString account() const { return m_account; }
    void setAccount(const QString& account) { m_account = account; }

    // A payment that matches a blocked rule is refused.
    bool isBlocked() const { return m_blocked; }
    void setBlocked(bool blocked) { m_blocked = blocked; }

    bool operator==(const AccountComission& other) const;
    bool operator!=(const AccountComission& other) const { return !(*this == other); }

private:
    qint64 m_id = -1;
    qint64 m_providerId = -1;
    qint64 m_parentId = -1;
    Comission m_comission;
    QString m_comment;
    QString m_description;
    QString m_account;
    bool m_blocked = true;
};

PELMARK_END_NAMESPACE
