// The plug-in build's Payment: the record, its JSON form and its fingerprint.

#include "exactjson.h"
#include "payment.h"
#include "paymentjsonvalues.h"
#include "paymentkeys.h"
#include "paymentsums.h"

#include <QDataStream>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

PELMARK_BEGIN_NAMESPACE

namespace Keys = PaymentKeys;
namespace Json = PaymentJsonValues;

namespace {

FixNumber amountFrom(const QVariant& value)
{
    FixNumber amount;
    amount.fromVariantMap(value.toMap());
    return amount;
}

}  // namespace

Payment::Payment() = default;

Payment::Payment(const QVariantMap& map)
{
    Json::readId(map, Keys::kId, m_id);
    Json::readId(map, Keys::kCn, m_cn);
    Json::readId(map, Keys::kUid, m_uid);
    Json::readId(map, Keys::kPackId, m_packId);
    Json::readId(map, Keys::kProviderId, m_providerId);
    Json::readId(map, Keys::kProviderGroupId, m_providerGroupId);
    Json::readId(map, Keys::kCurrencyId, m_currencyId);
    Json::readId(map, Keys::kParentId, m_parentId);
    Json::readId(map, Keys::kTransactionId, m_transactionId);
    Json::readId(map, Keys::kCycleId, m_cycleId);

    Json::readText(map, Keys::kProviderName, m_providerName);
    Json::readText(map, Keys::kProviderCT, m_providerCT);
    Json::readText(map, Keys::kProviderInn, m_providerInn);
    Json::readText(map, Keys::kProviderPhones, m_providerPhones);
    Json::readText(map, Keys::kProviderAddress, m_providerAddress);
    Json::readText(map, Keys::kProviderLegalName, m_providerLegalName);
    Json::readText(map, Keys::kProviderBik, m_providerBik);
    Json::readText(map, Keys::kAccount, m_account);
    Json::readText(map, Keys::kStateDescription, m_stateDescription);
    Json::readText(map, Keys::kResultDescription, m_resultDescription);
    Json::readText(map, Keys::kComment, m_comment);

    const auto readAmount = [&map](QLatin1String key, FixNumber& field) {
        const auto it = map.constFind(key);
        if (it != map.constEnd())
            field = amountFrom(it.value());
    };
    readAmount(Keys::kSumm, m_summ);
    readAmount(Keys::kComission, m_comission);
    readAmount(Keys::kPsCom, m_psCom);
    readAmount(Keys::kPsBon, m_psBon);

    const auto dateTime = map.constFind(Keys::kDateTime);
    if (dateTime != map.constEnd())
        m_dateTime = Json::localTime(dateTime.value());

    Json::readInt(map, Keys::kState, m_state);
    Json::readInt(map, Keys::kSubst, m_subst);
    Json::readInt(map, Keys::kResult, m_result);
    Json::readInt(map, Keys::kChkCps, m_chkCps);
    Json::readInt(map, Keys::kChFl, m_chFl);
    Json::readInt(map, Keys::kChSt, m_chSt);
    const auto disTempSv = map.constFind(Keys::kDisTempSv);
    if (disTempSv != map.constEnd())
        m_disTempSv = disTempSv.value().toInt() != 0;

    const auto details = map.constFind(Keys::kDetails);
    if (details != map.constEnd())
        m_details = details.value().toList();
    const auto additionalData = map.constFind(Keys::kAdditionalData);
    if (additionalData != map.constEnd())
        m_additionalData = additionalData.value().toMap();

    // The paid sum is read only as a pair; a kind outside 0 to 3 is none.
    const auto pdSumType = map.constFind(Keys::kPdSumType);
    const auto pdSum = map.constFind(Keys::kPdSum);
    if (pdSumType != map.constEnd() && pdSum != map.constEnd()) {
        const int type = pdSumType.value().toInt();
        if (type >= 1 && type <= 3) {
            m_pdSumType = type;
            m_pdSum = amountFrom(pdSum.value());
        }
    }

    // Hosts send the change flag as "isChange"; the writer's own "isChg" is read too,
    // so that a written payment reads back with its flag.
    const auto isChange = map.constFind(Keys::kIsChange);
    const auto isChg = isChange != map.constEnd() ? isChange : map.constFind(Keys::kIsChg);
    m_isChg = isChg != map.constEnd() && isChg.value().toBool();
}

FixNumber Payment::totalSumm(bool* ok) const
{
    bool added = true;
    const FixNumber total = PaymentSums::plus(m_summ, m_comission, added);
    if (ok)
        *ok = added;
    return total;
}

QString Payment::detailsJson() const
{
    return QString::fromUtf8(ExactJson::toJson(m_details, QJsonDocument::Compact));
}

void Payment::setDetailsJson(const QString& text)
{
    m_details.clear();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error == QJsonParseError::NoError && document.isArray())
        m_details = document.array().toVariantList();
}

QString Payment::additionalDataJson() const
{
    return QString::fromUtf8(ExactJson::toJson(m_additionalData, QJsonDocument::Compact));
}

void Payment::setAdditionalDataJson(const QString& text)
{
    m_additionalData.clear();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error == QJsonParseError::NoError && document.isObject())
        m_additionalData = document.object().toVariantMap();
}

QVariantMap Payment::toVariantMap() const
{
    QVariantMap map;
    Json::writePositiveId(map, Keys::kId, m_id);
    Json::writePositiveId(map, Keys::kCn, m_cn);
    Json::writePositiveId(map, Keys::kUid, m_uid);
    Json::writePositiveId(map, Keys::kPackId, m_packId);
    Json::writePositiveId(map, Keys::kParentId, m_parentId);
    Json::writePositiveId(map, Keys::kTransactionId, m_transactionId);
    Json::writePositiveId(map, Keys::kCycleId, m_cycleId);
    map.insert(Keys::kProviderId, QString::number(m_providerId));
    map.insert(Keys::kProviderGroupId, QString::number(m_providerGroupId));
    map.insert(Keys::kCurrencyId, QString::number(m_currencyId));

    Json::writeText(map, Keys::kProviderName, m_providerName);
    Json::writeText(map, Keys::kProviderCT, m_providerCT);
    Json::writeText(map, Keys::kProviderInn, m_providerInn);
    Json::writeText(map, Keys::kProviderPhones, m_providerPhones);
    Json::writeText(map, Keys::kProviderAddress, m_providerAddress);
    Json::writeText(map, Keys::kProviderLegalName, m_providerLegalName);
    Json::writeText(map, Keys::kProviderBik, m_providerBik);
    Json::writeText(map, Keys::kAccount, m_account);
    Json::writeText(map, Keys::kStateDescription, m_stateDescription);
    Json::writeText(map, Keys::kResultDescription, m_resultDescription);
    Json::writeText(map, Keys::kComment, m_comment);

    const auto amount = [&map](QLatin1String key, const FixNumber& value) {
        if (value.multiplier() != 0)
            map.insert(key, value.toVariantMap());
    };
    amount(Keys::kSumm, m_summ);
    amount(Keys::kComission, m_comission);
    amount(Keys::kPsCom, m_psCom);
    amount(Keys::kPsBon, m_psBon);

    if (m_dateTime.isValid())
        map.insert(Keys::kDateTime, Json::utcText(m_dateTime));

    const auto nonZero = [&map](QLatin1String key, int value) {
        if (value != 0)
            map.insert(key, value);
    };
    nonZero(Keys::kState, m_state);
    nonZero(Keys::kSubst, m_subst);
    nonZero(Keys::kResult, m_result);
    nonZero(Keys::kChFl, m_chFl);
    nonZero(Keys::kChSt, m_chSt);
    if (m_chkCps > 0)
        map.insert(Keys::kChkCps, m_chkCps);

    map.insert(Keys::kDetails, m_details);
    if (!m_additionalData.isEmpty())
        map.insert(Keys::kAdditionalData, m_additionalData);
    if (m_disTempSv)
        map.insert(Keys::kDisTempSv, 1);
    if (m_pdSumType != 0 && m_pdSumType != 4) {
        map.insert(Keys::kPdSumType, m_pdSumType);
        map.insert(Keys::kPdSum, m_pdSum.toVariantMap());
    }
    map.insert(Keys::kIsChg, m_isChg);
    return map;
}

QString Payment::toJson() const
{
    return QString::fromUtf8(ExactJson::toJson(toVariantMap(), QJsonDocument::Compact));
}

bool Payment::parse(const QString& text, Payment& payment)
{
    payment = Payment();
    QVariantMap object;
    if (!Json::parseObject(text, "PAYMENT PARSING ERROR", object))
        return false;
    payment = Payment(object);
    return true;
}

QByteArray Payment::fingerprint() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_3);
    stream.setByteOrder(QDataStream::BigEndian);
    stream << m_cn << m_packId << m_providerId << m_providerName.toUtf8() << m_currencyId
           << m_account.toUtf8() << m_summ.value() << m_comission.value()
           << m_dateTime.toString(Qt::ISODate).toUtf8() << int(m_details.size());
    for (const QVariant& item : m_details)
        stream << item;
    stream << m_comment << m_psBon.value() << m_psCom.value() << m_uid;
    return bytes;
}

bool Payment::operator==(const Payment& other) const
{
    return m_id == other.m_id && m_cn == other.m_cn && m_uid == other.m_uid && m_packId == other.m_packId
        && m_providerId == other.m_providerId && m_providerGroupId == other.m_providerGroupId
        && m_currencyId == other.m_currencyId && m_parentId == other.m_parentId
        && m_transactionId == other.m_transactionId && m_cycleId == other.m_cycleId
        && m_account == other.m_account && m_summ == other.m_summ && m_comission == other.m_comission
        && m_dateTime == other.m_dateTime && m_state == other.m_state && m_subst == other.m_subst
        && m_result == other.m_result && m_details == other.m_details && m_chkCps == other.m_chkCps
        && m_additionalData == other.m_additionalData && m_chFl == other.m_chFl && m_chSt == other.m_chSt
        && m_psCom == other.m_psCom && m_psBon == other.m_psBon && m_pdSum == other.m_pdSum
        && m_pdSumType == other.m_pdSumType && m_isChg == other.m_isChg;
}

PELMARK_END_NAMESPACE
