// The payment plug-in carries its own build of the common library and of the box data
// types and is loaded into the designer's process. These tests load a plug-in built the
// same way into a process that has registered the designer's types, and check that the
// two builds neither share nor clash on meta-types, that the shared value types pass
// between them, and that objects handed over by pointer read the same in both.

#include "buildlayout.h"
#include "buildprobeinterface.h"
#include "fixnumber.h"
#include "provider.h"
#include "terminaltheme.h"

#include <QFile>
#include <QMetaType>
#include <QPluginLoader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TestPluginBuild : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void typesStayApart();
    void sharedSums_data();
    void sharedSums();
    void providersByValue();
    void layoutsMatch();
    void providersByPointer_data();
    void providersByPointer();
    void themeByPointer();
    void pluginSkin();

private:
    IBuildProbe* m_probe = nullptr;
    QStringList m_pluginTypes;
    int m_designerProvider = 0;
};

void TestPluginBuild::initTestCase()
{
    // The designer registers its types before any plug-in is loaded.
    m_designerProvider = qRegisterMetaType<Provider>("Provider");
    qRegisterMetaType<FixNumber>("FixNumber");

    QPluginLoader loader(QStringLiteral(BUILD_PROBE_PATH));
    QVERIFY2(loader.load(), qPrintable(loader.errorString()));
    m_probe = qobject_cast<IBuildProbe*>(loader.instance());
    QVERIFY(m_probe);
    m_pluginTypes = m_probe->registerTypes();
}

void TestPluginBuild::typesStayApart()
{
    QCOMPARE(m_pluginTypes, (QStringList{"PelmarkPlugin::Provider", "FixNumber"}));
    // The designer's provider keeps its name, id and size; the plug-in's is a type of its own.
    QCOMPARE(QMetaType::type("Provider"), m_designerProvider);
    QCOMPARE(QMetaType::sizeOf(m_designerProvider), int(sizeof(Provider)));
    const int pluginProvider = QMetaType::type("PelmarkPlugin::Provider");
    QVERIFY(pluginProvider != QMetaType::UnknownType);
    QVERIFY(pluginProvider != m_designerProvider);
    // The shared sum type is one type in both builds.
    QCOMPARE(QMetaType::type("FixNumber"), qMetaTypeId<FixNumber>());
    QCOMPARE(QMetaType::sizeOf(qMetaTypeId<FixNumber>()), int(sizeof(FixNumber)));
}

void TestPluginBuild::sharedSums_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<qint64>("value");
    QTest::newRow("cents") << 100 << qint64(12345);
    QTest::newRow("negative") << 100 << qint64(-5);
    QTest::newRow("thousandths") << 1000 << qint64(1);
    QTest::newRow("large") << 100 << qint64(922337203685477580);
}

void TestPluginBuild::sharedSums()
{
    QFETCH(int, scale);
    QFETCH(qint64, value);
    const FixNumber expected(scale, value);
    const QVariant fromPlugin = m_probe->makeSum(scale, value);
    QCOMPARE(fromPlugin.userType(), qMetaTypeId<FixNumber>());
    QCOMPARE(fromPlugin.value<FixNumber>(), expected);
    QCOMPARE(m_probe->sumText(QVariant::fromValue(expected)), expected.toString());
    // A copy made here of the plug-in's value, and one made there of ours.
    const QVariant copy = fromPlugin;
    QCOMPARE(m_probe->sumText(copy), expected.toString());
}

void TestPluginBuild::providersByValue()
{
    const QVariant fromPlugin = m_probe->makeProvider(7, QStringLiteral("Plug-in provider"));
    QCOMPARE(m_probe->providerName(fromPlugin), QStringLiteral("Plug-in provider"));
    // Neither build takes the other's provider for its own.
    QVERIFY(fromPlugin.userType() != qMetaTypeId<Provider>());
    QVERIFY(fromPlugin.value<Provider>().name().isEmpty());
    Provider designer;
    designer.setName(QStringLiteral("Designer provider"));
    QVERIFY(m_probe->providerName(QVariant::fromValue(designer)).isEmpty());
}

void TestPluginBuild::layoutsMatch()
{
    const QStringList designer = BuildLayout::boxData() + BuildLayout::commonWidgets();
    const QStringList plugin = m_probe->layouts();
    QCOMPARE(plugin.size(), designer.size());
    bool sawSession = false;
    for (int i = 0; i < designer.size(); ++i) {
        if (!designer.at(i).startsWith(QLatin1String("SessionManager "))) {
            QCOMPARE(plugin.at(i), designer.at(i));
            continue;
        }
        // The plug-in's session has one member more, the pay pack pointer, after all of the
        // designer's: every member the host's code reads lies where the designer's build has it.
        sawSession = true;
        static const QRegularExpression head(QStringLiteral("^SessionManager size (\\d+) align (\\d+)"));
        const QRegularExpressionMatch designerHead = head.match(designer.at(i));
        const QRegularExpressionMatch pluginHead = head.match(plugin.at(i));
        QVERIFY(designerHead.hasMatch() && pluginHead.hasMatch());
        const int designerSize = designerHead.captured(1).toInt();
        QCOMPARE(pluginHead.captured(1).toInt(), designerSize + int(sizeof(void*)));
        QCOMPARE(pluginHead.captured(2), designerHead.captured(2));
        QCOMPARE(plugin.at(i).mid(pluginHead.capturedLength()),
                 designer.at(i).mid(designerHead.capturedLength())
                     + QStringLiteral(" m_payPack@%1").arg(designerSize));
    }
    QVERIFY(sawSession);
    QVERIFY(designer.first().startsWith(QLatin1String("ProvidersGroup size ")));
}

void TestPluginBuild::providersByPointer_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<qint64>("sum");
    QTest::newRow("plain") << qint64(1) << "Water" << false << qint64(0);
    QTest::newRow("large id") << qint64(9007199254740993) << QStringLiteral("Газ") << true << qint64(150000);
}

void TestPluginBuild::providersByPointer()
{
    QFETCH(qint64, id);
    QFETCH(QString, name);
    QFETCH(bool, enabled);
    QFETCH(qint64, sum);
    ProvidersGroup group;
    group.setId(id + 1);
    group.setName(name + QStringLiteral(" group"));
    Provider provider;
    provider.setId(id);
    provider.setName(name);
    provider.setGroup(group);
    provider.setPhones(QStringLiteral("+1 555"));
    provider.setEnabled(enabled);
    provider.setBlocked(!enabled);
    provider.setParams({ProviderParameter(), ProviderParameter()});
    provider.setBarcode(QStringLiteral("4600"));
    provider.setFixedSumm(FixNumber(100, sum));
    QCOMPARE(m_probe->readProvider(&provider), providerFields(provider));
}

void TestPluginBuild::themeByPointer()
{
    QTemporaryDir tmp;
    QFile styles(tmp.path() + "/styles");
    QVERIFY(styles.open(QIODevice::WriteOnly));
    styles.write("{\"mainStyles\": {\"Labels\": {\"color\": \"red\"}}}");
    styles.close();
    QFile gradients(tmp.path() + "/gradients");
    QVERIFY(gradients.open(QIODevice::WriteOnly));
    gradients.write("<gradients/>");
    gradients.close();

    TerminalTheme theme;
    QVERIFY(theme.load(tmp.path() + "/skin.qrc"));
    theme.textureInfo().addFile(QStringLiteral("a.png"));
    QCOMPARE(m_probe->readTheme(&theme), themeFields(theme));
    QCOMPARE(m_probe->readTheme(&theme).value("labelsColor").toString(), QStringLiteral("red"));
}

void TestPluginBuild::pluginSkin()
{
    QTemporaryDir tmp;
    QFile styles(tmp.path() + "/styles");
    QVERIFY(styles.open(QIODevice::WriteOnly));
    styles.write("{\"mainStyles\": {\"Labels\": {\"color\": \"blue\"}}}");
    styles.close();
    QCOMPARE(m_probe->loadSkin(tmp.path() + "/skin.qrc"),
             QStringLiteral("PelmarkPlugin::TerminalTheme blue"));
    TerminalTheme designer;
    QCOMPARE(QString::fromLatin1(designer.metaObject()->className()), QStringLiteral("TerminalTheme"));
}

QTEST_MAIN(TestPluginBuild)
#include "tst_pluginbuild.moc"
