// The layouts of the box data types that cross the plug-in interface by pointer.

#include "boxinfo.h"
#include "buildlayout.h"
#include "currency.h"
#include "provider.h"
#include "providersgroup.h"

// boxData() forms pointers to data members of five classes, so those members must be accessible to
// BuildLayout: where one is private, its class has to name BuildLayout as a friend. The same holds
// for a type added here later.
PELMARK_BEGIN_NAMESPACE

QStringList BuildLayout::boxData()
{
    // Each type gets one default-built object, which is handed to its Line below. A const object
    // without an initialiser compiles only if its class has a user-provided default constructor or
    // defaults for its fields, so a type that loses these stops the build here. The objects live
    // until the function returns, longer than the Line chains that receive them.
    const ProvidersGroup group;
    const Provider provider;
    const Currency currency;
    const PayLimits payLimits;
    const BoxInfo box;
    // The result holds one text per type, in the order written here, since a braced list is
    // evaluated from left to right. Each chain starts with the type's name, adds name and pointer
    // pairs, and ends with text(). The compiler checks the pointers but not the quoted names:
    // renaming m_inn breaks &Provider::m_inn, while "m_inn" has to be changed by hand. A field
    // that is added to a class but not listed here causes no error, so a change to any of the five
    // classes has to be carried over to its chain.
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
            .member("m_nameRu", &Currency::m_nameRu)
            .member("m_nameEn", &Currency::m_nameEn)
            .text(),
        Line<PayLimits>("PayLimits", payLimits)
            .member("m_id", &PayLimits::m_id)
            .member("m_noPeriodLimit", &PayLimits::m_noPeriodLimit)
            .member("m_periodLen", &PayLimits::m_periodLen)
            .member("m_periodSummSetTo", &PayLimits::m_periodSummSetTo)
            .member("m_noLimit", &PayLimits::m_noLimit)
            .member("m_minLimit", &PayLimits::m_minLimit)
            .member("m_checkPeriodLimit", &PayLimits::m_checkPeriodLimit)
            .text(),
        Line<BoxInfo>("BoxInfo", box)
            .member("m_dealerId", &BoxInfo::m_dealerId)
            .member("m_boxId", &BoxInfo::m_boxId)
            .member("m_boxHwSwId", &BoxInfo::m_boxHwSwId)
            .member("m_boxCashCode", &BoxInfo::m_boxCashCode)
            .member("m_currency", &BoxInfo::m_currency)
            .member("m_activationDt", &BoxInfo::m_activationDt)
            .member("m_lastCheckNumber", &BoxInfo::m_lastCheckNumber)
            .member("m_texts", &BoxInfo::m_texts)
            .member("m_payLimits", &BoxInfo::m_payLimits)
            .text(),
    };
}

PELMARK_END_NAMESPACE
