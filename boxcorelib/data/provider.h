#pragma once

#include "buildlayout.h"
#include "fixnumber.h"
#include "pelmarknamespace.h"
#include "providerparameter.h"
#include "providersgroup.h"

#include <QList>
#include <QMetaType>
#include <QString>

PELMARK_BEGIN_NAMESPACE

// A payment recipient of the dealer's terminal, with its group, input parameters and image.
class Provider
{
public:
    Provider();
    Provider(const Provider& other);
    Provider& operator=(const Provider& other);
    ~Provider();

    qint64 id() const { return m_id; }
    void setId(const qint64& id) { m_id = id; }

    ProvidersGroup group() const { return m_group; }
    void setGroup(const ProvidersGroup& group) { m_group = group; }
    qint64 groupId() const { return m_group.id(); }
    QString groupName() const { return m_group.name(); }

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    QString aliases() const { return m_aliases; }
    void setAliases(const QString& aliases) { m_aliases = aliases; }

    QString services() const { return m_services; }
    void setServices(const QString& services) { m_services = services; }

    QString region() const { return m_region; }
    void setRegion(const QString& region) { m_region = region; }

    QString legalName() const { return m_legalName; }
    void setLegalName(const QString& legalName) { m_legalName = legalName; }

    QString checkName() const { return m_checkName; }
    void setCheckName(const QString& checkName) { m_checkName = checkName; }

    QString description() const { return m_description; }
    void setDescription(const QString& description) { m_description = description; }

    QString inn() const { return m_inn; }
    void setInn(const QString& inn) { m_inn = inn; }

    QString address() const { return m_address; }
    void setAddress(const QString& address) { m_address = address; }

    QString site() const { return m_site; }
    void setSite(const QString& site) { m_site = site; }

    QString imageHash() const { return m_imageHash; }
    void setImageHash(const QString& imageHash) { m_imageHash = imageHash; }

    QString imageFileName() const { return m_imageFileName; }
    void setImageFileName(const QString& imageFileName) { m_imageFileName = imageFileName; }

    QString phones() const { return m_phones; }
    void setPhones(const QString& phones) { m_phones = phones; }

    bool noFiscalDoc() const { return m_noFiscalDoc; }
    void setNoFiscalDoc(bool noFiscalDoc) { m_noFiscalDoc = noFiscalDoc; }

    bool noBonus() const { return m_noBonus; }
    void setNoBonus(bool noBonus) { m_noBonus = noBonus; }

    bool splitByCommission() const { return m_splitByCommission; }
    void setSplitByCommission(bool splitByCommission) { m_splitByCommission = splitByCommission; }

    bool printTwoSplittedDoc() const { return m_printTwoSplittedDoc; }
    void setPrintTwoSplittedDoc(bool printTwoSplittedDoc) { m_printTwoSplittedDoc = printTwoSplittedDoc; }

    bool isBlocked() const { return m_blocked; }
    void setBlocked(bool blocked) { m_blocked = blocked; }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Top-level input parameters, each with its children.
    QList<ProviderParameter>& params() { return m_params; }
    QList<ProviderParameter> params() const { return m_params; }
    void setParams(const QList<ProviderParameter>& params) { m_params = params; }

    // The search text (a scanned barcode) with which the provider was chosen.
    QString barcode() const { return m_barcode; }
    void setBarcode(const QString& barcode) { m_barcode = barcode; }

    FixNumber fixedSumm() const { return m_fixedSumm; }
    void setFixedSumm(const FixNumber& fixedSumm) { m_fixedSumm = fixedSumm; }

    // The plug-in build's own operations (provider_plugin.cpp); the designer's build has no
    // definition of them, so a call there fails to link.

    // The id under which the payment service knows the provider. The record keeps one
    // layout in both builds and carries no second id, so this is id.
    qint64 realId() const;
    // Whether the provider's group is group 12.
    bool isGroup12() const;
    // Whether the barcode text can supply the parameters: it is not empty, at least one
    // parameter takes a part of it (barcodeStart 0 or above, barcodeFinish above it), and
    // every such part ends within the text.
    bool barcodeMatchesParams() const;

    // barcode takes no part in the comparison.
    bool operator==(const Provider& other) const;
    bool operator!=(const Provider& other) const { return !(*this == other); }

private:
    PELMARK_LAYOUT_ACCESS
    qint64 m_id = -1;
    ProvidersGroup m_group;
    QString m_name;
    QString m_aliases;
    QString m_services;
    QString m_region;
    QString m_legalName;
    QString m_checkName;
    QString m_description;
    QString m_inn;
    QString m_address;
    QString m_site;
    QString m_imageHash;
    QString m_imageFileName;
    QString m_phones;
    bool m_noFiscalDoc = false;
    bool m_noBonus = false;
    bool m_splitByCommission = false;
    bool m_printTwoSplittedDoc = false;
    bool m_blocked = false;
    bool m_enabled = false;
    QList<ProviderParameter> m_params;
    QString m_barcode;
    FixNumber m_fixedSumm = FixNumber(100);
};

PELMARK_END_NAMESPACE

// Travels by value in signals (registered at run time under the name "Provider", in the
// plug-in build "PelmarkPlugin::Provider").
Q_DECLARE_METATYPE(PELMARK_PREPEND_NAMESPACE(Provider))
