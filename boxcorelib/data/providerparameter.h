#pragma once

#include "pelmarknamespace.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

PELMARK_BEGIN_NAMESPACE

// One input parameter of a provider; parameters form a tree through items().
class ProviderParameter
{
public:
    ProviderParameter();
    ProviderParameter(const ProviderParameter& other);
    ProviderParameter(ProviderParameter&& other) noexcept;
    ProviderParameter& operator=(const ProviderParameter& other);
    ProviderParameter& operator=(ProviderParameter&& other) noexcept;
    ~ProviderParameter();

    qint64 id() const { return m_id; }
    void setId(const qint64& id) { m_id = id; }

    qint64 providerId() const { return m_providerId; }
    void setProviderId(const qint64& providerId) { m_providerId = providerId; }

    qint64 parentId() const { return m_parentId; }
    void setParentId(const qint64& parentId) { m_parentId = parentId; }

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    QString label() const { return m_label; }
    void setLabel(const QString& label) { m_label = label; }

    int pos() const { return m_pos; }
    void setPos(const int& pos) { m_pos = pos; }

    QString checkLabel() const { return m_checkLabel; }
    void setCheckLabel(const QString& checkLabel) { m_checkLabel = checkLabel; }

    QString regexp() const { return m_regexp; }
    void setRegexp(const QString& regexp) { m_regexp = regexp; }

    QString mask() const { return m_mask; }
    void setMask(const QString& mask) { m_mask = mask; }

    QString value() const { return m_value; }
    // Sets the value and leaves the valid mark alone.
    void setValue(const QString& value) { m_value = value; }
    // Sets the value from a variant; valid tells whether the whole value matches regexp.
    void setValue(const QVariant& value, const QString& regexp);

    QString keyboardType() const { return m_keyboardType; }
    void setKeyboardType(const QString& keyboardType) { m_keyboardType = keyboardType; }

    QString keyboardLanguage() const { return m_keyboardLanguage; }
    void setKeyboardLanguage(const QString& keyboardLanguage) { m_keyboardLanguage = keyboardLanguage; }

    QString keyboardLayout() const { return m_keyboardLayout; }
    void setKeyboardLayout(const QString& keyboardLayout) { m_keyboardLayout = keyboardLayout; }

    qint64 kind() const { return m_kind; }
    void setKind(const qint64& kind) { m_kind = kind; }

    QString data() const { return m_data; }
    void setData(const QString& data) { m_data = data; }

    int barcodeStart() const { return m_barcodeStart; }
    void setBarcodeStart(const int& barcodeStart) { m_barcodeStart = barcodeStart; }

    int barcodeFinish() const { return m_barcodeFinish; }
    void setBarcodeFinish(const int& barcodeFinish) { m_barcodeFinish = barcodeFinish; }

    QList<ProviderParameter>& items() { return m_items; }
    QList<ProviderParameter> items() const { return m_items; }
    void setItems(const QList<ProviderParameter>& items) { m_items = items; }

    // Predefined choices: shown text -> parameter value.
    QVariantMap values() const { return m_values; }
    void setValues(const QVariantMap& values) { m_values = values; }

    // The position a variant gives: -1 for an invalid or null variant, otherwise the variant
    // as an integer; a variant that is not an integer gives 0 in the designer's build and -1
    // in the plug-in's. True when the variant converted.
    bool setBarcodeStart(const QVariant& barcodeStart);
    bool setBarcodeFinish(const QVariant& barcodeFinish);

    bool isValid() const { return m_valid; }
    void setValid(const bool& valid) { m_valid = valid; }

    int flags() const { return m_flags; }
    void setFlags(int flags) { m_flags = flags; }

    // Bit 0: asked only while the value is empty.
    bool isAskedOnlyIfEmpty() const { return flagBit(0); }
    // Bits 1 and 2 are carried without a reader.
    bool isFlag1() const { return flagBit(1); }
    bool isFlag2() const { return flagBit(2); }
    // Bit 3: never asked for. In the plug-in's build also a parameter whose children all
    // hold bit 3 in their own flags (each build's rule in providerparameter_<build>.cpp).
    bool isHidden() const;

    // Compact leaves out empty texts and empty containers. Children are always compact.
    QVariantMap toVariantMap(bool compact) const;

    bool operator==(const ProviderParameter& other) const;
    bool operator!=(const ProviderParameter& other) const { return !(*this == other); }

private:
    bool flagBit(int bit) const { return ((m_flags >> bit) & 1) != 0; }
    // What setBarcodeStart and setBarcodeFinish store, each build by its own rule
    // (providerparameter_designer.cpp, providerparameter_plugin.cpp).
    static bool barcodePosition(const QVariant& value, int& position);

    qint64 m_id = -1;
    qint64 m_providerId = -1;
    qint64 m_parentId = -1;
    QString m_name;
    QString m_label;
    int m_pos = -1;
    QString m_checkLabel;
    QString m_regexp;
    QString m_mask;
    QString m_value;
    QString m_keyboardType;
    QString m_keyboardLanguage;
    QString m_keyboardLayout;
    qint64 m_kind = -1;
    QString m_data;
    int m_barcodeStart = -1;
    int m_barcodeFinish = -1;
    QList<ProviderParameter> m_items;
    QVariantMap m_values;
    bool m_valid = false;
    int m_flags = 0;
};

PELMARK_END_NAMESPACE
