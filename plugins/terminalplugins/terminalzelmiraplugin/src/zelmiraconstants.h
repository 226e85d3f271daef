#pragma once

// The plug-in's fixed names and numbers: what the host and the designer know it by, the
// files of its four screens and the destinations of its messages.

#include "pelmarknamespace.h"

#include <QLatin1String>
#include <QtGlobal>

PELMARK_BEGIN_NAMESPACE

namespace ZelmiraConstants {

// The one provider whose payments the plug-in serves.
inline constexpr qint64 kProviderId = 1586;
// The folder of the plug-in's forms inside a form project's "providerPluginForms".
inline constexpr int kPluginNumber = 1;
inline constexpr QLatin1String kVersion("4.1.27");
inline constexpr QLatin1String kReplyChannel("zelMiraReply");

// The forms built into the plug-in, under the resource folder.
inline constexpr QLatin1String kFormResourceFolder(":/zelmiraplugin/resources/forms/");
inline constexpr QLatin1String kStartForm("start_form.pmf");
inline constexpr QLatin1String kInputParameterForm("input_parameter_form.pmf");
inline constexpr QLatin1String kInputListParameterForm("input_list_parameter_form.pmf");
inline constexpr QLatin1String kInputDateParameterForm("input_date_parameter_form.pmf");
inline constexpr QLatin1String kStartScreenView("startScreenView");

// Outgoing messages: the destinations of the viewer's sendMessage and the keys of their data.
inline constexpr QLatin1String kSendStompMessage("sendStompMessage");
inline constexpr QLatin1String kNeedClose("needClose");
inline constexpr QLatin1String kShowProviderParameterForm("showProviderParameterForm");
inline constexpr QLatin1String kServiceDestination("/app/zelMiraRequest");
inline constexpr QLatin1String kDestinationKey("destination");
inline constexpr QLatin1String kMessageDataKey("messageData");
inline constexpr QLatin1String kProviderIdKey("providerId");
inline constexpr QLatin1String kDataKey("data");
inline constexpr QLatin1String kAccountKey("account");

// Incoming answers carry the answer map under "message", matched by its "uid".
inline constexpr QLatin1String kMessageKey("message");
inline constexpr QLatin1String kUidKey("uid");

// The keys that a request map adds to its parameters.
inline constexpr QLatin1String kFunctionKey("function");
inline constexpr QLatin1String kCurrencyIdKey("currencyId");

}  // namespace ZelmiraConstants

PELMARK_END_NAMESPACE
