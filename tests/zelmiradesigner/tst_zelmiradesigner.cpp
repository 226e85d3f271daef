// The designer with the payment service plug-in built beside it: its plug-in loader finds
// the module in the built plug-ins folder and serves the plug-in's provider, and opening a
// form project writes the plug-in's editable screens into it and lists them, keeping the
// copies the designer edited.

#include "abstractsettingsclass.h"
#include "designerhooks.h"
#include "formproject.h"
#include "ipaybyprovider.h"
#include "pluginscontroller.h"
#include "servicesfixture.h"
#include "sessionmanager.h"
#include "testfiles.h"
#include "usercachesettings.h"
#include "widgetnames.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The screen files the plug-in brings, with the description listed for each. QMap keeps its keys
// sorted, so keys() can be compared directly with a folder listing sorted by name.
const QMap<QString, QString> kScreens{{"input_date_parameter_form.pmf", "Input date parameter screen"},
                                      {"input_list_parameter_form.pmf", "Input list parameter screen"},
                                      {"input_parameter_form.pmf", "Input parameter screen"},
                                      {"start_form.pmf", "Start screen"}};

// The folder is derived from the path of the built module itself, so the loader searches the place
// where the build put it.
QString pluginsFolder()
{
    return QFileInfo(QStringLiteral(ZELMIRA_MODULE_PATH)).absolutePath();
}

QString sourceForm(const QString& fileName)
{
    return QStringLiteral(ZELMIRA_FORMS_DIR "/") + fileName;
}

}  // namespace

// The cases share one controller, one session and one temporary folder. They stay apart because
// each one creates its project in a subfolder of its own.
class TestZelmiraDesigner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loaderServesTheProvider();
    void projectTakesTheScreens();
    void editedScreenIsKept();

private:
    QString newProject(const QString& folder);

    // The designer's seams for the whole test, the common library's hooks among them.
    ServicesFixture::Scope m_services;
    // Declared after m_services, so it is constructed once the seams are in place and destroyed
    // before they go.
    PluginsController m_plugins;
    SessionManager m_session;
    QTemporaryDir m_dir;
};

// Runs once, ahead of the cases. The application name and scope are set before UserCacheSettings
// is first used, and the controller is filled before the hooks receive a pointer to it.
void TestZelmiraDesigner::initTestCase()
{
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkDesigner"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
    UserCacheSettings().setLastWidgetEditorSceneSize(1024, 768);
    m_plugins.initFrom(pluginsFolder());
    DesignerHooks::instance()->setPluginsController(&m_plugins);
}

void TestZelmiraDesigner::loaderServesTheProvider()
{
    QVERIFY(m_plugins.hasPlugin(1586));
    IPayByProvider* plugin = m_plugins.pluginForProvider(1586);
    QVERIFY(plugin);
    QCOMPARE(plugin->pluginNumber(), 1);
    QCOMPARE(plugin->title(), QStringLiteral("Zelmira plugin"));
    QVERIFY(m_plugins.plugins().contains(plugin));
    // The neighbouring number has no plug-in, which shows that the lookup goes by provider and
    // does not hand out the one loaded plug-in for any number.
    QVERIFY(!m_plugins.pluginForProvider(1587));
}

// Creates a project in its own subfolder: "fresh" gives fresh/fresh.pmfpro. An empty string
// reports failure, because QVERIFY cannot be used in a function that returns a value; the caller
// checks for it.
QString TestZelmiraDesigner::newProject(const QString& folder)
{
    const QString path = m_dir.path() + QLatin1Char('/') + folder;
    if (!QDir().mkpath(path))
        return QString();
    const QString file = path + QLatin1Char('/') + folder + QStringLiteral(".pmfpro");
    FormProject project(&m_session);
    if (!project.createNew(file))
        return QString();
    return file;
}

void TestZelmiraDesigner::projectTakesTheScreens()
{
    const QString file = newProject(QStringLiteral("fresh"));
    QVERIFY(!file.isEmpty());
    FormProject project(&m_session);
    QVERIFY2(project.load(file), qPrintable(project.errorString()));

    // The last folder is the plug-in's number, the same 1 that pluginNumber() and the listed id
    // give.
    const QString folder = QFileInfo(file).absolutePath() + QLatin1Char('/')
        + WidgetNames::providerPluginFormsDirName() + "/1";
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), QStringList(kScreens.keys()));
    for (const QString& fileName : kScreens.keys())
        QCOMPARE(TestFiles::readFile(folder + QLatin1Char('/') + fileName),
                 TestFiles::readFile(sourceForm(fileName)));

    const QList<ProviderPluginForms> listed = project.providerPluginForms.items();
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.at(0).id(), 1);
    QCOMPARE(listed.at(0).title(), QStringLiteral("Zelmira plugin"));
    // Collecting the forms in a map makes the comparison independent of the order in which the
    // project lists them.
    QMap<QString, QString> forms;
    for (const ProviderPluginForm& form : listed.at(0).forms())
        forms.insert(form.fileName(), form.description());
    QCOMPARE(forms, kScreens);
}

void TestZelmiraDesigner::editedScreenIsKept()
{
    const QString file = newProject(QStringLiteral("edited"));
    QVERIFY(!file.isEmpty());
    {
        // The first load puts the screens into the folder. The block ends this project before the
        // files are changed, so the second load starts from what is on disk.
        FormProject first(&m_session);
        QVERIFY(first.load(file));
    }
    const QString folder = QFileInfo(file).absolutePath() + QLatin1Char('/')
        + WidgetNames::providerPluginFormsDirName() + "/1";
    // Compared byte for byte after the second load, so even writing the same JSON in another
    // layout would fail the test.
    const QByteArray edited = "{\"viewId\": \"providerPluginScreenView\", \"widgets\": []}";
    TestFiles::writeFile(folder + QStringLiteral("/start_form.pmf"), edited);
    QVERIFY(QFile::remove(folder + QStringLiteral("/input_parameter_form.pmf")));

    FormProject again(&m_session);
    QVERIFY(again.load(file));
    QCOMPARE(TestFiles::readFile(folder + QStringLiteral("/start_form.pmf")), edited);
    // A screen that was removed comes back as the plug-in has it.
    QCOMPARE(TestFiles::readFile(folder + QStringLiteral("/input_parameter_form.pmf")),
             TestFiles::readFile(sourceForm(QStringLiteral("input_parameter_form.pmf"))));
    // value(0) gives a default item when the list is empty, so a missing plug-in shows as a wrong
    // count and not as an access out of range.
    QCOMPARE(again.providerPluginForms.items().value(0).forms().size(), 4);
}

QTEST_MAIN(TestZelmiraDesigner)
#include "tst_zelmiradesigner.moc"
