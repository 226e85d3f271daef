#pragma once

// What the tests of the payment plug-in's flows know its screens by: the object names of
// its forms' widgets, the registration's fixed texts and the person that a registration
// walk enters.

#include <QString>
#include <QStringList>

namespace ZelmiraNames {

// The start screen.
inline const QString kRegistration = QStringLiteral("btnZelmiraPluginStartScreenRegistration");
inline const QString kTemplates = QStringLiteral("btnZelmiraPluginStartScreenGetTemplates");
inline const QString kPayByCode = QStringLiteral("btnZelmiraPluginStartScreenPayByCode");
// The free-text screen.
inline const QString kTextEdit = QStringLiteral("ZelmiraPluginInputParameterLineEdit");
inline const QString kTextLabel = QStringLiteral("ZelmiraPluginInputParameterLabel");
inline const QString kTextNext = QStringLiteral("btnZelmiraPluginInputParameterNext");
inline const QString kTextBack = QStringLiteral("btnZelmiraPluginInputParameterPrevious");
// The list screen.
inline const QString kList = QStringLiteral("zelMiraPluginInputListParameterListWidget");
inline const QString kListLabel = QStringLiteral("ZelmiraPluginInputListParameterLabel");
inline const QString kListBack = QStringLiteral("btnZelmiraPluginInputListParameterPrevious");
// The date screen.
inline const QString kDateLabel = QStringLiteral("zelMiraPluginInputDateChooseParameterLabel");
inline const QString kDateNext = QStringLiteral("btnZelmiraPluginInputDateChooseParameterNext");
inline const QString kDateBack = QStringLiteral("btnZelmiraPluginInputDateChooseParameterPrevious");
inline const QString kDay = QStringLiteral("zelMiraPluginInputDateChooseParameterDayEditor");
inline const QString kMonth = QStringLiteral("zelMiraPluginInputDateChooseParameterMonthEditor");
inline const QString kYear = QStringLiteral("zelMiraPluginInputDateChooseParameterYearEditor");
// The message screen.
inline const QString kOk = QStringLiteral("btnMessagesBoxOk");
inline const QString kYes = QStringLiteral("btnMessagesBoxYes");
inline const QString kNo = QStringLiteral("btnMessagesBoxNo");
inline const QString kMessageText = QStringLiteral("lblMessageBoxMessage");

// The registration's texts.
inline const QString kWaiting = QStringLiteral("Zelmira registration, please wait...");
inline const QString kQuestion = QStringLiteral("Now you must input document parameters");
inline const QString kNoAnswer = QStringLiteral("Registration fails. No ansver from server");
inline const QString kUnknown = QStringLiteral("Registration fails. Unknown ansver from server");

// The phone and the three names that a walk enters, and the keys of a request with them
// alone.
inline const QStringList kPerson{QStringLiteral("9123456789"), QStringLiteral("Ivanov"),
                                 QStringLiteral("Ivan"), QStringLiteral("Ivanovich")};
inline const QStringList kPersonKeys{QStringLiteral("currencyId"), QStringLiteral("firstName"),
                                     QStringLiteral("function"),   QStringLiteral("lastName"),
                                     QStringLiteral("phone"),      QStringLiteral("secondName"),
                                     QStringLiteral("uid")};

}  // namespace ZelmiraNames
