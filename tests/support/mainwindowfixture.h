#pragma once

// The world of the main window's tests: a program data folder of its own with a migrated
// database of dealer 1001, the designer's services over scripted root operations that
// hand the current project and skin to the test's session, a scripted prompt, and the
// real window built on that session, start-up update panel included. The update check asks an
// address on this machine that refuses the connection, so no check leaves it.

#include "abstractsettingsclass.h"
#include "appfolders.h"
#include "appsession.h"
#include "connectionthreadscontroller.h"
#include "dbconnector.h"
#include "dbtestsupport.h"
#include "designersettings.h"
#include "filedescriptornamerefs.h"
#include "formproject.h"
#include "mainwindow.h"
#include "scriptedprompt.h"
#include "servicesfixture.h"
#include "sessionmanager.h"
#include "terminaltheme.h"
#include "ui_mainwindow.h"
#include "updatescheckdialog.h"
#include "updateserversettings.h"
#include "usercachesettings.h"
#include "widgeteditor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace MainWindowFixture {

using ServicesFixture::ScriptedRootOps;

// The data folder, settings, session, database and services; one per test case.
class Environment
{
public:
    explicit Environment(const QString& applicationName = QStringLiteral("PelmarkMainWindowTest"))
        : ops(&session)
        , promptInstalled(&prompt)
    {
        appDir = QDir::fromNativeSeparators(QDir::cleanPath(dir.path()));
        qputenv(AppFolders::kOverrideVariable, appDir.toUtf8());
        AbstractSettingsClass::setApplicationName(applicationName);
        AbstractSettingsClass::setScope(QSettings::UserScope);
        clearSettings();
        UpdateServerSettings().setInfoUrl(
            QUrl(QStringLiteral("https://127.0.0.1:1/designer-update-info.json")));
        UserCacheSettings().setLastDealer(QStringLiteral("1001"));
        AppSession login;
        login.setId(5);
        login.setDealerId(1001);
        login.setUserName(QStringLiteral("operator"));
        login.setOffline(true);
        AppSession::setCurrentSession(login);
        services = std::make_unique<ServicesFixture::Scope>(&ops);
        if (!DbTestSupport::createReadyDatabase())
            qWarning("MainWindowFixture: the database could not be created");
        connector = std::make_unique<DbConnector>(false, nullptr);
        DbTestSupport::execAll(DbTestSupport::connection(*connector),
                               {"insert into comissions (id, name) values (1, 'C')",
                                "insert into profiles (id, dealerId, name, defaultCommissionProfileId) "
                                "values (-1, 1001, 'P', 1)"});
        session.setDesignerMode(true);
    }
    virtual ~Environment()
    {
        connector.reset();
        qunsetenv(AppFolders::kOverrideVariable);
    }

    static void clearSettings()
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvex"),
                           AbstractSettingsClass::applicationName());
        settings.clear();
        settings.sync();
    }
    void addProfile(qint64 id, const QString& name, const QString& uid, int options = 0)
    {
        DbTestSupport::insertRow(DbTestSupport::connection(*connector), QStringLiteral("formProfiles"),
                                 {{"id", QVariant::fromValue<qlonglong>(id)},
                                  {"dealerId", 1001},
                                  {"name", name},
                                  {"localUid", uid},
                                  {"options", options}});
    }

    // A project made through FormProject as "projectFile.pmfpro" in the forms store folder
    // named folder, bound to the profile uid when one is given.
    QString makeProject(const QString& folder, const QString& boundUid = QString(), qint64 boundId = 0)
    {
        const QString path
            = DesignerSettings::storeFormsPath() + folder + QStringLiteral("/projectFile.pmfpro");
        QDir().mkpath(QFileInfo(path).absolutePath());
        SessionManager scratch;
        FormProject project(&scratch);
        if (!project.createNew(path))
            qWarning("MainWindowFixture: the project %s could not be made", qPrintable(path));
        if (!boundUid.isEmpty()) {
            project.setBindedFormProfileId(boundUid);
            project.setBindedFormProfileRealId(boundId);
            project.save(path);
        }
        return path;
    }
    // A skin made through TerminalTheme as "skin.qrc" in the skins store folder named folder.
    QString makeSkin(const QString& folder)
    {
        const QString path = DesignerSettings::storeSkinsPath() + folder + QStringLiteral("/skin.qrc");
        QDir().mkpath(QFileInfo(path).absolutePath());
        TerminalTheme theme;
        if (!theme.createNew(path))
            qWarning("MainWindowFixture: the skin %s could not be made", qPrintable(path));
        return path;
    }
    // A title in the store's name map.
    static void nameStoreEntry(qint64 id, const QString& title)
    {
        BoxFileDescriptor descriptor;
        descriptor.setId(id);
        descriptor.setTitle(title);
        FileDescriptorNameRefs().addDescriptor(descriptor);
    }

    QTemporaryDir dir;
    QString appDir;
    SessionManager session;
    ScriptedRootOps ops;
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer promptInstalled;
    std::unique_ptr<DbConnector> connector;
    // The designer's services over the scripted operations.
    std::unique_ptr<ServicesFixture::Scope> services;
};

// The environment with the real window on its session.
class Window : public Environment
{
public:
    Window()
    {
        window = std::make_unique<MainWindow>(&session, nullptr);
        ui = window->form();
    }
    ~Window() override
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Adds a component of the class to the shown editor as a double click on it in the
    // components tree does (an addition leaves no undo step); the widget added, or nullptr.
    QWidget* addComponent(const QString& className)
    {
        WidgetEditor* editor = window->editor();
        QAbstractItemModel* model = ui->componentsTree->model();
        if (!editor || !model)
            return nullptr;
        const QList<QWidget*> before = editor->widgets();
        for (int top = 0; top < model->rowCount(); ++top) {
            const QModelIndex group = model->index(top, 0);
            for (int row = 0; row < model->rowCount(group); ++row) {
                const QModelIndex entry = model->index(row, 0, group);
                if (entry.data(WidgetEditor::EntryTypeRole).toInt() != WidgetEditor::AvailableComponent
                    || entry.data(WidgetEditor::EntryClassRole).toString() != className)
                    continue;
                QMetaObject::invokeMethod(window.get(), "on_componentsTree_doubleClicked",
                                          Q_ARG(QModelIndex, entry));
                for (QWidget* widget : editor->widgets()) {
                    if (!before.contains(widget))
                        return widget;
                }
                return nullptr;
            }
        }
        return nullptr;
    }

    std::unique_ptr<MainWindow> window;
    Ui::MainWindow* ui = nullptr;
};

}  // namespace MainWindowFixture
