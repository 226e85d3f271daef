// The designer build's Payment.

#include "payment.h"
#include "receiptlines.h"

#include <QDataStream>
#include <QDebug>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>

PELMARK_BEGIN_NAMESPACE

namespace {

// An item is printed unless its "printable" says otherwise, at its "pos".
ReceiptLines::Placing placingOf(const QVariantMap& item)
{
    const auto printable = item.constFind(QStringLiteral("printable"));
    return {printable == item.constEnd() || printable.value().toBool(),
            item.value(QStringLiteral("pos")).toLongLong()};
}

}  // namespace

Payment::Payment() = default;

void Payment::setDetails(const QString& json)
{
    m_details.clear();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return;
    m_details = document.array().toVariantList();
}

QString Payment::detailsJson() const
{
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromVariantList(m_details)).toJson(QJsonDocument::Compact));
}

QString Payment::detailsText() const
{
    return ReceiptLines::lines(m_details, QString(), placingOf).join(QLatin1Char('\t'));
}

FixNumber Payment::totalSumm(bool* ok) const
{
    bool added = true;
    const FixNumber total = m_summ.added(m_comission, &added);
    if (!added)
        qWarning().noquote() << QStringLiteral("Payment %1: sum %2 plus commission %3 overflows 64 bits; "
                                               "the total is the sum alone")
                                    .arg(m_id)
                                    .arg(m_summ.toString(QLatin1Char('.'), QChar()),
                                         m_comission.toString(QLatin1Char('.'), QChar()));
    if (ok)
        *ok = added;
    return total;
}

QVariantMap Payment::toVariantMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("account"), m_account);
    map.insert(QStringLiteral("providerId"), m_providerId);
    return map;
}

QByteArray Payment::toByteArray() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << m_cn << m_packId << m_providerId << m_providerName.toUtf8() << m_currencyId
           << m_account.toUtf8() << m_summ.value() << m_comission.value()
           << m_created.toString(Qt::ISODate).toUtf8() << qint32(m_details.size());
    for (const QVariant& item : m_details)
        stream << item;
    stream << m_comment;
    return bytes;
}

bool Payment::operator==(const Payment& other) const
{
    return m_id == other.m_id && m_cn == other.m_cn && m_uid == other.m_uid && m_packId == other.m_packId
        && m_providerId == other.m_providerId && m_currencyId == other.m_currencyId
        && m_parentId == other.m_parentId && m_transactionId == other.m_transactionId
        && m_cycleId == other.m_cycleId && m_account == other.m_account && m_summ == other.m_summ
        && m_comission == other.m_comission && m_created == other.m_created && m_state == other.m_state
        && m_substate == other.m_substate && m_result == other.m_result && m_details == other.m_details
        && m_chkCps == other.m_chkCps && m_addData == other.m_addData;
}

bool Payment::operator!=(const Payment& other) const
{
    return !(*this == other);
}

PELMARK_END_NAMESPACE
