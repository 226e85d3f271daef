#pragma once

// The interface of the test plug-in "buildprobe": a module built, like the payment
// plug-in, from the plug-in build of the common library and of the box data types, and
// loaded from disk into a test process that runs the designer's build of them. Objects
// handed over by pointer are the caller's; the plug-in reads them with its own code.

#include "pelmarknamespace.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QtPlugin>

PELMARK_BEGIN_NAMESPACE
class Provider;
class TerminalTheme;
PELMARK_END_NAMESPACE

class IBuildProbe
{
public:
    virtual ~IBuildProbe() = default;

    // The plug-in build's layout descriptions (BuildLayout).
    virtual QStringList layouts() const = 0;
    // Registers the plug-in build's value types and returns the names they got.
    virtual QStringList registerTypes() const = 0;

    // A sum made by the plug-in, and the text of a sum made by the caller.
    virtual QVariant makeSum(int scale, qint64 value) const = 0;
    virtual QString sumText(const QVariant& sum) const = 0;
    // A provider of the plug-in build in a variant, and the name of a provider variant as
    // the plug-in build reads it (empty when the variant holds no provider of its build).
    virtual QVariant makeProvider(qint64 id, const QString& name) const = 0;
    virtual QString providerName(const QVariant& provider) const = 0;

    // The fields of objects made by the caller, read with the plug-in build's code.
    virtual QVariantMap readProvider(const PELMARK_PREPEND_NAMESPACE(Provider) * provider) const = 0;
    virtual QVariantMap readTheme(const PELMARK_PREPEND_NAMESPACE(TerminalTheme) * theme) const = 0;

    // Loads a skin with the plug-in build's own skin class; its error text or the class
    // name and the colour of the main "Labels" style.
    virtual QString loadSkin(const QString& qrcPath) const = 0;
};

#define IBuildProbe_iid "com.quorvex.pelmark.tests.BuildProbe/1"
Q_DECLARE_INTERFACE(IBuildProbe, IBuildProbe_iid)

// The fields that readProvider and readTheme report, read in the same way by the caller.
template <typename P>
QVariantMap providerFields(const P& provider)
{
    return {{QStringLiteral("id"), provider.id()},
            {QStringLiteral("name"), provider.name()},
            {QStringLiteral("groupId"), provider.group().id()},
            {QStringLiteral("groupName"), provider.group().name()},
            {QStringLiteral("phones"), provider.phones()},
            {QStringLiteral("enabled"), provider.isEnabled()},
            {QStringLiteral("blocked"), provider.isBlocked()},
            {QStringLiteral("params"), provider.params().size()},
            {QStringLiteral("barcode"), provider.barcode()},
            {QStringLiteral("fixedSumm"), provider.fixedSumm().toString()}};
}

template <typename T>
QVariantMap themeFields(T& theme)
{
    return {{QStringLiteral("path"), theme.path()},
            {QStringLiteral("fileName"), theme.fileName()},
            {QStringLiteral("gradients"), theme.gradients()},
            {QStringLiteral("oldFormat"), theme.isOldFormat()},
            {QStringLiteral("mainStyles"), QStringList(theme.mainStyles().keys())},
            {QStringLiteral("labelsColor"), theme.mainStyle(QStringLiteral("Labels")).color()},
            {QStringLiteral("textures"), QStringList(theme.textureInfo().files().keys())},
            {QStringLiteral("clipboard"), theme.hasStylePartClipboard()},
            {QStringLiteral("errorString"), theme.errorString()}};
}
