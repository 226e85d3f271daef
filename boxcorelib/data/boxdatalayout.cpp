// The layouts of the box data types that cross the plug-in interface by pointer.

#include "buildlayout.h"
#include "currency.h"
#include "provider.h"
#include "providersgroup.h"

PELMARK_BEGIN_NAMESPACE

QStringList BuildLayout::boxData()
{
    const ProvidersGroup group;
    const Provider provider;
    const Currency currency;
    return {
        Line<ProvidersGroup>("ProvidersGroup", group)
            .member("m_id", &ProvidersGroup::m_id)
            .member("m_name", &ProvidersGroup::m_name)
            .member("m_relevance", &ProvidersGroup::m_relevance)
            .member("m_description", &ProvidersGroup::m_description)
            .text(),
        Line<Provider>("Provider", provider)
            .member("m_id", &Provider::m_id)
            .member("m_group", &Provider::m_group)
            .member("m_name", &Provider::m_name)
            .member("m_aliases", &Provider::m_aliases)
            .member("m_services", &Provider::m_services)
            .member("m_region", &Provider::m_region)
            .member("m_legalName", &Provider::m_legalName)
            .member("m_checkName", &Provider::m_checkName)
            .member("m_description", &Provider::m_description)
            .member("m_inn", &Provider::m_inn)
            .member("m_address", &Provider::m_address)
            .member("m_site", &Provider::m_site)
            .member("m_imageHash", &Provider::m_imageHash)
            .member("m_imageFileName", &Provider::m_imageFileName)
            .member("m_phones", &Provider::m_phones)
            .member("m_noFiscalDoc", &Provider::m_noFiscalDoc)
            .member("m_noBonus", &Provider::m_noBonus)
            .member("m_splitByCommission", &Provider::m_splitByCommission)
            .member("m_printTwoSplittedDoc", &Provider::m_printTwoSplittedDoc)
            .member("m_blocked", &Provider::m_blocked)
            .member("m_enabled", &Provider::m_enabled)
            .member("m_params", &Provider::m_params)
            .member("m_barcode", &Provider::m_barcode)
            .member("m_fixedSumm", &Provider::m_fixedSumm)
            .text(),
        Line<Currency>("Currency", currency)
            .member("m_number", &Currency::m_number)
            .member("m_alphaCode", &Currency::m_alphaCode)
            .member("m_multiplier", &Currency::m_multiplier)
            .member("m_localeName", &Currency::m_localeName)
            .member("m_symbol", &Currency::m_symbol)
            .member("m_symbolExt", &Currency::m_symbolExt)
            .text(),
    };
}

PELMARK_END_NAMESPACE
