/*
 * Fills payment limits from the host's key/value map and guards the box record's fixed array of
 * texts against bad indexes. Reading a map overwrites every limit field, so nothing survives from
 * an earlier read, even when the answer is false. Whether the limits are usable is a separate
 * test, isValid, which the reader does not run.
 */
#include "boxinfo.h"

#include <QDebug>

PELMARK_BEGIN_NAMESPACE

bool PayLimits::isValid() const
{
    return m_id > 0 && (m_noLimit || m_minLimit.multiplier() != 0);
}

// An empty map does not give a default object: noLimit becomes true and checkPeriodLimit false,
// the reverse of their member initialisers.
bool PayLimits::fromVariantMap(const QVariantMap& map, const Currency& currency)
{
    // Read before the amounts because their warning names the limits by this id.
    const QVariant id = map.value(QStringLiteral("id"));
    m_id = id.isValid() && !id.isNull() ? id.toLongLong() : -1;
    m_noPeriodLimit = map.value(QStringLiteral("noPeriodLimit"), false).toBool();
    m_periodLen = map.value(QStringLiteral("periodLen"), 0).toInt();

    bool allRead = true;
    const auto readAmount = [&](const QString& key, FixNumber& field) {
        // Reset ahead of the checks, so an absent key or an invalid currency leaves 0 at
        // multiplier 100.
        field = FixNumber(100, qint64(0));
        if (!currency.isValid() || !map.contains(key))
            return;
        FixNumber amount(currency.multiplier(), qint64(0));
        const double number = map.value(key).toDouble();
        if (!amount.fromDouble(number)) {
            qWarning().noquote() << QStringLiteral("Pay limits %1: \"%2\" %3 is not an amount of %4 minor "
                                                   "units in 64 bits; it stays 0")
                                        .arg(m_id)
                                        .arg(key)
                                        .arg(number)
                                        .arg(currency.multiplier());
            // Reading goes on after a failure: a refused periodSummSetTo does not keep minLimit
            // from being read.
            allRead = false;
            return;
        }
        field = amount;
    };
    readAmount(QStringLiteral("periodSummSetTo"), m_periodSummSetTo);
    m_noLimit = map.value(QStringLiteral("noLimit"), true).toBool();
    readAmount(QStringLiteral("minLimit"), m_minLimit);
    m_checkPeriodLimit = map.value(QStringLiteral("checkPeriodLimit"), false).toBool();
    return allRead;
}

bool PayLimits::operator==(const PayLimits& other) const
{
    return m_id == other.m_id && m_noPeriodLimit == other.m_noPeriodLimit && m_periodLen == other.m_periodLen
        && m_periodSummSetTo == other.m_periodSummSetTo && m_noLimit == other.m_noLimit
        && m_minLimit == other.m_minLimit && m_checkPeriodLimit == other.m_checkPeriodLimit;
}

QString BoxInfo::text(int index) const
{
    return index >= 0 && index < kTextCount ? m_texts[index] : QString();
}

void BoxInfo::setText(int index, const QString& text)
{
    if (index >= 0 && index < kTextCount)
        m_texts[index] = text;
}

PELMARK_END_NAMESPACE
