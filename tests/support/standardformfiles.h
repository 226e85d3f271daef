#pragma once

// The form files of a project's seventeen fixed screens, in the order in which a screens
// package holds them.

#include <QString>
#include <QStringList>

namespace StandardFormFiles {

inline const QStringList& inPackageOrder()
{
    static const QStringList names{
        QStringLiteral("providers_form.pmf"),
        QStringLiteral("providers_search_form.pmf"),
        QStringLiteral("provider_parameters_form.pmf"),
        QStringLiteral("comissionInfoView.pmf"),
        QStringLiteral("payment_form.pmf"),
        QStringLiteral("payment_paybox_form.pmf"),
        QStringLiteral("message_form.pmf"),
        QStringLiteral("changeProvider.pmf"),
        QStringLiteral("checksView.pmf"),
        QStringLiteral("payPackView.pmf"),
        QStringLiteral("payPackItemView.pmf"),
        QStringLiteral("inputSummView.pmf"),
        QStringLiteral("onlineCheckView.pmf"),
        QStringLiteral("paySearchView.pmf"),
        QStringLiteral("payment_detail_form.pmf"),
        QStringLiteral("terminalInformationView.pmf"),
        QStringLiteral("popups_form.pmf"),
    };
    return names;
}

}  // namespace StandardFormFiles
