/*
 * Copies, moves, compares and writes out a provider parameter, and stores its value together with
 * the result of the regexp check. Children are held by value in the parameter's own list, so
 * comparison and the map form work down the whole tree. The barcode setters leave the conversion
 * to barcodePosition(), which is defined separately for each build.
 */
#include "providerparameter.h"

#include <QRegExp>
#include <QVariantList>

#include <utility>

PELMARK_BEGIN_NAMESPACE

ProviderParameter::ProviderParameter() = default;

ProviderParameter::ProviderParameter(const ProviderParameter& other) = default;

// Texts and containers are taken over, while numbers and marks are copied, so the source keeps its
// ids and flags. The initializers follow the declaration order of the members, which is the order
// they run in.
ProviderParameter::ProviderParameter(ProviderParameter&& other) noexcept
    : m_id(other.m_id)
    , m_providerId(other.m_providerId)
    , m_parentId(other.m_parentId)
    , m_name(std::move(other.m_name))
    , m_label(std::move(other.m_label))
    , m_pos(other.m_pos)
    , m_checkLabel(std::move(other.m_checkLabel))
    , m_regexp(std::move(other.m_regexp))
    , m_mask(std::move(other.m_mask))
    , m_value(std::move(other.m_value))
    , m_keyboardType(std::move(other.m_keyboardType))
    , m_keyboardLanguage(std::move(other.m_keyboardLanguage))
    , m_keyboardLayout(std::move(other.m_keyboardLayout))
    , m_kind(other.m_kind)
    , m_data(std::move(other.m_data))
    , m_barcodeStart(other.m_barcodeStart)
    , m_barcodeFinish(other.m_barcodeFinish)
    , m_items(std::move(other.m_items))
    , m_values(std::move(other.m_values))
    , m_valid(other.m_valid)
    , m_flags(other.m_flags)
{
    // Leave the source's texts null and its containers empty whatever the container
    // move leaves behind.
    other.m_items.clear();
    other.m_values.clear();
}

ProviderParameter& ProviderParameter::operator=(const ProviderParameter& other) = default;

// Swaps texts and containers instead of clearing them: the source ends up with this object's
// former ones and keeps them until it is destroyed or assigned again. A new field has to be added
// both here and in the move constructor.
ProviderParameter& ProviderParameter::operator=(ProviderParameter&& other) noexcept
{
    if (this == &other)
        return *this;
    m_id = other.m_id;
    m_providerId = other.m_providerId;
    m_parentId = other.m_parentId;
    m_name.swap(other.m_name);
    m_label.swap(other.m_label);
    m_pos = other.m_pos;
    m_checkLabel.swap(other.m_checkLabel);
    m_regexp.swap(other.m_regexp);
    m_mask.swap(other.m_mask);
    m_value.swap(other.m_value);
    m_keyboardType.swap(other.m_keyboardType);
    m_keyboardLanguage.swap(other.m_keyboardLanguage);
    m_keyboardLayout.swap(other.m_keyboardLayout);
    m_kind = other.m_kind;
    m_data.swap(other.m_data);
    m_barcodeStart = other.m_barcodeStart;
    m_barcodeFinish = other.m_barcodeFinish;
    m_items.swap(other.m_items);
    m_values.swap(other.m_values);
    m_valid = other.m_valid;
    m_flags = other.m_flags;
    return *this;
}

ProviderParameter::~ProviderParameter() = default;

void ProviderParameter::setValue(const QVariant& value, const QString& regexp)
{
    // The text is stored before the check and stays even when it fails, so isValid() has to be
    // asked separately.
    m_value = value.toString();
    // A null variant is invalid whatever the regexp is, even one that would accept an empty text.
    if (value.isNull()) {
        m_valid = false;
        return;
    }
    // The whole value must match, not a part of it.
    QRegExp expression(regexp);
    // With the regexp "[0-9]{4}", "1234" is valid and "12345" is not, although it contains four
    // digits.
    m_valid = expression.exactMatch(m_value);
}

// The stored position changes even when the result is false: a null variant sets it to -1.
bool ProviderParameter::setBarcodeStart(const QVariant& barcodeStart)
{
    return barcodePosition(barcodeStart, m_barcodeStart);
}

bool ProviderParameter::setBarcodeFinish(const QVariant& barcodeFinish)
{
    return barcodePosition(barcodeFinish, m_barcodeFinish);
}

QVariantMap ProviderParameter::toVariantMap(bool compact) const
{
    QVariantMap map;
    // In the compact form an empty text loses its key, so a reader must take a missing key as
    // empty. Name, pos, kind, value and flags bypass this and are written in both forms.
    const auto putText = [&map, compact](const QString& key, const QString& text) {
        if (!compact || !text.isEmpty())
            map.insert(key, text);
    };

    map.insert(QStringLiteral("name"), m_name);
    putText(QStringLiteral("label"), m_label);
    map.insert(QStringLiteral("pos"), m_pos);
    putText(QStringLiteral("checkLabel"), m_checkLabel);
    putText(QStringLiteral("regexp"), m_regexp);
    putText(QStringLiteral("mask"), m_mask);
    putText(QStringLiteral("data"), m_data);
    map.insert(QStringLiteral("kind"), m_kind);
    map.insert(QStringLiteral("value"), m_value);
    map.insert(QStringLiteral("flags"), m_flags);
    // The positions are written only as a pair: a start of 3 with a finish of -1 writes neither.
    if (m_barcodeStart >= 0 && m_barcodeFinish >= 0) {
        map.insert(QStringLiteral("barcodeStart"), m_barcodeStart);
        map.insert(QStringLiteral("barcodeFinish"), m_barcodeFinish);
    }
    if (!compact || !m_items.isEmpty()) {
        QVariantList children;
        children.reserve(m_items.size());
        for (const ProviderParameter& child : m_items)
            children.append(child.toVariantMap(true));
        map.insert(QStringLiteral("items"), children);
    }
    if (!compact || !m_values.isEmpty())
        map.insert(QStringLiteral("values"), m_values);
    return map;
}

// The valid mark and the barcode positions take no part, so parameters that differ only in these
// are equal. Comparing the item lists calls this operator again for the children.
bool ProviderParameter::operator==(const ProviderParameter& other) const
{
    return m_id == other.m_id && m_providerId == other.m_providerId && m_parentId == other.m_parentId
        && m_name == other.m_name && m_label == other.m_label && m_pos == other.m_pos
        && m_checkLabel == other.m_checkLabel && m_regexp == other.m_regexp && m_mask == other.m_mask
        && m_value == other.m_value && m_keyboardType == other.m_keyboardType
        && m_keyboardLanguage == other.m_keyboardLanguage && m_keyboardLayout == other.m_keyboardLayout
        && m_flags == other.m_flags && m_kind == other.m_kind && m_data == other.m_data
        && m_items == other.m_items && m_values == other.m_values;
}

PELMARK_END_NAMESPACE
