/*
 * Runs PluginsController on real plug-in libraries copied into a temporary folder and checks which
 * provider ids it maps and which objects it hands out. A typical test fills the folder with put or
 * putText, scans it with initFrom, then asks hasPlugin, pluginForProvider or plugins. The test
 * libraries append lines to a marker file named by an environment variable, so marks shows whether
 * a library's code ran and in what order. MessageCapture collects the log messages where a test
 * checks them.
 */
#include "designersettings.h"
#include "ipaybyprovider.h"
#include "messagecapture.h"
#include "pluginscontroller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

class TestPlugins : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void laterFileWins_data();
    void laterFileWins();
    void twoIdPluginListedOncePerId();
    void onePluginListedOnce();
    void otherFilesAreSkipped();
    void otherInterfaceRunsNoCode();
    void noLibraryStaysLoadedAfterScan();
    void unmappedIdAndVanishedFile();
    void loaderGoesWithThePlugin();
    void emptyOrMissingFolder();
    void initScansThePluginsPath();
    void rescanReplacesTheMap();
    void pluginBuildIsLoaded();

private:
    QString pluginsFolder() const { return m_dir->path() + QStringLiteral("/plugins"); }
    void put(const QString& source, const QString& name);
    void putText(const QString& name, const QByteArray& text);
    // Gives an empty array when no library has written a mark, since the file is created by the
    // first one.
    QByteArray marks() const
    {
        QFile marker(m_dir->filePath(QStringLiteral("marker.txt")));
        return marker.open(QIODevice::ReadOnly) ? marker.readAll() : QByteArray();
    }
    // A null plug-in becomes an empty string, so a failed lookup shows up as a failed comparison
    // and not as a crash.
    static QString versionOf(IPayByProvider* plugin) { return plugin ? plugin->version() : QString(); }

    QScopedPointer<QTemporaryDir> m_dir;
};

// Qt Test calls this before every test function and every data row, so no libraries or marks carry
// over from one to the next.
void TestPlugins::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(pluginsFolder()));
    // Set before the test scans, because a library looks the variable up as soon as it is loaded.
    qputenv("TEST_PLUGIN_MARKER", m_dir->filePath(QStringLiteral("marker.txt")).toUtf8());
}

void TestPlugins::cleanup()
{
    qunsetenv("TEST_PLUGIN_MARKER");
    m_dir.reset();
}

void TestPlugins::put(const QString& source, const QString& name)
{
    // QVERIFY2 returns from this helper only: a failed copy marks the test as failed, but the
    // calling test runs on.
    QVERIFY2(QFile::copy(source, pluginsFolder() + QLatin1Char('/') + name), qPrintable(source));
}

void TestPlugins::putText(const QString& name, const QByteArray& text)
{
    QFile file(pluginsFolder() + QLatin1Char('/') + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

void TestPlugins::laterFileWins_data()
{
    QTest::addColumn<QString>("laterPlugin");
    // Both plug-ins serve 7, the second one also 9: the file that the folder listing gives
    // later takes over 7, whatever the order of the names.
    QTest::newRow("one {7} listed later") << "testpay_one";
    QTest::newRow("two {7, 9} listed later") << "testpay_two";
}

void TestPlugins::laterFileWins()
{
    QFETCH(QString, laterPlugin);
    const QString later = laterPlugin == QLatin1String("testpay_one") ? QStringLiteral(TEST_PLUGIN_ONE)
                                                                      : QStringLiteral(TEST_PLUGIN_TWO);
    // The mirror image of the choice above: the two paths are always different plug-ins.
    const QString earlier = laterPlugin == QLatin1String("testpay_one") ? QStringLiteral(TEST_PLUGIN_TWO)
                                                                        : QStringLiteral(TEST_PLUGIN_ONE);
    // Names for which the file system lists the later plug-in after the other although its
    // name sorts first, so that a scan in name order would map the wrong one.
    QDir folder(pluginsFolder());
    bool found = false;
    // Tries up to 64 name pairs, such as libpay_0a.so and libpay_0b.so. The later plug-in always
    // gets the "a" name; the order of creation alternates with i, because a file system may list
    // files by creation or by a hash of the name.
    for (int i = 0; i < 64 && !found; ++i) {
        const QString first = QStringLiteral("libpay_%1a.so").arg(i);
        const QString second = QStringLiteral("libpay_%1b.so").arg(i);
        if (i % 2 == 0) {
            put(later, first);
            put(earlier, second);
        } else {
            put(earlier, second);
            put(later, first);
        }
        // Unsorted gives the file system's own order, the one the scan is expected to follow.
        const QStringList listing = folder.entryList(QDir::Files, QDir::Unsorted);
        found = listing.indexOf(first) > listing.indexOf(second);
        // A pair that does not fit is removed, so that the scan sees just the two files of the
        // pair that does.
        if (!found) {
            QVERIFY(folder.remove(first));
            QVERIFY(folder.remove(second));
        }
    }
    if (!found)
        QSKIP("This file system lists its files in name order");

    PluginsController controller;
    controller.initFrom(pluginsFolder());
    QVERIFY(controller.hasPlugin(7));
    QVERIFY(controller.hasPlugin(9));
    QVERIFY(!controller.hasPlugin(11));
    // Both plug-ins claim 7, so the later file must win it. Only testpay_two serves 9, so it keeps
    // that id in both rows.
    QCOMPARE(versionOf(controller.pluginForProvider(7)), laterPlugin);
    QCOMPARE(versionOf(controller.pluginForProvider(9)), QStringLiteral("testpay_two"));

    QStringList versions;
    for (IPayByProvider* plugin : controller.plugins())
        versions << versionOf(plugin);
    // The list has one entry per mapped id, 7 before 9. With testpay_one later it is one, two;
    // with testpay_two later it is two, two.
    QCOMPARE(versions, (QStringList{laterPlugin, QStringLiteral("testpay_two")}));
}

void TestPlugins::twoIdPluginListedOncePerId()
{
    put(QStringLiteral(TEST_PLUGIN_TWO), QStringLiteral("libtwo.so"));
    PluginsController controller;
    controller.initFrom(pluginsFolder());
    const QList<IPayByProvider*> plugins = controller.plugins();
    QCOMPARE(plugins.size(), 2);
    QVERIFY(plugins.at(0));
    // The same object twice.
    QCOMPARE(plugins.at(0), plugins.at(1));
    QCOMPARE(plugins.at(0)->providerIds(), (QSet<qint64>{7, 9}));
    QCOMPARE(controller.pluginForProvider(9), plugins.at(0));
}

void TestPlugins::onePluginListedOnce()
{
    put(QStringLiteral(TEST_PLUGIN_ONE), QStringLiteral("libone.so"));
    PluginsController controller;
    controller.initFrom(pluginsFolder());
    const QList<IPayByProvider*> plugins = controller.plugins();
    QCOMPARE(plugins.size(), 1);
    QCOMPARE(versionOf(plugins.first()), QStringLiteral("testpay_one"));
    QCOMPARE(plugins.first()->providerIds(), QSet<qint64>{7});
}

void TestPlugins::otherFilesAreSkipped()
{
    put(QStringLiteral(TEST_PLUGIN_TWO), QStringLiteral("libpay.so"));
    put(QStringLiteral(TEST_PLUGIN_OTHER), QStringLiteral("libother.so"));
    putText(QStringLiteral("readme.txt"), "Terminal plug-ins go here.\n");
    putText(QStringLiteral("libfake.so"), "not a library at all\n");
    // A folder with a library's name must be passed over without a warning: five entries are put
    // in place, but three warnings are expected.
    QVERIFY(QDir().mkpath(pluginsFolder() + QStringLiteral("/libfolder.so")));

    PluginsController controller;
    MessageCapture capture;
    controller.initFrom(pluginsFolder());
    const QStringList warnings = capture.warnings();

    // One warning per skipped file, in whatever order the file system lists them.
    QCOMPARE(warnings.size(), 3);
    // True only if exactly one warning holds both the file name and the words, so a repeated
    // warning fails as well as a lacking one.
    const auto warned = [&warnings](const QString& file, const QString& words) {
        return std::count_if(
                   warnings.cbegin(), warnings.cend(),
                   [&](const QString& warning) { return warning.contains(file) && warning.contains(words); })
            == 1;
    };
    QVERIFY2(warned(QStringLiteral("libfake.so"), QStringLiteral("Plugin scan skips")),
             qPrintable(warnings.join('\n')));
    QVERIFY2(warned(QStringLiteral("libother.so"), QStringLiteral("ru.quorvex.terminal.plugins.other")),
             qPrintable(warnings.join('\n')));
    QVERIFY2(warned(QStringLiteral("readme.txt"), QStringLiteral("not a library")),
             qPrintable(warnings.join('\n')));
    QVERIFY(controller.hasPlugin(7));
    QVERIFY(controller.hasPlugin(9));
    // The other library serves 11 but declares another interface.
    QVERIFY(!controller.hasPlugin(11));
    // Two entries from one library, libpay.so, which is listed for 7 and for 9.
    QCOMPARE(controller.plugins().size(), 2);
}

void TestPlugins::otherInterfaceRunsNoCode()
{
    put(QStringLiteral(TEST_PLUGIN_OTHER), QStringLiteral("libother.so"));
    put(QStringLiteral(TEST_PLUGIN_ONE), QStringLiteral("libone.so"));
    PluginsController controller;
    {
        MessageCapture capture;
        controller.initFrom(pluginsFolder());
    }
    // The plug-in was loaded to ask for its ids; the other library was only read.
    QVERIFY2(marks().contains("testpay_one loaded"), marks().constData());
    // Even the "loaded" mark of a static initialiser would show here, so this checks that the
    // library was not loaded at all, not merely that no object was made.
    QVERIFY2(!marks().contains("testpay_other"), marks().constData());
}

void TestPlugins::noLibraryStaysLoadedAfterScan()
{
    put(QStringLiteral(TEST_PLUGIN_ONE), QStringLiteral("libscanned.so"));
    const QString path = pluginsFolder() + QStringLiteral("/libscanned.so");
    PluginsController controller;
    controller.initFrom(pluginsFolder());
    QVERIFY(controller.hasPlugin(7));
    // A new loader for the same path reports the state of the library in the process, not just its
    // own. It reads false here and true once pluginForProvider has loaded the plug-in below.
    QVERIFY(!QPluginLoader(path).isLoaded());
    // The whole file is compared: the scan makes one root object to ask for its ids and destroys
    // it again.
    QCOMPARE(marks(), QByteArray("testpay_one loaded\ntestpay_one created\ntestpay_one destroyed\n"));

    // A later load makes a new root object and keeps it.
    QVERIFY(controller.pluginForProvider(7));
    QVERIFY(QPluginLoader(path).isLoaded());
    // No second "loaded" line stands between the two marks: the static initialisers do not run
    // again for this load, only the constructor does.
    QVERIFY(marks().endsWith("testpay_one destroyed\ntestpay_one created\n"));
}

void TestPlugins::unmappedIdAndVanishedFile()
{
    put(QStringLiteral(TEST_PLUGIN_ONE), QStringLiteral("libone.so"));
    PluginsController controller;
    controller.initFrom(pluginsFolder());
    QVERIFY(controller.hasPlugin(7));
    QVERIFY(QFile::remove(pluginsFolder() + QStringLiteral("/libone.so")));

    // Capturing starts after the scan, so only messages from the lookups below count.
    MessageCapture capture;
    QVERIFY(!controller.pluginForProvider(11));
    // The id is still mapped but its file is gone, so the load fails and the result is null.
    // plugins() leaves such an entry out instead of listing a null pointer.
    QVERIFY(!controller.pluginForProvider(7));
    QVERIFY(controller.plugins().isEmpty());
    // The map stays as scanned.
    QVERIFY(controller.hasPlugin(7));
    // The failed loads must not leave their loaders behind as children of the controller.
    QVERIFY(controller.findChildren<QPluginLoader*>().isEmpty());
    QVERIFY2(capture.warnings().isEmpty(), qPrintable(capture.warnings().join(QLatin1Char('\n'))));
}

void TestPlugins::loaderGoesWithThePlugin()
{
    put(QStringLiteral(TEST_PLUGIN_ONE), QStringLiteral("libone.so"));
    PluginsController controller;
    controller.initFrom(pluginsFolder());
    QVERIFY(controller.pluginForProvider(7));
    // The loader of a plug-in in use is a child of the controller, which is how the test gets at
    // it.
    const QList<QPluginLoader*> loaders = controller.findChildren<QPluginLoader*>();
    QCOMPARE(loaders.size(), 1);
    QVERIFY(loaders.first()->isLoaded());
    // Deletes the root object from outside, as another owner of the plug-in might.
    delete loaders.first()->instance();
    // No event loop runs in the test, so pending deferred deletions are carried out here by hand.
    // Without this the loader could still be found below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(controller.findChildren<QPluginLoader*>().isEmpty());
}

void TestPlugins::emptyOrMissingFolder()
{
    // An empty folder and a missing one must look the same: no plug-ins, no warning and a single
    // debug message.
    for (const QString& folder : {pluginsFolder(), m_dir->path() + QStringLiteral("/missing")}) {
        PluginsController controller;
        MessageCapture capture;
        controller.initFrom(folder);
        QVERIFY(controller.plugins().isEmpty());
        QVERIFY(!controller.hasPlugin(7));
        QVERIFY(capture.warnings().isEmpty());
        QCOMPARE(capture.texts(QtDebugMsg).size(), 1);
    }
    // The scanned folder stays among the process's library paths after the controller that scanned
    // it has gone out of scope.
    QVERIFY(QCoreApplication::libraryPaths().contains(pluginsFolder()));
}

void TestPlugins::initScansThePluginsPath()
{
    // The test program's folder may hold a "plugins" folder (of build files, say); no
    // plug-in lies there, whatever else does.
    PluginsController controller;
    MessageCapture capture;
    controller.init();
    const QStringList debug = capture.texts(QtDebugMsg);
    QVERIFY(!debug.isEmpty());
    // The first debug message must name the default folder, which shows that init scanned that
    // path. The separators are converted because the message holds the path in native form.
    QVERIFY2(debug.first().contains(QDir::toNativeSeparators(DesignerSettings::pluginsPath())),
             qPrintable(debug.first()));
    QVERIFY(!controller.hasPlugin(7));
    QVERIFY(controller.plugins().isEmpty());
}

void TestPlugins::rescanReplacesTheMap()
{
    put(QStringLiteral(TEST_PLUGIN_TWO), QStringLiteral("libtwo.so"));
    PluginsController controller;
    controller.initFrom(pluginsFolder());
    QVERIFY(controller.hasPlugin(9));
    QVERIFY(QFile::remove(pluginsFolder() + QStringLiteral("/libtwo.so")));
    put(QStringLiteral(TEST_PLUGIN_ONE), QStringLiteral("libone.so"));
    // The same controller scans again. If the new result were merged into the old map, 9 would
    // still be there, although the only library serving it has been removed.
    controller.initFrom(pluginsFolder());
    QVERIFY(controller.hasPlugin(7));
    QVERIFY(!controller.hasPlugin(9));
}

void TestPlugins::pluginBuildIsLoaded()
{
    // Built like the payment plug-in: its own namespace for the shared types, hidden symbols.
    put(QStringLiteral(TEST_PLUGIN_PLUGINBUILD), QStringLiteral("libzpay.so"));
    put(QStringLiteral(TEST_PLUGIN_ONE), QStringLiteral("libone.so"));
    PluginsController controller;
    controller.initFrom(pluginsFolder());
    QVERIFY(controller.hasPlugin(21));
    // From here on the calls go through the host's IPayByProvider into code compiled as the
    // plug-in build, so both must agree on the interface's layout.
    IPayByProvider* plugin = controller.pluginForProvider(21);
    QVERIFY(plugin);
    QCOMPARE(plugin->providerIds(), QSet<qint64>{21});
    QCOMPARE(plugin->version(), QStringLiteral("testpay_pluginbuild"));
    QCOMPARE(plugin->pluginNumber(), 100);
    // One entry for 21 and one for 7: the two builds can be loaded side by side.
    QCOMPARE(controller.plugins().size(), 2);
}

// The guiless main creates a QCoreApplication, enough for plug-in loading and posted events, so
// the tests need no display.
QTEST_GUILESS_MAIN(TestPlugins)
#include "tst_plugins.moc"
