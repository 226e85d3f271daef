// The test plug-in: the plug-in build's types behind IBuildProbe.

#include "buildlayout.h"
#include "buildprobeinterface.h"
#include "fixnumber.h"
#include "provider.h"
#include "terminaltheme.h"

#include <QMetaType>
#include <QObject>

// The shared value types are written unqualified below. In this build Provider resolves to
// PelmarkPlugin::Provider, the name the test expects to read back.
PELMARK_USE_NAMESPACE

class BuildProbePlugin : public QObject, public IBuildProbe
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IBuildProbe_iid)
    Q_INTERFACES(IBuildProbe)

public:
    QStringList layouts() const override { return BuildLayout::boxData() + BuildLayout::commonWidgets(); }

    QStringList registerTypes() const override
    {
        // Provider is registered without a given name, so Qt uses the one its meta-type
        // declaration carries. Both names are then read back by id, so the caller sees what Qt
        // recorded.
        const int provider = qRegisterMetaType<Provider>();
        const int sum = qRegisterMetaType<FixNumber>("FixNumber");
        return {QString::fromLatin1(QMetaType::typeName(provider)),
                QString::fromLatin1(QMetaType::typeName(sum))};
    }

    QVariant makeSum(int scale, qint64 value) const override
    {
        return QVariant::fromValue(FixNumber(scale, value));
    }
    QString sumText(const QVariant& sum) const override
    {
        // A variant of an unrelated type gives an empty text here, where value() alone would give
        // the text of a default FixNumber.
        return sum.canConvert<FixNumber>() ? sum.value<FixNumber>().toString() : QString();
    }

    QVariant makeProvider(qint64 id, const QString& name) const override
    {
        Provider provider;
        provider.setId(id);
        provider.setName(name);
        return QVariant::fromValue(provider);
    }
    QString providerName(const QVariant& provider) const override
    {
        // The ids are compared exactly. A Provider from the host's build has another id, so it
        // yields an empty name.
        if (provider.userType() != qMetaTypeId<Provider>())
            return QString();
        return provider.value<Provider>().name();
    }

    QVariantMap readProvider(const Provider* provider) const override { return providerFields(*provider); }
    QVariantMap readTheme(const TerminalTheme* theme) const override
    {
        return themeFields(const_cast<TerminalTheme&>(*theme));
    }

    QString loadSkin(const QString& qrcPath) const override
    {
        TerminalTheme theme;
        if (!theme.load(qrcPath))
            return theme.errorString();
        // A loaded skin gives, for example, "PelmarkPlugin::TerminalTheme blue"; a failed load
        // gives the error text instead.
        return QString::fromLatin1(theme.metaObject()->className()) + QLatin1Char(' ')
            + theme.mainStyle(QStringLiteral("Labels")).color();
    }
};

#include "buildprobeplugin.moc"
