// The payment service plug-in as its hosts meet it: the built module loaded from disk into
// the stand-in kiosk host (in this process and as the host program), its identity, its
// exported symbols, the start screen and the service message channel; and the plug-in
// object's own code in this process, where its viewer can be looked at directly.

#include "fakezelmiraservice.h"
#include "hostrecord.h"
#include "messagecapture.h"
#include "testfiles.h"
#include "zelmirahandler.h"
#include "zelmirahost.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLibrary>
#include <QPluginLoader>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Included after the host's headers: the plug-in's own classes, for the in-process part.
#include "zelmiraconstants.h"
#include "zelmiraformviewer.h"

// Drives the payment plug-in through a host object and reads the outcome from signal spies, from
// the widgets and from the host's record of messages. The loaded module is reached by object,
// class and signal names and through its interface, because its classes are another build than the
// ones compiled in here; one test creates the handler in this process and can cast to its viewer.
// The relay, the fake service and the record are also tested without the module. The last tests
// run the host as a program and judge its exit code, output and record file. Hosts, folders and
// records are local to a test.
PELMARK_USE_NAMESPACE

namespace {

// The build passes these paths in as string literals, so the tests use exactly these files and
// search no plug-in folders.
const QString kModule = QStringLiteral(ZELMIRA_MODULE_PATH);
const QString kHostProgram = QStringLiteral(ZELMIRA_HOST_PATH);
// Object names of the buttons, used both to click them through the host and to pick their entries
// out of the start form, so they must match the names in the form file.
const QString kCancel = QStringLiteral("btnZelmiraPluginStartScreenCancel");
const QString kRegistration = QStringLiteral("btnZelmiraPluginStartScreenRegistration");
const QString kTemplates = QStringLiteral("btnZelmiraPluginStartScreenGetTemplates");
const QString kPayByCode = QStringLiteral("btnZelmiraPluginStartScreenPayByCode");
const QString kInputBack = QStringLiteral("btnZelmiraPluginInputParameterPrevious");
// The module's classes carry the plug-in build's namespace; the root object does not.
const char* const kStartControllerClass = "PelmarkPlugin::StartScreenController";

QString sourceForm(const QString& fileName)
{
    return QStringLiteral(ZELMIRA_FORMS_DIR "/") + fileName;
}

// The module's start screen controllers, found by class name: the host has no class of
// the module's own build to cast to.
QList<QObject*> startControllers(const ZelmiraHost& host)
{
    QList<QObject*> found;
    if (!host.pluginObject())
        return found;
    // The search covers the whole tree below the plug-in object, not just its direct children. The
    // class name must match exactly, so an object of a derived class would not be counted.
    for (QObject* child : host.pluginObject()->findChildren<QObject*>()) {
        if (qstrcmp(child->metaObject()->className(), kStartControllerClass) == 0)
            found << child;
    }
    return found;
}

// Spies on the four choices of one start screen controller, by signal name.
struct ChoiceSpies
{
    // Given a null controller, the spies are invalid and their counts stay at 0. A test that
    // passes value(0) of an empty list therefore fails when it compares the counts.
    explicit ChoiceSpies(QObject* controller)
        : cancel(controller, SIGNAL(needCancel()))
        , registration(controller, SIGNAL(registration()))
        , templates(controller, SIGNAL(getTemplates()))
        , payByCode(controller, SIGNAL(payByCode()))
    { }
    QList<int> counts() const
    {
        // The order is the one the expected lists use: cancel, registration, templates, pay by
        // code. {0, 1, 0, 0} means one registration and nothing else.
        return {cancel.count(), registration.count(), templates.count(), payByCode.count()};
    }
    QSignalSpy cancel;
    QSignalSpy registration;
    QSignalSpy templates;
    QSignalSpy payByCode;
};

// Passes the "wgt" object of each widget in the shipped start form to the edit, which may change
// it in place. When the edit returns false, the widget is left out; everything else in the form
// stays as it was.
QJsonObject startFormWith(const std::function<bool(QJsonObject& wgt)>& edit)
{
    QJsonObject form
        = QJsonDocument::fromJson(TestFiles::readFile(sourceForm(QStringLiteral("start_form.pmf")))).object();
    QJsonArray widgets;
    for (const QJsonValue& value : form.value(QStringLiteral("widgets")).toArray()) {
        QJsonObject entry = value.toObject();
        QJsonObject wgt = entry.value(QStringLiteral("wgt")).toObject();
        if (!edit(wgt))
            continue;
        // JSON objects are values, so the edit changed a copy. It has to be put back into its
        // entry, and the new array back into the form, or the change would be lost.
        entry.insert(QStringLiteral("wgt"), wgt);
        widgets.append(entry);
    }
    form.insert(QStringLiteral("widgets"), widgets);
    return form;
}

// A project folder whose copy of the start form the edit made.
void writeProjectStartForm(const QString& projectDir, const QJsonObject& form)
{
    const QString folder = projectDir + QStringLiteral("/providerPluginForms/1");
    // A failure here leaves only this helper. The calling test is marked as failed but goes on
    // running.
    QVERIFY(QDir().mkpath(folder));
    TestFiles::writeFile(folder + QStringLiteral("/start_form.pmf"), QJsonDocument(form).toJson());
}

// Boils the record down to one word a line, in order, so a test can compare the whole traffic at
// once. A request followed by its answer gives {"sendStompMessage", "<service>"}; answers have no
// destination of their own.
QStringList destinations(const HostRecord& record)
{
    QStringList result;
    for (const QJsonObject& line : record.lines())
        result << (line.contains(QStringLiteral("serviceMessage"))
                       ? QStringLiteral("<service>")
                       : line.value(QStringLiteral("destination")).toString());
    return result;
}

void runDeferredDeletes()
{
    // A plain processEvents() call does not carry out deleteLater(). Asking for this event type by
    // name does, for all objects waiting, so a test can check right afterwards that a released
    // viewer is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// Qt Test runs the private slots in the order they are declared here, initTestCase first, and
// takes the rows of a test from the slot with the same name plus "_data".
class TestZelmiraShell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void metadataBeforeCode();
    void identity();
    void editableScreens();
    void exportedSymbols();
    void oneRootObject();

    void startScreenChoices_data();
    void startScreenChoices();
    void projectCopyWithoutPayByCode();
    void labelNamedLikeTheCancelButton();
    void startScreenShownAgain();
    void nothingBeforeTheWidget();
    void releaseAndStartAgain();
    void destructorDeletesAnUnreleasedViewer();
    void laterWidgetCallReachesTheViewer();

    void hostRelay_data();
    void hostRelay();
    void serviceModes_data();
    void serviceModes();
    void serviceAnswers();
    void hostRecordFile();
    void hostProgram_data();
    void hostProgram();
    void badValuesWithoutDisplay_data();
    void badValuesWithoutDisplay();
};

void TestZelmiraShell::initTestCase()
{
    // When this fails, Qt Test skips all the other tests, so a missing module gives one clear
    // failure and not a long list.
    QVERIFY2(QFileInfo::exists(kModule), qPrintable(kModule));
}

void TestZelmiraShell::metadataBeforeCode()
{
    QPluginLoader loader(kModule);
    // Qt reads the metadata out of the file without loading the library, which the isLoaded()
    // check below confirms.
    const QJsonObject metaData = loader.metaData();
    QCOMPARE(metaData.value(QStringLiteral("IID")).toString(), QStringLiteral(IPayByProvider_iid));
    QCOMPARE(metaData.value(QStringLiteral("className")).toString(), QStringLiteral("ZelmiraHandler"));
    QVERIFY(!loader.isLoaded());

    // A module that is not the plug-in is refused before any of its code runs.
    ZelmiraHost host;
    MessageCapture capture;
    QVERIFY(!host.loadPlugin(QStringLiteral(OTHER_PLUGIN_PATH)));
    QVERIFY2(host.errorString().contains(QStringLiteral("not the payment plug-in")),
             qPrintable(host.errorString()));
    QVERIFY(!host.plugin());
    QVERIFY(!host.loadPlugin(QStringLiteral("/no/such/module.so")));
    // Both refusals have left the host without a plug-in, so starting it has to fail too.
    QVERIFY(!host.start());
}

void TestZelmiraShell::identity()
{
    ZelmiraHost host;
    QVERIFY2(host.loadPlugin(kModule), qPrintable(host.errorString()));
    IPayByProvider* plugin = host.plugin();
    QCOMPARE(QString::fromLatin1(host.pluginObject()->metaObject()->className()),
             QStringLiteral("ZelmiraHandler"));
    QCOMPARE(plugin->providerIds(), QSet<qint64>{1586});
    QCOMPARE(plugin->pluginNumber(), 1);
    QCOMPARE(plugin->title(), QStringLiteral("Zelmira plugin"));
    QCOMPARE(plugin->version(), QStringLiteral("4.1.27"));
    QCOMPARE(plugin->replyChannel(), QVariantList{QStringLiteral("zelMiraReply")});
    // The module's own build time, without a zone.
    const QString built = plugin->buildDateTime();
    // For example, "2024-03-05T09:08:07" matches, while a trailing "Z" or an offset such as
    // "+03:00" does not.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$"))
                 .match(built)
                 .hasMatch(),
             qPrintable(built));
    const QDateTime when = QDateTime::fromString(built, Qt::ISODate);
    QVERIFY(when.isValid());
    // Without a zone the text is read as local time and compared with the local clock; the 60
    // seconds leave room for small clock differences.
    QVERIFY(when <= QDateTime::currentDateTime().addSecs(60));
    // The time belongs to the build, so a second call must give the same text and not the current
    // time.
    QCOMPARE(plugin->buildDateTime(), built);
}

void TestZelmiraShell::editableScreens()
{
    ZelmiraHost host;
    QVERIFY2(host.loadPlugin(kModule), qPrintable(host.errorString()));
    const QVariantMap screens = host.plugin()->editableScreens();
    // The keys of a QVariantMap come out sorted, so the expected list is alphabetical. The
    // comparison also fails on an additional screen, not just on a missing one.
    QCOMPARE(screens.keys(),
             (QStringList{"inputDateParameter", "inputListParameter", "inputParameter", "startScreen"}));
    const QMap<QString, QString> files{{"inputDateParameter", "input_date_parameter_form.pmf"},
                                       {"inputListParameter", "input_list_parameter_form.pmf"},
                                       {"inputParameter", "input_parameter_form.pmf"},
                                       {"startScreen", "start_form.pmf"}};
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QVariantMap screen = screens.value(it.key()).toMap();
        QCOMPARE(screen.keys(), (QStringList{"description", "fileName", "json"}));
        QCOMPARE(screen.value(QStringLiteral("fileName")).toString(), it.value());
        QVERIFY(!screen.value(QStringLiteral("description")).toString().isEmpty());
        // The form text byte for byte.
        QCOMPARE(screen.value(QStringLiteral("json")).toString().toUtf8(),
                 TestFiles::readFile(sourceForm(it.value())));
    }
}

void TestZelmiraShell::exportedSymbols()
{
    // The module's own build of the common libraries stays inside it: it exports only the
    // plug-in entry points (and the linker's section marks).
    QProcess nm;
    // Lists the dynamic symbol table and leaves out the symbols that the module merely imports.
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), kModule});
    QVERIFY2(nm.waitForFinished(30000), "nm did not run");
    QCOMPARE(nm.exitCode(), 0);
    QStringList names;
    for (const QString& line : QString::fromLocal8Bit(nm.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        // A defined symbol has three fields, address, type and name, as in "0000000000001139 T
        // qt_plugin_instance". Blank lines and lines of another shape are passed over.
        if (fields.size() == 3)
            names << fields.at(2);
    }
    names.sort();
    // Some linkers add these marks and others do not, so they are dropped before the comparison.
    const QStringList linker{QStringLiteral("__bss_start"), QStringLiteral("_edata"), QStringLiteral("_end")};
    QStringList ours;
    for (const QString& name : names) {
        if (!linker.contains(name))
            ours << name;
    }
    // Any further exported name fails the test. An exported library class could be bound to a copy
    // of the same name in the host by the dynamic linker, and the two builds would be mixed up.
    QCOMPARE(ours, (QStringList{"qt_plugin_instance", "qt_plugin_query_metadata"}));
}

void TestZelmiraShell::oneRootObject()
{
    // Uses QLibrary rather than QPluginLoader, so that the test can call the exported entry
    // function itself and see what it returns from call to call.
    QLibrary library(kModule);
    QVERIFY2(library.load(), qPrintable(library.errorString()));
    using Instance = QObject* (*)();
    const auto instance = reinterpret_cast<Instance>(library.resolve("qt_plugin_instance"));
    QVERIFY(instance);
    QObject* first = instance();
    QVERIFY(first);
    // Repeated calls hand out the same object for as long as it lives.
    QCOMPARE(instance(), first);
    QCOMPARE(QString::fromLatin1(first->metaObject()->className()), QStringLiteral("ZelmiraHandler"));
    QPointer<QObject> gone(first);
    MessageCapture capture;
    delete first;
    QVERIFY(gone.isNull());
    QVERIFY(capture.all().contains(QStringLiteral("plugin destructor")));
    // With the first object deleted, the entry function makes a new one instead of returning a
    // dangling pointer, and then keeps to that one.
    QPointer<QObject> second(instance());
    QVERIFY(second);
    QCOMPARE(instance(), second.data());
    // This has to come before unload(), because the code of the object's destructor lies in the
    // module.
    delete second.data();
    library.unload();
}

void TestZelmiraShell::startScreenChoices_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<int>>("counts");  // cancel, registration, templates, pay by code
    QTest::addColumn<QStringList>("sent");  // the destinations of the plug-in's messages
    QTest::addColumn<bool>("closed");
    QTest::newRow("cancel") << kCancel << QList<int>{1, 0, 0, 0} << QStringList{"needClose"} << true;
    // Registration and templates go on in the plug-in's own screens, so the host is sent nothing.
    // Only cancel and pay by code produce a message, and only cancel closes the window.
    QTest::newRow("registration") << kRegistration << QList<int>{0, 1, 0, 0} << QStringList() << false;
    QTest::newRow("templates") << kTemplates << QList<int>{0, 0, 1, 0} << QStringList() << false;
    QTest::newRow("pay by code") << kPayByCode << QList<int>{0, 0, 0, 1}
                                 << QStringList{"showProviderParameterForm"} << false;
}

void TestZelmiraShell::startScreenChoices()
{
    QFETCH(QString, button);
    QFETCH(QList<int>, counts);
    QFETCH(QStringList, sent);
    QFETCH(bool, closed);
    ZelmiraHost host;
    QVERIFY2(host.loadPlugin(kModule), qPrintable(host.errorString()));
    QVERIFY2(host.start(), qPrintable(host.errorString()));
    QVERIFY(host.window()->isVisible());
    QCOMPARE(host.window()->size(), QSize(800, 600));
    for (const QString& name : {kCancel, kRegistration, kTemplates, kPayByCode})
        QVERIFY2(host.shownWidget(name), qPrintable(name));
    const QList<QObject*> controllers = startControllers(host);
    // A second controller would answer the same click again, so there must be exactly one.
    QCOMPARE(controllers.size(), 1);
    ChoiceSpies spies(controllers.first());
    QSignalSpy windowClosed(&host, &ZelmiraHost::windowClosed);
    QPointer<QWidget> widget = host.pluginWidget();

    QVERIFY(host.clickButton(button));
    QCOMPARE(spies.counts(), counts);
    QCOMPARE(destinations(host.record()), sent);
    QCOMPARE(windowClosed.count(), closed ? 1 : 0);
    if (closed) {
        // The signal's argument must be true when the plug-in itself asked for the close.
        QCOMPARE(windowClosed.at(0).at(0).toBool(), true);
        // The key must be there with a null value. For an absent key, QJsonObject returns an
        // undefined value, and isNull() is false for that.
        QVERIFY(host.record().lines().at(0).value(QStringLiteral("data")).isNull());
        // Released: the viewer goes with the event loop's next deletions.
        runDeferredDeletes();
        QVERIFY(widget.isNull());
        QVERIFY(startControllers(host).isEmpty());
    } else {
        QVERIFY(host.window()->isVisible());
    }
    if (button == kPayByCode) {
        // There are two levels named "data": the outer one is what the message carries, and the
        // inner one holds the parameter values, which are empty here because nothing has been
        // entered.
        const QJsonObject data = host.record().lines().at(0).value(QStringLiteral("data")).toObject();
        QCOMPARE(data.value(QStringLiteral("providerId")).toInt(), 1586);
        QCOMPARE(data.value(QStringLiteral("data")).toObject(), QJsonObject());
        QVERIFY(host.parameterForm() && host.parameterForm()->isVisible());
        QVERIFY2(host.parameterFormText().contains(QStringLiteral("account")),
                 qPrintable(host.parameterFormText()));
    }
}

void TestZelmiraShell::projectCopyWithoutPayByCode()
{
    QTemporaryDir dir;
    // Drops just the pay by code button. The shipped form has it, so its absence below shows that
    // the project's copy was used.
    writeProjectStartForm(dir.path(), startFormWith([](QJsonObject& wgt) {
                              return wgt.value(QStringLiteral("objectName")).toString() != kPayByCode;
                          }));
    ZelmiraHost host;
    QVERIFY2(host.openProject(dir.path()), qPrintable(host.errorString()));
    QVERIFY2(host.loadPlugin(kModule), qPrintable(host.errorString()));
    QVERIFY2(host.start(), qPrintable(host.errorString()));
    QVERIFY(!host.shownWidget(kPayByCode));
    ChoiceSpies spies(startControllers(host).value(0));
    // A button that is not shown cannot be clicked; the host reports that by returning false.
    QVERIFY(!host.clickButton(kPayByCode));
    // Each flow's first screen leads back to the start screen by its Back button.
    QVERIFY(host.clickButton(kRegistration));
    QVERIFY(host.clickButton(kInputBack));
    QVERIFY(host.clickButton(kTemplates));
    QVERIFY(host.clickButton(kInputBack));
    QVERIFY(host.clickButton(kCancel));
    // The spies still watch the first controller, so the cancel counted after two trips into the
    // flows shows that coming back did not replace it. The clicks on Back add nothing to these
    // counts.
    QCOMPARE(spies.counts(), (QList<int>{1, 1, 1, 0}));
    QCOMPARE(destinations(host.record()), QStringList{"needClose"});
}

void TestZelmiraShell::labelNamedLikeTheCancelButton()
{
    QTemporaryDir dir;
    // Changes the class and keeps the object name, so a lookup by name finds a widget that is not
    // a button.
    writeProjectStartForm(dir.path(), startFormWith([](QJsonObject& wgt) {
                              if (wgt.value(QStringLiteral("objectName")).toString() == kCancel)
                                  wgt.insert(QStringLiteral("className"), QStringLiteral("TextLabel"));
                              return true;
                          }));
    ZelmiraHost host;
    QVERIFY2(host.openProject(dir.path()), qPrintable(host.errorString()));
    QVERIFY2(host.loadPlugin(kModule), qPrintable(host.errorString()));
    QVERIFY2(host.start(), qPrintable(host.errorString()));
    QWidget* label = host.shownWidget(kCancel);
    QVERIFY(label);
    QVERIFY(!label->findChild<QPushButton*>());
    ChoiceSpies spies(startControllers(host).value(0));
    // The mouse event goes straight to the inner label, because there is no button here for
    // clickButton() to press.
    QTest::mouseClick(label->findChild<QLabel*>(), Qt::LeftButton);
    QVERIFY(host.clickButton(kRegistration));
    // The label click chose nothing, and registration still works: one widget of the wrong class
    // does not keep the other buttons from being bound.
    QCOMPARE(spies.counts(), (QList<int>{0, 1, 0, 0}));
    QVERIFY(host.record().lines().isEmpty());
    QVERIFY(host.window()->isVisible());
}

void TestZelmiraShell::startScreenShownAgain()
{
    ZelmiraHost host;
    QVERIFY2(host.loadPlugin(kModule), qPrintable(host.errorString()));
    QVERIFY2(host.start(), qPrintable(host.errorString()));
    // The pointer is kept to compare it later. The same address after two more showings means that
    // the form was not built again.
    QWidget* button = host.shownWidget(kRegistration);
    QVERIFY(button);
    // Shown again, the screen is the one loaded before, bound once.
    host.plugin()->showStartScreen();
    host.plugin()->showStartScreen();
    QCOMPARE(host.shownWidget(kRegistration), button);
    const QList<QObject*> controllers = startControllers(host);
    QCOMPARE(controllers.size(), 1);
    QSignalSpy registration(controllers.first(), SIGNAL(registration()));
    QVERIFY(host.clickButton(kRegistration));
    // If each showing connected the button anew, this single click would count more than once.
    QCOMPARE(registration.count(), 1);
}

void TestZelmiraShell::nothingBeforeTheWidget()
{
    ZelmiraHost host;
    QVERIFY2(host.loadPlugin(kModule), qPrintable(host.errorString()));
    QObject* root = host.pluginObject();
    host.plugin()->showStartScreen();
    // The slots are invoked by name on the root object, as the test has no class of the module to
    // cast to. A true result says that the slot exists and was called; the checks below show that
    // it had no effect without a viewer.
    for (const char* slot : {"getTemplates", "startRegistration", "payByCode"})
        QVERIFY2(QMetaObject::invokeMethod(root, slot), slot);
    host.plugin()->releaseWidget();
    runDeferredDeletes();
    QVERIFY(startControllers(host).isEmpty());
    QVERIFY(host.record().lines().isEmpty());
    // Neither showing, the slots nor the release may have created a viewer along the way.
    QVERIFY(!root->findChild<QWidget*>());
}

void TestZelmiraShell::releaseAndStartAgain()
{
    ZelmiraHost host;
    QVERIFY2(host.loadPlugin(kModule), qPrintable(host.errorString()));
    QVERIFY2(host.start(), qPrintable(host.errorString()));
    QPointer<QWidget> first = host.pluginWidget();
    // A later call hands out the same viewer.
    QCOMPARE(host.requestWidget(), first.data());
    QPointer<QObject> firstController = startControllers(host).value(0);
    QVERIFY(firstController);

    host.plugin()->releaseWidget();
    // The second release finds nothing left to release and must do no harm.
    host.plugin()->releaseWidget();
    // Releasing hides the viewer at once but leaves it alive until the deferred deletions run. A
    // click handler of the viewer may still be on the stack at that moment, as happens when cancel
    // leads to the release.
    QVERIFY(first && first->isHidden());
    runDeferredDeletes();
    QVERIFY(first.isNull());
    QVERIFY(firstController.isNull());

    // Afresh: a new viewer and one new controller, one signal per click.
    QWidget* second = host.requestWidget();
    QVERIFY(second);
    host.plugin()->showStartScreen();
    const QList<QObject*> controllers = startControllers(host);
    QCOMPARE(controllers.size(), 1);
    ChoiceSpies spies(controllers.first());
    QVERIFY(host.clickButton(kCancel));
    // One click gives one signal, so nothing of the first viewer's connections is left over.
    QCOMPARE(spies.counts(), (QList<int>{1, 0, 0, 0}));
    QCOMPARE(destinations(host.record()), QStringList{"needClose"});
}

void TestZelmiraShell::destructorDeletesAnUnreleasedViewer()
{
    ZelmiraHost host;  // the context objects of the plug-in's build
    // A loader of the test's own, because the test deletes the root object and unloads the module
    // itself; the host above has loaded no plug-in.
    QPluginLoader loader(kModule);
    auto* plugin = qobject_cast<IPayByProvider*>(loader.instance());
    QVERIFY(plugin);
    plugin->setIncomingMessageSource(&host, SIGNAL(serviceMessage(QVariantMap)));
    plugin->setOutgoingMessageReceiver(&host, SLOT(onPluginMessage(QString, QVariant)));
    // The returned interface is not a QWidget type, so the cast goes across to the widget side of
    // the same object and relies on run-time type information.
    QPointer<QWidget> widget
        = dynamic_cast<QWidget*>(plugin->widget(&host.provider(), host.currency(), &host.session()));
    QVERIFY(widget);
    plugin->showStartScreen();
    MessageCapture capture;
    // loader.instance() is the same root object that was cast above, so the plugin pointer must
    // not be used from here on.
    delete loader.instance();
    // At once, not with a later turn of the event loop that might run after the unload.
    QVERIFY(widget.isNull());
    QVERIFY(capture.all().contains(QStringLiteral("plugin destructor")));
    QVERIFY(loader.unload());
}

void TestZelmiraShell::laterWidgetCallReachesTheViewer()
{
    // The plug-in object's code in this process: its viewer can be looked at directly.
    ZelmiraHost context;
    ZelmiraHandler handler;
    HostRecord& record = context.record();
    QVERIFY(handler.setOutgoingMessageReceiver(&context, SLOT(onPluginMessage(QString, QVariant))));
    handler.setBoxInfo(context.boxInfo());
    IPayWidget* first = handler.widget(&context.provider(), context.currency(), &context.session());
    // This cast works because the handler's code is compiled into the test. A viewer from the
    // loaded module would be a class of another build.
    auto* viewer = dynamic_cast<ZelmiraFormViewer*>(first);
    QVERIFY(viewer);
    QCOMPARE(viewer->provider(), &context.provider());
    QCOMPARE(viewer->currency()->number(), 643);
    QCOMPARE(viewer->boxInfo().boxId(), qint64(4242));

    // The viewer keeps the address of this local provider and no copy, so the viewer has to be
    // released before the provider goes out of scope, as the end of the test does.
    Provider other;
    other.setId(1586);
    ProviderParameter account;
    account.setName(QStringLiteral("account"));
    other.setParams({account});
    Currency dollars;
    dollars.setNumber(840);
    dollars.setMultiplier(100);
    // A second call with other arguments gives back the same viewer, now pointing to the new
    // provider and currency.
    QCOMPARE(handler.widget(&other, dollars, &context.session()), first);
    QCOMPARE(viewer->provider(), &other);
    QCOMPARE(viewer->currency()->number(), 840);
    viewer->showProviderParameterForm({{QStringLiteral("account"), QStringLiteral("42")}});
    // The value is written through the pointer into the new provider. The first provider's
    // parameter is still empty, so the old pointer is no longer in use.
    QCOMPARE(other.params().at(0).value(), QStringLiteral("42"));
    QCOMPARE(context.provider().params().at(0).value(), QString());
    QCOMPARE(record.linesTo(QStringLiteral("showProviderParameterForm")).size(), 1);

    QPointer<ZelmiraFormViewer> guard(viewer);
    handler.releaseWidget();
    runDeferredDeletes();
    QVERIFY(guard.isNull());
}

void TestZelmiraShell::hostRelay_data()
{
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("form");
    QTest::addColumn<bool>("warned");
    const QVariantMap request{{"function", "check"}, {"uid", "77"}};
    // In each row exactly one of the three flags is true: the message is answered, opens the form,
    // or draws a warning.
    QTest::newRow("service request") << "sendStompMessage"
                                     << QVariant(QVariantMap{{"destination", "/app/zelMiraRequest"},
                                                             {"messageData", request}})
                                     << true << false << false;
    QTest::newRow("other service destination")
        << "sendStompMessage"
        << QVariant(QVariantMap{{"destination", "/app/other"}, {"messageData", request}}) << false << false
        << true;
    // The destination is right, but a plain text cannot name a function and a uid, so this too
    // ends in a warning and no answer.
    QTest::newRow("request not a map")
        << "sendStompMessage"
        << QVariant(QVariantMap{{"destination", "/app/zelMiraRequest"}, {"messageData", "check"}}) << false
        << false << true;
    QTest::newRow("parameter form")
        << "showProviderParameterForm"
        << QVariant(
               QVariantMap{{"providerId", 1586},
                           {"data", QVariantMap{{"detailsForPrint", QVariantMap{{"Receiver", "Petrov"}}}}}})
        << false << true << false;
    // The host knows provider 1586, so a form for 77 is turned down.
    QTest::newRow("other provider's form")
        << "showProviderParameterForm" << QVariant(QVariantMap{{"providerId", 77}, {"data", QVariantMap()}})
        << false << false << true;
    QTest::newRow("unknown destination") << "print" << QVariant(1) << false << false << true;
}

void TestZelmiraShell::hostRelay()
{
    QFETCH(QString, destination);
    QFETCH(QVariant, data);
    QFETCH(bool, answered);
    QFETCH(bool, form);
    QFETCH(bool, warned);
    ZelmiraHost host;
    QSignalSpy toPlugin(&host, &ZelmiraHost::serviceMessage);
    MessageCapture capture;
    // Calls the slot that the plug-in's messages arrive at, so the relay is tested with no module
    // loaded.
    host.onPluginMessage(destination, data);
    QCOMPARE(capture.warnings().isEmpty(), !warned);
    // The answer comes with a later turn of the event loop, never inside the send.
    QCOMPARE(toPlugin.count(), 0);
    // The wait gives a queued answer a turn of the event loop to arrive in. In the rows without an
    // answer it gives an unwanted one the chance to show up.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    QCOMPARE(toPlugin.count(), answered ? 1 : 0);
    if (answered) {
        const QVariantMap answer = toPlugin.at(0).at(0).toMap().value(QStringLiteral("message")).toMap();
        QCOMPARE(answer.value(QStringLiteral("uid")).toString(), QStringLiteral("77"));
    }
    QCOMPARE(host.parameterForm() != nullptr, form);
    if (form) {
        // The account line ends after the colon because no value was given, and the details for
        // print follow as "name: value" lines.
        QCOMPARE(host.parameterFormText(),
                 QStringLiteral("Provider 1586\naccount: \nDetails for print:\nReceiver: Petrov"));
    }
    // Every message of the plug-in is recorded, each answer after it.
    const QStringList recorded = answered ? QStringList{destination, "<service>"} : QStringList{destination};
    // Messages that drew a warning are in the record as well.
    QCOMPARE(destinations(host.record()), recorded);
}

void TestZelmiraShell::serviceModes_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("messages");
    QTest::addColumn<QString>("uid");  // of every answer
    QTest::addColumn<bool>("enveloped");
    QTest::addColumn<bool>("atOnce");  // inside the send rather than on a later turn
    // The uid has 19 digits, more than a double can hold: as a JSON number, 4611686018427387905
    // would come back ending in 904. The comparison as text shows that it goes through unchanged,
    // and "wrong uid" differs by just one.
    QTest::newRow("now") << "now" << 1 << "4611686018427387905" << true << false;
    QTest::newRow("never") << "never" << 0 << QString() << true << false;
    QTest::newRow("twice") << "twice" << 2 << "4611686018427387905" << true << false;
    QTest::newRow("wrong uid") << "wronguid" << 1 << "4611686018427387906" << true << false;
    QTest::newRow("no envelope") << "nomessage" << 1 << "4611686018427387905" << false << false;
    QTest::newRow("direct") << "direct" << 1 << "4611686018427387905" << true << true;
}

void TestZelmiraShell::serviceModes()
{
    QFETCH(QString, mode);
    QFETCH(int, messages);
    QFETCH(QString, uid);
    QFETCH(bool, enveloped);
    QFETCH(bool, atOnce);
    ZelmiraHost host;
    FakeZelmiraService::Mode how = FakeZelmiraService::Mode::Now;
    QVERIFY(FakeZelmiraService::modeFromText(mode, &how));
    // Sets the mode for one function; the end of the test checks that another function is not
    // affected.
    host.service().setMode(QStringLiteral("listtid"), how);
    QSignalSpy toPlugin(&host, &ZelmiraHost::serviceMessage);
    const QVariantMap request{
        {"function", "listtid"}, {"uid", "4611686018427387905"}, {"phone", "9001234567"}};
    host.onPluginMessage(QStringLiteral("sendStompMessage"),
                         QVariantMap{{"destination", "/app/zelMiraRequest"}, {"messageData", request}});
    // Only the direct mode has delivered by now, from inside the send. For the other modes the
    // count must still be 0.
    QCOMPARE(toPlugin.count(), atOnce ? messages : 0);
    QTRY_COMPARE(toPlugin.count(), messages);
    // QTRY_COMPARE stops as soon as the count is right, which for "never" is immediately. The
    // short extra wait would reveal an answer too many.
    QTest::qWait(10);
    QCOMPARE(toPlugin.count(), messages);
    // The record holds the request and then what the plug-in was given, as it was given.
    QStringList expected{QStringLiteral("sendStompMessage")};
    for (int i = 0; i < messages; ++i)
        expected << QStringLiteral("<service>");
    QCOMPARE(destinations(host.record()), expected);
    for (int i = 0; i < messages; ++i) {
        const QVariantMap message = toPlugin.at(i).at(0).toMap();
        QCOMPARE(host.record().lines().at(i + 1).value(QStringLiteral("serviceMessage")).toObject(),
                 QJsonObject::fromVariantMap(message));
        // Without the envelope, the message is itself the answer.
        const QVariantMap answer = enveloped ? message.value(QStringLiteral("message")).toMap() : message;
        QCOMPARE(message.contains(QStringLiteral("message")), enveloped);
        QCOMPARE(answer.value(QStringLiteral("uid")).toString(), uid);
        QCOMPARE(answer.value(QStringLiteral("result")).toInt(), 0);
    }
    // Modes are per function: another one is answered on the next turn.
    host.onPluginMessage(QStringLiteral("sendStompMessage"),
                         QVariantMap{{"destination", "/app/zelMiraRequest"},
                                     {"messageData", QVariantMap{{"function", "check"}, {"uid", "5"}}}});
    QTRY_COMPARE(toPlugin.count(), messages + 1);
    QVERIFY(!FakeZelmiraService::modeFromText(QStringLiteral("later"), &how));
}

void TestZelmiraShell::serviceAnswers()
{
    FakeZelmiraService service;
    for (const char* function : {"listtid", "check_params", "check", "reg"})
        QVERIFY2(!service.answer(QLatin1String(function)).isEmpty(), function);
    QVERIFY(service.answer(QStringLiteral("check_params"))
                .value(QStringLiteral("params"))
                .toMap()
                .contains(QStringLiteral("pName1")));
    // A function the service does not know gets no answer at all, not an empty one.
    QVERIFY(service.answersFor({{"function", "unknown"}, {"uid", "1"}}).isEmpty());

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("listtid.json"));
    TestFiles::writeFile(file, R"({"result": 1, "error": true, "description": "No such customer"})");
    QString error;
    QVERIFY(service.loadAnswer(QStringLiteral("listtid"), file, &error));
    const QList<QVariantMap> answers = service.answersFor({{"function", "listtid"}, {"uid", "-1"}});
    QCOMPARE(answers.size(), 1);
    // The answer is the loaded file with the uid of the request added. The whole map is compared,
    // so nothing from the earlier built-in answer may remain.
    QCOMPARE(
        answers.at(0).value(QStringLiteral("message")).toMap(),
        (QVariantMap{{"result", 1}, {"error", true}, {"description", "No such customer"}, {"uid", "-1"}}));
    // A file that does not read leaves the answer as it was.
    TestFiles::writeFile(file, "[1, 2]");
    // An array is valid JSON but not an object, so it is refused, and so is a missing file.
    QVERIFY(!service.loadAnswer(QStringLiteral("listtid"), file, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(
        !service.loadAnswer(QStringLiteral("listtid"), dir.filePath(QStringLiteral("none.json")), &error));
    QCOMPARE(service.answer(QStringLiteral("listtid")).value(QStringLiteral("description")).toString(),
             QStringLiteral("No such customer"));
}

void TestZelmiraShell::hostRecordFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("record.jsonl"));
    // Older content must be gone after open(); the exact comparison below would show any of it.
    TestFiles::writeFile(path, "old content\n");
    HostRecord record;
    QString error;
    QVERIFY(record.open(path, &error));
    record.pluginMessage(QStringLiteral("needClose"), QVariant());
    // Each line is there as soon as it is written.
    QCOMPARE(TestFiles::readFile(path), QByteArray("{\"data\":null,\"destination\":\"needClose\"}\n"));
    record.serviceMessage({{"message", QVariantMap{{"uid", "7"}}}});
    record.pluginMessage(QStringLiteral("sendStompMessage"),
                         QVariantMap{{"destination", "/app/zelMiraRequest"}});
    const QList<QByteArray> lines = TestFiles::readFile(path).split('\n');
    // Three lines that each end in a newline split into four parts, the last one empty.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(1), QByteArray("{\"serviceMessage\":{\"message\":{\"uid\":\"7\"}}}"));
    QCOMPARE(record.lines().size(), 3);
    QCOMPARE(record.linesTo(QStringLiteral("sendStompMessage")).size(), 1);
    QCOMPARE(QJsonDocument::fromJson(lines.at(2)).object(), record.lines().at(2));
    HostRecord nowhere;
    // Opening must fail and give a reason when the folder is missing.
    QVERIFY(!nowhere.open(dir.filePath(QStringLiteral("no/such/folder/record")), &error));
    QVERIFY(!error.isEmpty());
}

void TestZelmiraShell::hostProgram_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");  // -1: it must not end by itself
    QTest::addColumn<QStringList>("recorded");
    // "stdout" or "stderr": the usage is printed there, with no display to open.
    QTest::addColumn<QString>("usage");
    QTest::newRow("cancel closes") << QStringList{"--click", kCancel, "--quit-on-close"} << 0
                                   << QStringList{"needClose"} << "";
    // Pay by code opens the host's parameter form, but with --quit-on-close the program ends on
    // cancel all the same. The row "the parameter form stays open" makes the same two clicks
    // without that option.
    QTest::newRow("two clicks") << QStringList{"--click", kPayByCode, "--click", kCancel, "--quit-on-close",
                                               "--size",  "1024x768", "--box",   "17"}
                                << 0 << QStringList{"showProviderParameterForm", "needClose"} << "";
    // Without --quit-on-close the program ends with its last window.
    QTest::newRow("cancel closes the last window")
        << QStringList{"--click", kCancel} << 0 << QStringList{"needClose"} << "";
    QTest::newRow("the parameter form stays open")
        << QStringList{"--click", kPayByCode, "--click", kCancel} << -1
        << QStringList{"showProviderParameterForm", "needClose"} << "";
    // Exit code 2 stands for a module that could not be used, 1 for bad arguments.
    QTest::newRow("no such module") << QStringList{"--plugin", "/no/such/module.so"} << 2 << QStringList()
                                    << "";
    QTest::newRow("another module") << QStringList{"--plugin", OTHER_PLUGIN_PATH} << 2 << QStringList() << "";
    QTest::newRow("bad size") << QStringList{"--size", "big"} << 1 << QStringList() << "";
    QTest::newRow("bad mode") << QStringList{"--mode", "listtid=later"} << 1 << QStringList() << "";
    QTest::newRow("bad answer") << QStringList{"--answer", "listtid"} << 1 << QStringList() << "";
    QTest::newRow("missing answer file")
        << QStringList{"--answer", "listtid=/no/such.json"} << 1 << QStringList() << "";
    QTest::newRow("help") << QStringList{"--help"} << 0 << QStringList() << "stdout";
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 1 << QStringList() << "stderr";
    QTest::newRow("option without its value") << QStringList{"--box"} << 1 << QStringList() << "stderr";
}

void TestZelmiraShell::hostProgram()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, recorded);
    QFETCH(QString, usage);
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("record.jsonl"));
    QStringList all{QStringLiteral("--record"), record};
    // The built module is the default; a row that names its own --plugin replaces it.
    if (!arguments.contains(QStringLiteral("--plugin")))
        all << QStringLiteral("--plugin") << kModule;
    all << arguments;
    // Reads the file anew at each call, so it can follow a program that is still running.
    const auto recordedLines = [&record] {
        QStringList lines;
        for (const QByteArray& line : TestFiles::readFile(record).split('\n')) {
            if (!line.isEmpty())
                lines
                    << QJsonDocument::fromJson(line).object().value(QStringLiteral("destination")).toString();
        }
        return lines;
    };
    QProcess program;
    // With these variables removed, a program that tried to open a display before printing its
    // usage would have none to connect to.
    if (!usage.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QLatin1String(name));
        program.setProcessEnvironment(environment);
    }
    program.start(kHostProgram, all);
    if (exitCode < 0) {
        // Its clicks done, the program runs on while a window of it is open.
        QElapsedTimer waited;
        waited.start();
        // Polls the record for up to 60 seconds; each waitForFinished(100) doubles as a pause and
        // ends early if the program exits.
        while (recordedLines() != recorded && waited.elapsed() < 60000)
            program.waitForFinished(100);
        QCOMPARE(recordedLines(), recorded);
        // Starts after the clicks are known to be done, so these 1.5 seconds test the open window
        // and not a slow start.
        QVERIFY2(!program.waitForFinished(1500), "the host ended with a window open");
        program.kill();
        program.waitForFinished(10000);
        // A killed process has no normal exit, so the checks below do not apply to it.
        return;
    }
    QVERIFY2(program.waitForFinished(60000), "the host did not end");
    // Tells a crash apart from a program that ended with an exit code.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // Reading empties the process's buffers, so both outputs are kept for the several checks that
    // follow.
    const QByteArray standardOutput = program.readAllStandardOutput();
    const QByteArray standardError = program.readAllStandardError();
    QVERIFY2(program.exitCode() == exitCode, standardError.constData());
    if (!usage.isEmpty()) {
        const QByteArray& text = usage == QLatin1String("stdout") ? standardOutput : standardError;
        for (const char* part : {"Usage: ", "--quit-on-close", "--record <file>", "--mode <FUNCTION=MODE>"})
            QVERIFY2(text.contains(part), text.constData());
        if (usage == QLatin1String("stderr"))
            QVERIFY2(standardError.startsWith("zelmira_host: "), standardError.constData());
    }
    // In rows with another exit code, the expected list is not looked at.
    if (exitCode == 0)
        QCOMPARE(recordedLines(), recorded);
}

void TestZelmiraShell::badValuesWithoutDisplay_data()
{
    // "<dir>" stands for a fresh folder that holds "list.json", a JSON array.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line");  // how the error line begins after "zelmira_host: "
    // "5x5" has the right form but is too small, and gives the same message as a text that is no
    // size at all.
    QTest::newRow("size too small") << QStringList{"--size", "5x5"} << "--size takes WIDTHxHEIGHT";
    QTest::newRow("size no number") << QStringList{"--size", "wide"} << "--size takes WIDTHxHEIGHT";
    QTest::newRow("box no number") << QStringList{"--box", "first"} << "--box takes a number";
    QTest::newRow("unknown mode") << QStringList{"--mode", "reg=later"} << "--mode takes FUNCTION=MODE";
    QTest::newRow("mode without its function")
        << QStringList{"--mode", "=direct"} << "--mode takes FUNCTION=MODE";
    QTest::newRow("mode of no function")
        << QStringList{"--mode", "foo=now"}
        << "--mode: the service has no function foo; it answers listtid, check_params, check, reg";
    // The line is compared as a beginning, so this row leaves out the list of functions that the
    // row above spells out.
    QTest::newRow("mode of a misspelt function")
        << QStringList{"--mode", "registration=never"} << "--mode: the service has no function registration";
    QTest::newRow("answer of no function")
        << QStringList{"--answer", "regs=<dir>/list.json"}
        << "--answer: the service has no function regs; it answers listtid, check_params, check, reg";
    QTest::newRow("answer without its file")
        << QStringList{"--answer", "reg"} << "--answer takes FUNCTION=FILE";
    // The text after the colon is left open, since the reason for the failure is not fixed here.
    QTest::newRow("answer file missing") << QStringList{"--answer", "reg=/nonexistent"} << "--answer reg: ";
    QTest::newRow("answer no object")
        << QStringList{"--answer", "listtid=<dir>/list.json"} << "--answer listtid: ";
    QTest::newRow("record folder missing")
        << QStringList{"--record", "<dir>/none/record.jsonl"} << "--record: ";
    QTest::newRow("project folder missing") << QStringList{"--project", "<dir>/none"} << "--project: ";
    QTest::newRow("skin missing") << QStringList{"--skin", "<dir>/none/skin.qrc"} << "--skin: ";
    // A good value before the bad one changes nothing.
    QTest::newRow("good mode, bad size")
        << QStringList{"--mode", "reg=direct", "--size", "5x5"} << "--size takes WIDTHxHEIGHT";
}

void TestZelmiraShell::badValuesWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);
    QTemporaryDir dir;
    TestFiles::writeFile(dir.filePath(QStringLiteral("list.json")), "[1, 2]");
    arguments.replaceInStrings(QStringLiteral("<dir>"), dir.path());
    // A window system that is not there: the program must end before it would open it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QLatin1String(name));
    // With the display variables gone, Qt's xcb platform cannot connect and aborts the process. A
    // program that created its GUI application first would therefore fail the normal exit check.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess program;
    program.setProcessEnvironment(environment);
    // The module is a good one, so the value under test is the only thing wrong.
    program.start(kHostProgram, QStringList{QStringLiteral("--plugin"), kModule} + arguments);
    QVERIFY2(program.waitForFinished(60000), "the host did not end");
    const QString standardError = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 1, qPrintable(standardError));
    QVERIFY2(standardError.startsWith(QStringLiteral("zelmira_host: ") + line), qPrintable(standardError));
    // One newline means that the error line is all there is: no usage text after it and no
    // warnings from Qt.
    QCOMPARE(standardError.count(QLatin1Char('\n')), 1);
    // Nothing is made on the way: no folder of a missing path.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("none"))));
}

QTEST_MAIN(TestZelmiraShell)
#include "tst_zelmirashell.moc"
