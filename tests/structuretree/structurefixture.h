#pragma once

// The world of the structure panel's tests: a migrated database file in a program folder
// of its own with groups, providers with images, and form profiles (a root profile, a
// sub-profile shared by two profiles and one that contains itself); a project made
// through FormProject in a folder of its own, whose providers screen holds one table; and
// the panel in a plain parent widget.

#include "abstractsettingsclass.h"
#include "appfolders.h"
#include "appsession.h"
#include "dbconnector.h"
#include "formproject.h"
#include "recordingscratcheditor.h"
#include "sessionmanager.h"
#include "specialfileloader.h"
#include "structuretree.h"
#include "testfiles.h"
#include "usercachesettings.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopedPointer>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <array>

#include "dbtestsupport.h"

namespace StructureFixture {

inline QVariant big(qint64 value)
{
    return QVariant::fromValue<qlonglong>(value);
}

// A form whose widgets are provider tables of the given (rows, columns, kind).
inline QByteArray tablesForm(const QList<std::array<int, 3>>& tables)
{
    QJsonArray widgets;
    int number = 0;
    for (const auto& table : tables) {
        QJsonObject wgt{{QStringLiteral("className"), QStringLiteral("ProvidersTableWidget")},
                        {QStringLiteral("objectName"), QStringLiteral("providerWidget%1").arg(number++)},
                        {QStringLiteral("rowCount"), table[0]},
                        {QStringLiteral("colCount"), table[1]},
                        {QStringLiteral("kind"), table[2]}};
        widgets.append(QJsonObject{{QStringLiteral("position"),
                                    QJsonObject{{QStringLiteral("x"), 1},
                                                {QStringLiteral("y"), 1},
                                                {QStringLiteral("x1"), 5},
                                                {QStringLiteral("y1"), 5},
                                                {QStringLiteral("z"), 0}}},
                                   {QStringLiteral("required"), true},
                                   {QStringLiteral("wgt"), wgt}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("gridCols"), 50},
                                     {QStringLiteral("gridRows"), 50},
                                     {QStringLiteral("viewId"), QStringLiteral("providersView")},
                                     {QStringLiteral("widgets"), widgets}})
        .toJson();
}

// The program folder with its database; one per test case.
class Database
{
public:
    void start(const QString& appDir)
    {
        m_appDir = appDir;
        qputenv(AppFolders::kOverrideVariable, appDir.toUtf8());
        AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkStructureTreeTest"));
        AbstractSettingsClass::setScope(QSettings::UserScope);
        UserCacheSettings().setLastDealer(QStringLiteral("1001"));
        AppSession session;
        session.setDealerId(1001);
        AppSession::setCurrentSession(session);
    }
    // A fresh database file.
    void reset()
    {
        m_connector.reset();
        QDir(m_appDir + QStringLiteral("/db")).removeRecursively();
        QVERIFY(DbTestSupport::createReadyDatabase());
        m_connector.reset(new DbConnector(false, nullptr));
        QVERIFY(DbTestSupport::connection(*m_connector).isOpen());
        SpecialFileLoader::install();
        DbTestSupport::execAll(DbTestSupport::connection(*m_connector),
                               {"insert into comissions (id, name) values (1, 'C')",
                                "insert into profiles (id, dealerId, name, defaultCommissionProfileId) "
                                "values (-1, 1001, 'P', 1)"});
    }
    void stop() { m_connector.reset(); }

    void insert(const QString& table, const QVariantMap& values)
    {
        DbTestSupport::insertRow(DbTestSupport::connection(*m_connector), table, values);
    }
    void addGroup(qint64 id, const QString& name)
    {
        insert(QStringLiteral("groups"), {{"id", big(id)}, {"name", name}});
    }
    void addProvider(qint64 id, qint64 groupId, const QString& name, const QString& image = QString())
    {
        insert(QStringLiteral("providers"),
               {{"id", big(id)},
                {"groupId", big(groupId)},
                {"name", name},
                {"imageFileName", image.isEmpty() ? QVariant() : QVariant(image)},
                {"enabled", 1},
                {"blocked", 0}});
        if (!image.isEmpty())
            writeIcon(image);
    }
    void addProfile(qint64 id, const QString& name, const QString& uid, int options)
    {
        insert(
            QStringLiteral("formProfiles"),
            {{"id", big(id)}, {"dealerId", 1001}, {"name", name}, {"localUid", uid}, {"options", options}});
    }
    // An item of a profile: fields among providerId, providerGroupId, subProfileId, title,
    // imageFileName.
    void addItem(qint64 id, qint64 profileId, int sortOrder, const QVariantMap& fields)
    {
        QVariantMap values{
            {"id", big(id)}, {"profileId", big(profileId)}, {"viewStyle", 0}, {"sortOrder", sortOrder}};
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            values.insert(it.key(), it.value());
        insert(QStringLiteral("formProfileItems"), values);
        if (fields.contains(QStringLiteral("imageFileName")))
            writeIcon(fields.value(QStringLiteral("imageFileName")).toString());
    }
    QString iconPath(const QString& name) const
    {
        return m_appDir + QStringLiteral("/providericons/") + name;
    }
    void writeIcon(const QString& name)
    {
        QDir().mkpath(m_appDir + QStringLiteral("/providericons"));
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(iconPath(name), "PNG"));
    }
    DbConnector* connector() const { return m_connector.data(); }

private:
    QString m_appDir;
    QScopedPointer<DbConnector> m_connector;
};

// The standard rows of the database most tests use.
//   groups 7 "Mobile" (providers 71, 72, 73), 8 "Internet" (81), 9 "Utilities" (42)
//   profile 100 "Root profile" (uid root-uid, options 0): group 7 untitled with an image,
//     sub-profile 200 untitled, provider 42 titled "Pay water", provider 81 untitled,
//     sub-profile 300 titled "Loop", group 404 (unknown) untitled, provider 999 (unknown)
//   profile 200 "Shared group" (uid shared-uid, options 1): provider 71, group 7, provider 72
//   profile 250 "Other root" (uid other-uid, options 0): sub-profile 200 (the shared one)
//   profile 300 "Loop group" (uid loop-uid, options 1): sub-profile 300 untitled, provider 73
inline void standardRows(Database& db)
{
    db.addGroup(7, QStringLiteral("Mobile"));
    db.addGroup(8, QStringLiteral("Internet"));
    db.addGroup(9, QStringLiteral("Utilities"));
    db.addProvider(71, 7, QStringLiteral("Alpha mobile"), QStringLiteral("p71.png"));
    db.addProvider(72, 7, QStringLiteral("Beta mobile"));
    db.addProvider(73, 7, QStringLiteral("Gamma mobile"), QStringLiteral("p73.png"));
    db.addProvider(81, 8, QStringLiteral("Fibre <b>net</b>"), QStringLiteral("p81.png"));
    db.addProvider(42, 9, QStringLiteral("Water"));
    db.addProfile(100, QStringLiteral("Root profile"), QStringLiteral("root-uid"), 0);
    db.addProfile(200, QStringLiteral("Shared group"), QStringLiteral("shared-uid"), 1);
    db.addProfile(250, QStringLiteral("Other root"), QStringLiteral("other-uid"), 0);
    db.addProfile(300, QStringLiteral("Loop group"), QStringLiteral("loop-uid"), 1);
    db.addItem(1001, 100, 1, {{"providerGroupId", big(7)}, {"imageFileName", QStringLiteral("g7.png")}});
    db.addItem(1002, 100, 2, {{"subProfileId", big(200)}});
    db.addItem(1003, 100, 3, {{"providerId", big(42)}, {"title", QStringLiteral("Pay water")}});
    db.addItem(1004, 100, 4, {{"providerId", big(81)}});
    db.addItem(1005, 100, 5, {{"subProfileId", big(300)}, {"title", QStringLiteral("Loop")}});
    db.addItem(1006, 100, 6, {{"providerGroupId", big(404)}});
    db.addItem(1007, 100, 7, {{"providerId", big(999)}});
    db.addItem(2001, 200, 1, {{"providerId", big(71)}});
    db.addItem(2002, 200, 2, {{"providerGroupId", big(7)}});
    db.addItem(2003, 200, 3, {{"providerId", big(72)}});
    db.addItem(2501, 250, 1, {{"subProfileId", big(200)}});
    db.addItem(3001, 300, 1, {{"subProfileId", big(300)}});
    db.addItem(3002, 300, 2, {{"providerId", big(73)}});
}

// A project made through FormProject in a folder of its own, current in the session.
class Project
{
public:
    Project()
        : installed(&hooks)
        , project(&session)
    {
        folder = QDir::fromNativeSeparators(QDir::cleanPath(dir.path()));
        path = folder + QStringLiteral("/project.pmfpro");
        QVERIFY(project.createNew(path));
        session.setCurrentProject(&project);
        setProvidersCells({{{2, 4, 0}}});
    }
    QString file(const QString& name) const { return folder + QLatin1Char('/') + name; }
    void writeForm(const QString& target, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(target).absolutePath());
        TestFiles::writeFile(target, content);
    }
    void setProvidersCells(const QList<std::array<int, 3>>& tables)
    {
        writeForm(project.providersFormPath(), tablesForm(tables));
    }
    void bind(const QString& uid, qint64 id)
    {
        project.setBindedFormProfileId(uid);
        project.setBindedFormProfileRealId(id);
    }

    QTemporaryDir dir;
    RecordingHooks hooks;
    RecordingHooks::Installer installed;
    SessionManager session;
    FormProject project;
    QString folder;
    QString path;
};

// The panel in a plain parent widget, shown on the offscreen platform.
class Panel
{
public:
    Panel()
    {
        parent.setObjectName(QStringLiteral("panelParent"));
        parent.resize(900, 1400);
        tree = new StructureTree(&parent);
        tree->setGeometry(0, 0, 900, 1400);
        parent.show();
        view = tree->findChild<QTreeView*>(QStringLiteral("tvProjectStructure"));
    }
    QStandardItemModel* model() const { return qobject_cast<QStandardItemModel*>(view->model()); }
    QAction* action(const QString& name) const { return tree->findChild<QAction*>(name); }

    QWidget parent;
    StructureTree* tree = nullptr;
    QTreeView* view = nullptr;
};

}  // namespace StructureFixture
