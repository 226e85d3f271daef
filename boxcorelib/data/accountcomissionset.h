#pragma once

#include "accountcomission.h"
#include "pelmarknamespace.h"

#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QString>
#include <QtGlobal>

PELMARK_BEGIN_NAMESPACE

// A named set of account commission rules, keyed by account text. An account may hold
// several rules: one inserted later stands before those inserted earlier (the order of
// QMultiMap::insert); accounts are ordered as texts.
class AccountComissionSet
{
public:
    AccountComissionSet();
    AccountComissionSet(const AccountComissionSet& other) = default;
    AccountComissionSet(AccountComissionSet&& other) noexcept = default;
    AccountComissionSet& operator=(const AccountComissionSet& other) = default;
    AccountComissionSet& operator=(AccountComissionSet&& other) noexcept = default;
    ~AccountComissionSet() = default;

    qint64 id() const { return m_id; }
    void setId(const qint64& id) { m_id = id; }

    // Carried and compared only.
    qint64 dealerId() const { return m_dealerId; }
    void setDealerId(const qint64& dealerId) { m_dealerId = dealerId; }

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    // Carried and compared only.
    qint64 objVersion() const { return m_objVersion; }
    void setObjVersion(const qint64& objVersion) { m_objVersion = objVersion; }

    QMultiMap<QString, AccountComission> comissions() const { return m_comissions; }
    void setComissions(const QMap<QString, AccountComission>& comissions);
    // Rebuilds the map from the list: each rule under its own account, before the rules
    // of that account listed earlier.
    void setComissions(const QList<AccountComission>& comissions);

    // The rule for the provider and account: among the account's rules in map order the
    // first for exactly this provider, else the last one met for any provider (providerId
    // 0 or below). False, with rule a default (blocked) one, for an empty account or when
    // none fits.
    bool find(const qint64& providerId, const QString& account, AccountComission& rule) const;

    // The four fields, and the rules entry by entry in map order.
    bool operator==(const AccountComissionSet& other) const;
    bool operator!=(const AccountComissionSet& other) const { return !(*this == other); }

private:
    qint64 m_id = -1;
    qint64 m_dealerId = -1;
    QString m_name;
    qint64 m_objVersion = -1;
    QMultiMap<QString, AccountComission> m_comissions;
};

PELMARK_END_NAMESPACE
