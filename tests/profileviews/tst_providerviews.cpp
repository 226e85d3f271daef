// The profile element drag record, the providers tree model on a real database file, the
// providers view, the provider selection dialog and the system provider groups.
#include "formprofilestreemodel.h"
#include "modaldriver.h"
#include "profileelementdragrecord.h"
#include "providerselectdialog.h"
#include "providerstreemodel.h"
#include "providersview.h"
#include "scriptedprompt.h"
#include "systemprovidergroups.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

#include "profileviewsfixture.h"

using namespace ProfileViewsFixture;
using namespace ProfileElementDragKeys;

namespace {

// The provider rows of a flat model as "id<tab>name" texts.
QStringList rowTexts(const QStandardItemModel& model)
{
    // Reads column 0 of the top-level rows and nothing below them. On a grouped tree the children
    // are left out and the groups appear by name, so use it after a search or a plain fill.
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, 0).data().toString();
    return texts;
}

// Searches depth first: each row is tested before its children, so it works on the grouped tree
// and on flat lists alike. An id that is not in the model gives an invalid index, which callers
// have to check before they trust what the index returns.
QModelIndex rowWithProvider(const QAbstractItemModel& model, qint64 id,
                            const QModelIndex& parent = QModelIndex())
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        // Group rows hold a null value in this role, and a null QVariant converts to 0. Without
        // the null test a look-up of id 0 would stop at the first group row.
        if (!index.data(Qt::UserRole + 1).isNull() && index.data(Qt::UserRole + 1).toLongLong() == id)
            return index;
        const QModelIndex inner = rowWithProvider(model, id, index);
        if (inner.isValid())
            return inner;
    }
    return QModelIndex();
}

// Looks at top-level rows alone and compares the name role, not the display text, because a
// provider row displays its id and a tab before the name. The comparison is exact, case included.
// No match gives an invalid index.
QModelIndex rowWithName(const QAbstractItemModel& model, const QString& name)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        if (index.data(Qt::UserRole + 3).toString() == name)
            return index;
    }
    return QModelIndex();
}

}  // namespace

// Every test function, and every data row of one, runs on its own started world. The "_data" slots
// supply the rows for the slot of the same name. Tests that build a model directly get it from
// freshModel(), while the view and dialog tests use the model inside the widget.
class TestProviderViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Drag record.
    void recordPayloads_data();
    void recordPayloads();
    void recordIsIndentedObject();
    void recordProducers_data();
    void recordProducers();

    // Providers tree model.
    void admissionFilter_data();
    void admissionFilter();
    void groupMode();
    void groupedRowsAndRoles();
    void search_data();
    void search();
    void searchFailureKeepsRows();
    void failingStatements_data();
    void failingStatements();
    void barcodeTablesKeptWhenTheirQueryFails();
    void plainList();
    void rowIcons();
    void barcodeRulesOfAdmittedProvidersOnly();
    void closedDatabase();
    void card();
    void cardEscapesValues_data();
    void cardEscapesValues();
    void tooltips();
    void flags();

    // Providers view.
    void viewForm();
    void searchLine();
    void keyRedirection_data();
    void keyRedirection();
    void returnSelectsFirstRow();
    void activation();
    void selection();

    // Selection dialog.
    void selectProvider();
    void selectProviderRefusesGroupRow();
    void selectGroup();
    void selectCancelled();
    void selectByDoubleClickSlot();

    // System provider groups.
    void loadGroups_data();
    void loadGroups();
    void groupById();

private:
    // The fixture keeps ownership of the returned model. The pointer is good until the next
    // freshModel() call or until cleanup(), so a test must not delete it or keep it.
    ProvidersTreeModel* freshModel();

    // Declared before m_model, so that on destruction the model goes first and the world it reads
    // from goes last. cleanup() keeps the same order.
    World m_world;
    QScopedPointer<ProvidersTreeModel> m_model;
};

void TestProviderViews::initTestCase()
{
    World::setUpProgram(QStringLiteral("PelmarkProviderViewsTest"));
}

// Runs before each data row too, so changes one row makes to the tables do not reach the next. If
// the check fails here, Qt Test does not run the test function.
void TestProviderViews::init()
{
    QVERIFY(m_world.start());
}

void TestProviderViews::cleanup()
{
    // The model has a database connector as a child object, so it is destroyed before the world is
    // stopped.
    m_model.reset();
    m_world.stop();
    // The group list is shared by all SystemProviderGroups objects and outlives them. Without this
    // reset a list set by loadGroups() would still be there when groupById() expects an empty one.
    SystemProviderGroups::setGroups(QVariantList());
}

ProvidersTreeModel* TestProviderViews::freshModel()
{
    // The new model is built before the old one is deleted. Its constructor already reads the
    // barcode tables, so a test has to change the database before this call if the constructor
    // should see the change, and after it if not.
    m_model.reset(new ProvidersTreeModel(nullptr));
    return m_model.data();
}

// ---- drag record ----

void TestProviderViews::recordPayloads_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QVariantMap>("expected");
    QTest::newRow("empty") << QByteArray() << QVariantMap();
    // The closing brace is missing, so parsing fails and the record is empty, the same result as
    // for an empty payload.
    QTest::newRow("not JSON") << QByteArray("{\"id\": 1") << QVariantMap();
    // Valid JSON whose top level is an array. The object inside it is not picked out: a record
    // must be an object at the top level.
    QTest::newRow("array") << QByteArray("[{\"id\": 1}]") << QVariantMap();
    QTest::newRow("number") << QByteArray("5") << QVariantMap();
    QTest::newRow("object") << QByteArray("{\"providerId\": 42, \"tittle\": \"A\", \"thisTable\": true}")
                            << QVariantMap{{"providerId", 42.0}, {"tittle", "A"}, {"thisTable", true}};
}

void TestProviderViews::recordPayloads()
{
    QFETCH(QByteArray, payload);
    QFETCH(QVariantMap, expected);
    QMimeData mime;
    mime.setData(QStringLiteral("application/vnd.text.list"), payload);
    // read() gives an empty map for unusable payloads, so callers have no separate error result to
    // look at. The typed getters then fall back to their defaults.
    const QVariantMap record = ProfileElementDragRecord::read(&mime);
    QCOMPARE(record, expected);
    // Missing keys read as 0, empty and false.
    if (expected.isEmpty()) {
        QCOMPARE(ProfileElementDragRecord::idValue(record, kProviderId), qint64(0));
        QCOMPARE(ProfileElementDragRecord::textValue(record, kTitle), QString());
        QCOMPARE(ProfileElementDragRecord::flagValue(record, kThisTable), false);
    } else {
        QCOMPARE(ProfileElementDragRecord::idValue(record, kProviderId), qint64(42));
        QCOMPARE(ProfileElementDragRecord::flagValue(record, kThisTable), true);
    }
}

void TestProviderViews::recordIsIndentedObject()
{
    QMimeData mime;
    // The id 5000000001 does not fit in 32 bits. It has to come back unchanged after being written
    // as JSON text and parsed again, which would fail if a step on the way narrowed it to an int.
    ProfileElementDragRecord::store(
        &mime, ProfileElementDragRecord::element(0, QStringLiteral("T"), 5000000001LL, 0, 0, 0, 3));
    const QByteArray payload = mime.data(QStringLiteral("application/vnd.text.list"));
    // A line break followed by four spaces and a quote is found only in the indented JSON form.
    // The compact form would still parse but would fail here.
    QVERIFY(payload.contains("\n    \""));
    QVERIFY(QJsonDocument::fromJson(payload).isObject());
    const QVariantMap record = ProfileElementDragRecord::read(&mime);
    QCOMPARE(ProfileElementDragRecord::idValue(record, kProviderId), 5000000001LL);
    QCOMPARE(ProfileElementDragRecord::intValue(record, kViewStyle), 3);
    // QVariantMap keeps its keys sorted, so the expected list is alphabetical whatever order
    // element() fills them in. Keys whose value is 0 are written as well, while "thisTable" is not
    // among the keys of an element record.
    QCOMPARE(
        record.keys(),
        (QStringList{"groupId", "id", "profileId", "providerId", "subprofileId", "tittle", "viewStyle"}));
}

void TestProviderViews::recordProducers_data()
{
    QTest::addColumn<QString>("source");  // "providers" or "profiles"
    QTest::addColumn<QString>("rows");  // what is dragged
    QTest::addColumn<bool>("hasRecord");
    QTest::addColumn<QString>("title");
    QTest::addColumn<qint64>("providerId");
    QTest::addColumn<qint64>("groupId");
    QTest::addColumn<qint64>("subprofileId");
    QTest::newRow("provider row") << "providers"
                                  << "provider 42" << true << "Mobile 42" << qint64(42) << qint64(0)
                                  << qint64(0);
    // A group travels in groupId with providerId left at 0, so the receiver can tell it from a
    // provider by which id is set.
    QTest::newRow("group row") << "providers"
                               << "group Water" << true << "Water" << qint64(0) << qint64(5) << qint64(0);
    // An index in the second column still yields a full record, but with an empty title and zero
    // ids: the row's data is not taken from that column.
    QTest::newRow("other column") << "providers"
                                  << "column 1" << true << "" << qint64(0) << qint64(0) << qint64(0);
    // With several rows the first index in the list decides. Provider 50 is listed before 42, so
    // the record is that of Aqua and the second row leaves no trace.
    QTest::newRow("several rows") << "providers"
                                  << "provider 50, provider 42" << true << "Aqua" << qint64(50) << qint64(0)
                                  << qint64(0);
    // An empty index list gives mime data with a blank record, unlike the profile node below,
    // which gives mime data without any format.
    QTest::newRow("none") << "providers"
                          << "" << true << "" << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("profile node") << "profiles"
                                  << "node" << false << "" << qint64(0) << qint64(0) << qint64(0);
    // The dragged profile's id is carried as subprofileId; id and profileId stay 0, as the common
    // checks at the end of recordProducers() confirm.
    QTest::newRow("profile") << "profiles"
                             << "profile 20" << true << "Group A" << qint64(0) << qint64(0) << qint64(20);
}

void TestProviderViews::recordProducers()
{
    QFETCH(QString, source);
    QFETCH(QString, rows);
    QFETCH(bool, hasRecord);
    QFETCH(QString, title);
    QFETCH(qint64, providerId);
    QFETCH(qint64, groupId);
    QFETCH(qint64, subprofileId);

    QScopedPointer<QMimeData> mime;
    if (source == QLatin1String("providers")) {
        ProvidersTreeModel* model = freshModel();
        // An empty search text fills the grouped tree instead of a flat list. The "group Water"
        // case depends on this, since a search list has no group rows.
        model->searchProviders(QString());
        QModelIndexList indexes;
        if (rows == QLatin1String("column 1")) {
            // A search list has a second column.
            model->searchProviders(QStringLiteral("Aqua"));
            indexes << model->index(0, 1);
        }
        // An empty text gives no parts and so an empty index list. "column 1" matches neither
        // prefix, so the loop adds nothing to the index chosen above. For "provider 50, provider
        // 42" the order of the text becomes the order of the indexes.
        for (const QString& part : rows.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
            if (part.startsWith(QLatin1String("provider ")))
                indexes << rowWithProvider(*model, part.mid(9).toLongLong());
            else if (part.startsWith(QLatin1String("group ")))
                indexes << rowWithName(*model, part.mid(6));
        }
        // A mistyped id or name would give an invalid index, and the blank record that might
        // follow could pass for a real result in the cases that expect zeros.
        for (const QModelIndex& index : indexes)
            QVERIFY(index.isValid());
        mime.reset(model->mimeData(indexes));
    } else {
        FormProfilesTreeModel model;
        model.reload();
        const QModelIndex groupsNode = model.index(1, 0);
        QModelIndexList indexes;
        if (rows == QLatin1String("node")) {
            indexes << groupsNode;
        } else {
            // The profiles sit one level down under the second top-level node, so the search for
            // id 20 goes through that node's children.
            for (int row = 0; row < model.rowCount(groupsNode); ++row) {
                if (model.index(row, 0, groupsNode).data(Qt::UserRole + 1).toLongLong() == 20)
                    indexes << model.index(row, 0, groupsNode);
            }
        }
        // Shows that the loop found exactly one row. Otherwise an empty list would reach
        // mimeData() and the test would no longer be about profile 20.
        QCOMPARE(indexes.size(), 1);
        mime.reset(model.mimeData(indexes));
    }
    // Mime data is expected even where nothing can be dragged; the lack of a record is shown by
    // its empty format list, not by a null pointer.
    QVERIFY(mime);
    QCOMPARE(ProfileElementDragRecord::carriesRecord(mime.data()), hasRecord);
    if (!hasRecord) {
        QVERIFY(mime->formats().isEmpty());
        return;
    }
    const QVariantMap record = ProfileElementDragRecord::read(mime.data());
    // All seven keys are present whatever the source, so a receiver can read each of them without
    // asking which model the drag came from.
    QCOMPARE(record.size(), 7);
    QCOMPARE(ProfileElementDragRecord::textValue(record, kTitle), title);
    QCOMPARE(ProfileElementDragRecord::idValue(record, kProviderId), providerId);
    QCOMPARE(ProfileElementDragRecord::idValue(record, kGroupId), groupId);
    QCOMPARE(ProfileElementDragRecord::idValue(record, kSubprofileId), subprofileId);
    QCOMPARE(ProfileElementDragRecord::idValue(record, kId), qint64(0));
    QCOMPARE(ProfileElementDragRecord::idValue(record, kProfileId), qint64(0));
    QCOMPARE(ProfileElementDragRecord::intValue(record, kViewStyle), 0);
}

// ---- providers tree model ----

void TestProviderViews::admissionFilter_data()
{
    // Profile rows as "group,provider,exclude" triples.
    QTest::addColumn<QList<QList<int>>>("profile");
    QTest::addColumn<QString>("tree");
    // Text form of the tree: a group is its name with the ids of its providers in braces, and a
    // bare number is a provider at the top level. "Default{}" is a group row without providers,
    // and 60 and 61 stand outside any group row.
    const QString all = "Default{} Internet{71,72,123} Phones{42,43} Water{50,51} 60 61";
    QTest::newRow("no rows") << QList<QList<int>>{} << all;
    // A 0 stands for "not set", so {0, 0, 0} names neither group nor provider and admits
    // everything. The includes for groups 5 and 7 and for provider 42 then add nothing, whether
    // they come before or after it.
    QTest::newRow("include all, rows around it have no effect")
        << QList<QList<int>>{{5, 0, 0}, {0, 0, 0}, {7, 0, 0}, {0, 42, 0}} << all;
    QTest::newRow("include all, exclude one")
        << QList<QList<int>>{{0, 0, 0}, {0, 43, 1}}
        << "Default{} Internet{71,72,123} Phones{42} Water{50,51} 60 61";
    // Without an include-all row, these includes form a closed list. Group 5 brings in 50 and 51.
    // Provider 42 brings in itself but not 43, and its group Phones gets a row to hold it, placed
    // after Water. Everything else is gone.
    QTest::newRow("include group 5 and provider 42")
        << QList<QList<int>>{{5, 0, 0}, {0, 42, 0}} << "Water{50,51} Phones{42}";
    // With nothing but an exclusion the rest stays admitted: only Water and its providers 50 and
    // 51 leave the tree.
    QTest::newRow("exclude group 5") << QList<QList<int>>{{5, 0, 1}}
                                     << "Default{} Internet{71,72,123} Phones{42,43} 60 61";
    // The exclusion keeps the starting point at "everything but group 5", so the include does not
    // turn the profile into a closed list as in the group 5 and provider 42 case. It puts 50 back,
    // and Water returns with that one child.
    QTest::newRow("exclude group 5, include its provider 50")
        << QList<QList<int>>{{5, 0, 1}, {0, 50, 0}}
        << "Default{} Internet{71,72,123} Phones{42,43} Water{50} 60 61";
    // An exclusion of a single provider wins over the include of its group: group 11 admits 71, 72
    // and 123, and then 72 is taken out.
    QTest::newRow("excluded provider inside an admitted group")
        << QList<QList<int>>{{11, 0, 0}, {0, 72, 1}} << "Internet{71,123}";
}

void TestProviderViews::admissionFilter()
{
    QFETCH(QList<QList<int>>, profile);
    QFETCH(QString, tree);
    // The profile rows have to be stored before the fill below, because selectAll() reads the
    // filter from the database.
    for (const QList<int>& row : profile)
        m_world.profileRow(row.at(0), row.at(1), row.at(2) != 0);
    // Rows of another profile play no part.
    DbTestSupport::execAll(m_world.db(),
                           {"insert into profileitems (id, profileId, providerGroupId, providerId, "
                            "commissionProfileId, exclude) values (900, 2, 5, 0, 1, 1)"});
    ProvidersTreeModel* model = freshModel();
    model->selectAll();
    QCOMPARE(treeText(*model), tree);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Providers and groups"));
    // The search uses the same filter.
    model->searchProviders(QStringLiteral("Phone Two"));
    // "Phone Two" is provider 43. The search must find one row exactly when the expected tree
    // lists 43. A plain text search for "43" is enough, since no other id used in the trees
    // contains these digits.
    QCOMPARE(model->rowCount() == 1, tree.contains(QStringLiteral("43")));
}

void TestProviderViews::groupMode()
{
    // Leaves out the group with id 7, Phones, to show that the filter works on the group list as
    // well as on the full tree.
    m_world.profileRow(7, 0, true);
    ProvidersTreeModel* model = freshModel();
    QCOMPARE(model->rowCount(), 0);  // nothing is filled at construction
    // Changing the mode fills the model by itself; no selectAll() is needed here or when the mode
    // is switched back below.
    model->setGroupMode(true);
    QVERIFY(model->isGroupMode());
    QCOMPARE(treeText(*model), QStringLiteral("Default{} Internet{} Water{}"));
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Groups"));
    model->setGroupMode(false);
    QCOMPARE(treeText(*model), QStringLiteral("Default{} Internet{71,72,123} Water{50,51} 60 61"));
}

void TestProviderViews::groupedRowsAndRoles()
{
    ProvidersTreeModel* model = freshModel();
    model->selectAll();
    const QModelIndex water = rowWithName(*model, QStringLiteral("Water"));
    QCOMPARE(water.data().toString(), QStringLiteral("Water"));
    QCOMPARE(water.data(Qt::UserRole + 2).toLongLong(), 5LL);
    // Null, not 0: the difference between a group and a provider rests on whether the provider id
    // is set.
    QVERIFY(water.data(Qt::UserRole + 1).isNull());
    QVERIFY(ProvidersTreeModel::isGroupIndex(water));
    QVERIFY(!ProvidersTreeModel::isProviderIndex(water));
    QVERIFY(!water.data(Qt::DecorationRole).value<QIcon>().isNull());

    const QModelIndex aqua = rowWithProvider(*model, 50);
    QCOMPARE(aqua.parent(), water);
    QCOMPARE(aqua.data().toString(), QStringLiteral("50\tAqua"));
    QCOMPARE(aqua.data(Qt::UserRole + 3).toString(), QStringLiteral("Aqua"));
    // A provider row carries its group's id in the same role as the group row does, so this role
    // alone does not tell the two kinds apart. The provider id role does.
    QCOMPARE(aqua.data(Qt::UserRole + 2).toLongLong(), 5LL);
    QVERIFY(ProvidersTreeModel::isProviderIndex(aqua));
    QVERIFY(!ProvidersTreeModel::isGroupIndex(aqua));

    // A provider without a group stands at the top level with a null group.
    const QModelIndex loose = rowWithProvider(*model, 60);
    QVERIFY(!loose.parent().isValid());
    // The missing group is null here as well, and not a group with id 0.
    QVERIFY(loose.data(Qt::UserRole + 2).isNull());
    // The "default" group has no row; its providers stand at the top level.
    QVERIFY(!rowWithName(*model, QStringLiteral("default")).isValid());
    // The tree does have a row named "Default", so the look-up above finds nothing only because
    // names are compared with case. Provider 61 belongs to the lower-case group and has no parent
    // row.
    QVERIFY(!rowWithProvider(*model, 61).parent().isValid());
    QVERIFY(!ProvidersTreeModel::isProviderIndex(QModelIndex()));
    QVERIFY(!ProvidersTreeModel::isGroupIndex(QModelIndex()));
}

void TestProviderViews::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("name") << "Aqu" << QStringList{"50\tAqua"};
    // River is also in the group Water but is not found, so the match comes from the alias of 50
    // and group names are not searched.
    QTest::newRow("alias") << "water" << QStringList{"50\tAqua"};
    // The search by name finds provider 70 although the grouped tree and the plain list leave it
    // out. Its barcode is treated differently, as the last row shows.
    QTest::newRow("name of a blocked provider") << "Blocked" << QStringList{"70\tBlocked"};
    // Id 123, the range 100..200 strictly around it; 123..500 has the bound 123.
    QTest::newRow("id and phone range") << "123" << QStringList{"43\tPhone Two", "123\tMystery"};
    // 200 is the upper bound of 100..200, which therefore does not match, so Phone Two is missing.
    // It lies inside 123..500, which gives River.
    QTest::newRow("range bound") << "200" << QStringList{"51\tRiver"};
    // The text starts with digits but is not a number as a whole, so neither the ids nor the phone
    // ranges are compared with it.
    QTest::newRow("text is no number") << "12x" << QStringList();
    QTest::newRow("barcode spans") << "1512345" << QStringList{"72\tNet"};
    QTest::newRow("barcode too short") << "15123" << QStringList();
    // Same length as the matching "1512345", but one digit is replaced by a letter, which is
    // enough to make the rule fail.
    QTest::newRow("barcode letter in span") << "1512a45" << QStringList();
    // Differs from the matching text only in its first two digits, 21 instead of 15. The length
    // fits, but the value does not.
    QTest::newRow("barcode value out of range") << "2112345" << QStringList();
    // Two rules cover the same span and either one is enough: 555 meets one and 920 the other,
    // both leading to provider 60. 960 meets neither. Rules on one span are joined by "or".
    QTest::newRow("either rule of one span") << "555" << QStringList{"60\tLoose"};
    QTest::newRow("the other rule") << "920" << QStringList{"60\tLoose"};
    QTest::newRow("neither rule") << "960" << QStringList();
    QTest::newRow("barcode of a blocked provider") << "05" << QStringList();
}

void TestProviderViews::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    ProvidersTreeModel* model = freshModel();
    model->searchProviders(text);
    QStringList found = rowTexts(*model);
    QStringList expected = rows;
    // Both lists are sorted because the order of the hits is not part of what is tested here. A
    // row that is missing, extra or listed twice still shows up as a difference.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(found, expected);
    // A search always leaves two columns with their own headers, also when it finds nothing.
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Favorites"));
    for (int row = 0; row < model->rowCount(); ++row)
        QVERIFY(ProvidersTreeModel::isProviderIndex(model->index(row, 0)));
}

void TestProviderViews::searchFailureKeepsRows()
{
    ProvidersTreeModel* model = freshModel();
    model->searchProviders(QStringLiteral("Aqua"));
    QCOMPARE(model->rowCount(), 1);
    // The filter query fails: the model keeps its rows.
    m_world.exec({"alter table profileitems rename to profileitems_gone"});
    // An expected message that does not arrive fails the test, so this also checks that the error
    // is logged. It has to be registered before the call and covers one message, which is why it
    // is repeated for selectAll().
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("profileitems")));
    model->searchProviders(QStringLiteral("River"));
    QCOMPARE(rowTexts(*model), QStringList{"50\tAqua"});
    // selectAll leaves the model empty.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("profileitems")));
    model->selectAll();
    QCOMPARE(model->rowCount(), 0);
}

void TestProviderViews::failingStatements_data()
{
    QTest::addColumn<QString>("table");  // renamed away before the fill
    QTest::addColumn<QString>("fill");
    QTest::addColumn<int>("level");  // QtMsgType of the log line, -1 for none
    QTest::addColumn<QString>("rows");  // top-level rows afterwards
    QTest::addColumn<int>("columns");
    // No message is logged in this case. Without the group query the fill ends with no rows at
    // all, so the providers are missing too.
    QTest::newRow("groups of the tree") << "groups"
                                        << "tree" << -1 << "" << 1;
    // The groups are read before the providers: when the second query fails, the group rows
    // already added stay, each without children.
    QTest::newRow("providers of the tree")
        << "providers"
        << "tree" << int(QtCriticalMsg) << "Default{} Internet{} Phones{} Water{}" << 1;
    // The search ends empty but with its two columns. This differs from a failing filter query,
    // where the former rows are kept.
    QTest::newRow("search") << "defcodes"
                            << "search" << int(QtWarningMsg) << "" << 2;
    QTest::newRow("plain list") << "providers"
                                << "plain" << int(QtWarningMsg) << "" << 1;
}

void TestProviderViews::failingStatements()
{
    QFETCH(QString, table);
    QFETCH(QString, fill);
    QFETCH(int, level);
    QFETCH(QString, rows);
    QFETCH(int, columns);
    ProvidersTreeModel* model = freshModel();
    // Fills the model first, so that an empty result below means the old rows were removed and not
    // that there had been none.
    model->selectAll();
    // arg() replaces both places of %1, giving for example "alter table groups rename to
    // groups_gone". Renaming makes the statement fail without closing the database.
    m_world.exec({QStringLiteral("alter table %1 rename to %1_gone").arg(table)});
    if (level >= 0)
        QTest::ignoreMessage(QtMsgType(level), QRegularExpression(table));
    if (fill == QLatin1String("tree"))
        model->selectAll();
    else if (fill == QLatin1String("search"))
        model->searchProviders(QStringLiteral("Aqua"));
    else
        model->selectPlain();
    QCOMPARE(treeText(*model), rows);
    QCOMPARE(model->columnCount(), columns);
}

void TestProviderViews::barcodeTablesKeptWhenTheirQueryFails()
{
    ProvidersTreeModel* model = freshModel();
    // The rename comes after the model is built, because the constructor has already read the
    // rules by then. The failing updateBarcodes() must leave that first set in use, so 1512345
    // still leads to provider 72.
    m_world.exec({"alter table barcodes rename to barcodes_gone"});
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("barcodes")));
    model->updateBarcodes();
    model->searchProviders(QStringLiteral("1512345"));
    QCOMPARE(rowTexts(*model), QStringList{"72\tNet"});
}

void TestProviderViews::plainList()
{
    ProvidersTreeModel* model = freshModel();
    // Before any other fill everything enabled and unblocked is listed, by name.
    model->selectPlain();
    // The order is checked here, unlike in search(): the names run from Aqua to River while the
    // ids do not. Provider 70 is missing.
    QCOMPARE(rowTexts(*model),
             (QStringList{"50\tAqua", "61\tDefaultOne", "60\tLoose", "42\tMobile 42", "123\tMystery",
                          "72\tNet", "43\tPhone Two", "51\tRiver"}));
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    // Without an argument selectPlain() sets no icons. The group id is still filled in, so a flat
    // row can be traced to its group.
    QVERIFY(model->index(0, 0).data(Qt::DecorationRole).isNull());
    QCOMPARE(model->index(0, 0).data(Qt::UserRole + 2).toLongLong(), 5LL);

    // The filter of the last grouped fill applies.
    m_world.profileRow(5, 0, true);
    // selectPlain() does not pick up the new profile row by itself; this fill loads it. The
    // exclusion of group 5 then removes 50 and 51 from the eight rows, which leaves six.
    model->selectAll();
    model->selectPlain(true);
    QCOMPARE(rowTexts(*model),
             (QStringList{"61\tDefaultOne", "60\tLoose", "42\tMobile 42", "123\tMystery", "72\tNet",
                          "43\tPhone Two"}));
    // With icons: the image when its file exists, else the default provider icon.
    QCOMPARE(iconColour(rowWithProvider(*model, 42).data(Qt::DecorationRole).value<QIcon>()), kImageColour);
    const QIcon fallback = rowWithProvider(*model, 60).data(Qt::DecorationRole).value<QIcon>();
    QVERIFY(!fallback.isNull());
    // Only the difference from the image colour is checked, so the default icon can be redrawn
    // without breaking the test.
    QVERIFY(iconColour(fallback) != kImageColour);
}

void TestProviderViews::rowIcons()
{
    ProvidersTreeModel* model = freshModel();
    model->selectAll();
    QCOMPARE(iconColour(rowWithProvider(*model, 42).data(Qt::DecorationRole).value<QIcon>()), kImageColour);
    QCOMPARE(iconColour(rowWithProvider(*model, 50).data(Qt::DecorationRole).value<QIcon>()), kImageColour);
    // A name that leaves the icons folder gets the blank icon, not the file outside.
    const QIcon unsafe = rowWithProvider(*model, 43).data(Qt::DecorationRole).value<QIcon>();
    // Provider 51 serves as the reference for the blank icon. Its cache key is also compared after
    // the links are made, to show that a link leading outside gives this very icon again.
    const QIcon blank = rowWithProvider(*model, 51).data(Qt::DecorationRole).value<QIcon>();
    QVERIFY(!blank.isNull());
    QCOMPARE(iconColour(unsafe), iconColour(blank));
    QVERIFY(iconColour(unsafe) != kOutsideColour);
    // The fallback icon is one shared icon.
    QCOMPARE(unsafe.cacheKey(), blank.cacheKey());

    // A link in the icons folder counts only when it leads to a file inside the folder.
    QVERIFY(QFile::link(m_world.appDir() + QStringLiteral("/outside.png"),
                        m_world.iconsDir() + QStringLiteral("riverpic.png")));
    // This link points at a file in the same folder, so it is followed and the provider shows the
    // colour of the linked image.
    QVERIFY(QFile::link(m_world.iconsDir() + QStringLiteral("img42.png"),
                        m_world.iconsDir() + QStringLiteral("netpic.png")));
    // The column holds the file name without its extension, whereas the links above are created
    // with ".png".
    m_world.exec({"update providers set imageFileName = 'riverpic' where id = 51",
                  "update providers set imageFileName = 'netpic' where id = 72"});
    // The icons are chosen while the rows are filled, so the changed names need another fill
    // before they can be seen.
    model->selectAll();
    QCOMPARE(rowWithProvider(*model, 51).data(Qt::DecorationRole).value<QIcon>().cacheKey(),
             blank.cacheKey());
    QCOMPARE(iconColour(rowWithProvider(*model, 72).data(Qt::DecorationRole).value<QIcon>()), kImageColour);
}

void TestProviderViews::barcodeRulesOfAdmittedProvidersOnly()
{
    // The barcode tables are read at construction with the filter of that moment (empty),
    // and again by updateBarcodes with the filter of the last fill.
    m_world.profileRow(11, 0, true);
    ProvidersTreeModel* model = freshModel();
    // This search already reads the filter that excludes group 11, yet provider 72 is found. A
    // barcode hit depends on the rule set in memory, which was read before any filter was loaded.
    model->searchProviders(QStringLiteral("1512345"));
    QCOMPARE(rowTexts(*model), QStringList{"72\tNet"});
    // By now the search above has loaded the filter, so rereading the rules drops those of
    // provider 72. Calling this before the first fill would leave them in.
    model->updateBarcodes();
    model->searchProviders(QStringLiteral("1512345"));
    QCOMPARE(rowTexts(*model), QStringList());
}

void TestProviderViews::closedDatabase()
{
    ProvidersTreeModel* model = freshModel();
    model->selectAll();
    QVERIFY(model->rowCount() > 0);
    // Without a connector the fills do nothing and look-ups give default providers.
    DbConnector* connector = model->findChild<DbConnector*>();
    QVERIFY(connector);
    // Deleting a child object directly also removes it from its parent, so the model does not
    // delete it a second time later.
    delete connector;
    model->searchProviders(QStringLiteral("Aqua"));
    model->selectPlain();
    // The search and the plain fill return before they clear anything, so the grouped rows are
    // still there. selectAll() below behaves differently and leaves the model empty.
    QVERIFY(model->rowCount() > 0);
    model->selectAll();
    QCOMPARE(model->rowCount(), 0);
    // An id of -1 marks a default provider, the answer for "not found" as well as for "no
    // database".
    QCOMPARE(model->providerById(42).id(), qint64(-1));
}

void TestProviderViews::card()
{
    // Gives provider 42 a value for each optional line of the card. The second statement adds two
    // parameters, which the card lists by their checkLabel, in quotes and separated by a comma:
    // "Account","Sum".
    m_world.exec(
        {"update providers set checkName = 'Receipt', services = 'Pay', legalName = 'LLC', inn = '77', "
         "region = 'North', phones = '+1', site = 'https://example.org/a?b=1&c=2', address = 'Street 1', "
         "description = 'About' where id = 42",
         "insert into providerparams (providerId, pos, name, checkLabel) values (42, 1, 'acc', 'Account'), "
         "(42, 2, 'sum', 'Sum')"});
    ProvidersTreeModel* model = freshModel();
    const Provider provider = model->providerById(42);
    QCOMPARE(provider.name(), QStringLiteral("Mobile 42"));
    const QString card = model->providerCard(provider);
    // The path is put into the card with the platform's own separators, so the expected text must
    // be converted the same way.
    const QString image = QDir::toNativeSeparators(m_world.iconsDir() + QStringLiteral("/42.png"));
    // The whole text is compared, so the order of the lines and the markup between them are fixed
    // too. The & of the site address appears as &amp; both in the link target and in the link
    // text. The default card below shows that lines without a value, and the image, are left out.
    QCOMPARE(
        card,
        QStringLiteral(
            "<table width=\"100%\"><tr><td><big><b>Mobile 42</b></big></td><td align=\"right\" "
            "rowspan=\"2\"><img src=\"%1\" width=\"200\"/><br></td></tr><tr><td><UL>"
            "<LI><b>\u0413\u0440\u0443\u043F\u043F\u0430:</b> "
            "Phones<LI><b>\u041D\u0430\u0437\u0432\u0430\u043D\u0438\u0435 \u043D\u0430 "
            "\u0447\u0435\u043A\u0435:</b> Receipt<LI><b>\u0410\u043B\u0438\u0430\u0441:</b> mob"
            "<LI><b>\u0421\u0435\u0440\u0432\u0438\u0441:</b> Pay<LI><b>\u042E\u0440. "
            "\u043B\u0438\u0446\u043E:</b> LLC<LI><b>\u0418\u041D\u041D:</b> 77"
            "<LI><b>\u0420\u0435\u0433\u0438\u043E\u043D:</b> "
            "North<LI><b>\u0422\u0435\u043B\u0435\u0444\u043E\u043D:</b> +1"
            "<LI><b>\u0421\u0430\u0439\u0442:</b> <a href=\"https://example.org/a?b=1&amp;c=2\">"
            "https://example.org/a?b=1&amp;c=2</a></UL><p><b>\u0410\u0434\u0440\u0435\u0441: </b>Street 1</p>"
            "<p><b>\u041E\u043F\u0438\u0441\u0430\u043D\u0438\u0435: "
            "</b>About</p><p><b>\u0414\u043E\u0441\u0442\u0443\u043F\u043D\u044B\u0435 "
            "\u043F\u0430\u0440\u0430\u043C\u0435\u0442\u0440\u044B: </b>\"Account\",\"Sum\"</p>"
            "</td></tr></table>")
            .arg(image));
    // A provider that the database lacks has the card of a default provider.
    QCOMPARE(model->providerCard(model->providerById(999)),
             QStringLiteral("<table width=\"100%\"><tr><td><big><b></b></big></td><td align=\"right\" "
                            "rowspan=\"2\"></td></tr><tr><td><UL></UL></td></tr></table>"));
}

void TestProviderViews::cardEscapesValues_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("part");
    QTest::newRow("name") << "name"
                          << "<i>A&B</i>"
                          << "<big><b>&lt;i&gt;A&amp;B&lt;/i&gt;</b></big>";
    QTest::newRow("description")
        << "description"
        << "<script>x</script>"
        << "<p><b>\u041E\u043F\u0438\u0441\u0430\u043D\u0438\u0435: </b>&lt;script&gt;x&lt;/script&gt;</p>";
    // The address is shown as text without a link around it. It has no character to escape, so it
    // appears in the card as stored.
    QTest::newRow("site, script scheme") << "site"
                                         << "javascript:alert(1)"
                                         << "<LI><b>\u0421\u0430\u0439\u0442:</b> javascript:alert(1)</UL>";
    QTest::newRow("site, quote")
        << "site"
        << "http://a.example/\"onmouseover=\"x"
        << "<LI><b>\u0421\u0430\u0439\u0442:</b> http://a.example/&quot;onmouseover=&quot;x</UL>";
    // Here too the expected part has no link, only the escaped text. In card() an https address
    // with a plain & does become a link.
    QTest::newRow("site, ampersand")
        << "site"
        << "http://a.example/?a=1&b=<2>"
        << "<LI><b>\u0421\u0430\u0439\u0442:</b> http://a.example/?a=1&amp;b=&lt;2&gt;</UL>";
    QTest::newRow("site, no scheme") << "site"
                                     << "example.org"
                                     << "<LI><b>\u0421\u0430\u0439\u0442:</b> example.org</UL>";
}

void TestProviderViews::cardEscapesValues()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, part);
    QSqlQuery query(m_world.db());
    // A column name cannot be bound as a parameter, so it is put into the statement text; it comes
    // from the fixed rows above. The value is bound, so quotes and angle brackets are stored
    // unchanged.
    QVERIFY(query.prepare(QStringLiteral("update providers set %1 = ? where id = 51").arg(column)));
    query.addBindValue(value);
    QVERIFY(query.exec());
    ProvidersTreeModel* model = freshModel();
    const QString card = model->providerCard(model->providerById(51));
    QVERIFY2(card.contains(part), qPrintable(card));
    // No value reaches the card unescaped unless it has nothing to escape.
    QVERIFY(!card.contains(value) || value.toHtmlEscaped() == value);
}

void TestProviderViews::tooltips()
{
    ProvidersTreeModel* model = freshModel();
    model->selectAll();
    QVERIFY(rowWithName(*model, QStringLiteral("Water")).data(Qt::ToolTipRole).isNull());
    // This index is used again after the update below. That works because no fill takes place in
    // between; a fill would make it invalid.
    const QModelIndex river = rowWithProvider(*model, 51);
    QVERIFY(river.data(Qt::ToolTipRole).toString().contains(QStringLiteral("<big><b>River</b></big>")));
    // Read afresh each time.
    m_world.exec({"update providers set name = 'Brook' where id = 51"});
    // The row was not filled again, so the new name can only have come from the database at the
    // moment the tooltip was asked for.
    QVERIFY(river.data(Qt::ToolTipRole).toString().contains(QStringLiteral("<big><b>Brook</b></big>")));
}

void TestProviderViews::flags()
{
    ProvidersTreeModel* model = freshModel();
    model->selectAll();
    // The first top-level row is the group Default, so groups can be dragged as well as providers.
    QVERIFY(model->flags(model->index(0, 0)) & Qt::ItemIsDragEnabled);
    QVERIFY(model->flags(model->index(0, 0)) & Qt::ItemIsDropEnabled);
    // The invalid index stands for the empty area of the view: something may be dropped there, but
    // there is nothing to drag.
    QVERIFY(model->flags(QModelIndex()) & Qt::ItemIsDropEnabled);
    QVERIFY(!(model->flags(QModelIndex()) & Qt::ItemIsDragEnabled));
}

// ---- providers view ----

void TestProviderViews::viewForm()
{
    ProvidersView view;
    QCOMPARE(view.objectName(), QStringLiteral("ProvidersView"));
    QCOMPARE(view.size(), QSize(480, 514));
    QCOMPARE(view.windowTitle(), QStringLiteral("Form"));
    QLineEdit* search = view.findChild<QLineEdit*>(QStringLiteral("leSearch"));
    QTreeView* tree = view.findChild<QTreeView*>(QStringLiteral("providersView"));
    // Stops the test here if a child is missing or renamed, before the pointers are used.
    QVERIFY(search && tree);
    QCOMPARE(search->placeholderText(), QStringLiteral("Search..."));
    QCOMPARE(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(tree->header()->minimumSectionSize(), 0);
    // Dragging is off until the owner calls setDragEnabled(), which takes no argument and switches
    // it on.
    QVERIFY(!tree->dragEnabled());
    view.setDragEnabled();
    QVERIFY(tree->dragEnabled());
    // Nothing is loaded until the owner asks.
    QCOMPARE(tree->model()->rowCount(), 0);
    view.reload();
    QCOMPARE(treeText(*view.model()),
             QStringLiteral("Default{} Internet{71,72,123} Phones{42,43} Water{50,51} 60 61"));
    // Checked after the reload, once the header has a section 0 from the filled model.
    QCOMPARE(tree->header()->sectionResizeMode(0), QHeaderView::ResizeToContents);
    QCOMPARE(view.providerById(50).name(), QStringLiteral("Aqua"));
}

void TestProviderViews::searchLine()
{
    ProvidersView view;
    view.reload();
    // Each typed character runs its own search at once: first for "A", then for "Aq". No waiting
    // is needed before the rows are read.
    QTest::keyClicks(view.searchLine(), QStringLiteral("Aq"));
    QCOMPARE(rowTexts(*view.model()), QStringList{"50\tAqua"});
    // An emptied line gives the grouped tree again.
    view.searchLine()->selectAll();
    QTest::keyClick(view.searchLine(), Qt::Key_Backspace);
    QCOMPARE(treeText(*view.model()),
             QStringLiteral("Default{} Internet{71,72,123} Phones{42,43} Water{50,51} 60 61"));
    // A text set by the program runs no search until reload.
    view.searchLine()->setText(QStringLiteral("River"));
    // Still the six top-level rows of the tree: four groups and the providers 60 and 61. The text
    // River is already in the line but is used only by the reload that follows.
    QCOMPARE(view.model()->rowCount(), 6);
    view.reload();
    QCOMPARE(rowTexts(*view.model()), QStringList{"51\tRiver"});
}

void TestProviderViews::keyRedirection_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("redirected");
    // The rows sit at the edges of the accepted codes: 0x1f is just below the space at 0x20, and
    // the bracket at 0x5b is just above Z at 0x5a. The tilde is printable too but lies outside.
    QTest::newRow("below space") << 0x1f << QString() << false;
    QTest::newRow("space") << int(Qt::Key_Space) << " " << true;
    QTest::newRow("digit") << int(Qt::Key_4) << "4" << true;
    QTest::newRow("letter") << int(Qt::Key_R) << "r" << true;
    QTest::newRow("Z") << int(Qt::Key_Z) << "z" << true;
    QTest::newRow("bracket") << int(Qt::Key_BracketLeft) << "[" << false;
    QTest::newRow("tilde") << int(Qt::Key_AsciiTilde) << "~" << false;
    QTest::newRow("arrow") << int(Qt::Key_Down) << QString() << false;
    // A letter that can be typed, but its key code 0x0416 lies far above Z, so the focus stays in
    // the tree.
    QTest::newRow("Cyrillic letter") << int(0x0416) << QString::fromUtf8("\u0436") << false;
}

void TestProviderViews::keyRedirection()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, redirected);
    ProvidersView view;
    view.reload();
    view.show();
    QApplication::setActiveWindow(&view);
    // hasFocus() is true only in the active window, so the focus checks below mean nothing until
    // the window system has activated the view.
    QVERIFY(QTest::qWaitForWindowActive(&view));
    view.treeView()->setFocus();
    QVERIFY(view.treeView()->hasFocus());

    // The events are built by hand to give each row its exact key code and text, including codes
    // with no text. Press and release are both sent, so that neither of them may type the
    // character into the line.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(view.treeView(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(view.treeView(), &release);
    QCOMPARE(view.searchLine()->hasFocus(), redirected);
    // The redirected key only moves the focus: it is not typed into the line.
    QCOMPARE(view.searchLine()->text(), QString());
    if (!redirected)
        return;
    // The next key goes where the focus now is: into the line, and it is searched for.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R);
    QCOMPARE(view.searchLine()->text(), QStringLiteral("r"));
    // Only the presence of River is checked, since a single letter can match other names as well.
    QVERIFY(rowTexts(*view.model()).contains(QStringLiteral("51\tRiver")));
}

void TestProviderViews::returnSelectsFirstRow()
{
    ProvidersView view;
    view.show();
    QApplication::setActiveWindow(&view);
    QVERIFY(QTest::qWaitForWindowActive(&view));
    view.searchLine()->setFocus();
    QTest::keyClicks(view.searchLine(), QStringLiteral("o"));
    // With a single hit the test could not show that it is the first row that gets selected.
    QVERIFY(view.model()->rowCount() > 1);
    QTest::keyClick(view.searchLine(), Qt::Key_Return);
    QVERIFY(view.treeView()->hasFocus());
    const QModelIndex first = view.model()->index(0, 0);
    QVERIFY(view.treeView()->selectionModel()->isSelected(first));
}

void TestProviderViews::activation()
{
    ProvidersView view;
    view.show();
    // The row's rectangle is needed for the click position, and it is reliable only once the tree
    // has been laid out on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy activated(&view, &ProvidersView::providerActivated);
    QTest::keyClicks(view.searchLine(), QStringLiteral("water"));
    QTreeView* tree = view.treeView();
    const QModelIndex aqua = view.model()->index(0, 0);
    const QPoint centre = tree->visualRect(aqua).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    // The click and the double click together must report the provider once, not twice.
    QCOMPARE(activated.size(), 1);
    const Provider provider = activated.first().first().value<Provider>();
    QCOMPARE(provider.id(), qint64(50));
    // The provider handed over carries the text typed into the search line as its barcode.
    QCOMPARE(provider.barcode(), QStringLiteral("water"));

    // A group row activates nothing.
    view.searchLine()->clear();
    // clear() is a change by the program and runs no search, so the grouped tree with the row
    // Water comes back only through this reload.
    view.reload();
    const QModelIndex water = rowWithName(*view.model(), QStringLiteral("Water"));
    // The signal is emitted directly, which tests the view's reaction without depending on how the
    // platform activates a row.
    emit tree->activated(water);
    QCOMPARE(activated.size(), 1);
}

void TestProviderViews::selection()
{
    ProvidersView view;
    view.reload();
    QSignalSpy selected(&view, &ProvidersView::providerSelected);
    QTreeView* tree = view.treeView();
    // Before anything is current both getters answer -1, so the caller needs no separate check for
    // an empty selection.
    QCOMPARE(view.selectedProvider().id(), qint64(-1));
    QCOMPARE(view.selectedGroupId(), qint64(-1));

    const QModelIndex aqua = rowWithProvider(*view.model(), 50);
    tree->setCurrentIndex(aqua);
    QCOMPARE(view.selectedProvider().id(), qint64(50));
    // The row of provider 50 holds group id 5 in its data, but selectedGroupId() answers only for
    // a group row. At most one of the two getters gives a real id.
    QCOMPARE(view.selectedGroupId(), qint64(-1));
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().first().value<Provider>().id(), qint64(50));

    const QModelIndex water = rowWithName(*view.model(), QStringLiteral("Water"));
    tree->setCurrentIndex(water);
    QCOMPARE(view.selectedProvider().id(), qint64(-1));
    QCOMPARE(view.selectedGroupId(), qint64(5));
    // A group row's current change still reports a (default) provider.
    QCOMPARE(selected.size(), 2);
    QCOMPARE(selected.last().first().value<Provider>().id(), qint64(-1));
}

// ---- selection dialog ----

void TestProviderViews::selectProvider()
{
    // The flag chooses what is to be picked: false for a provider, true for a group. The title,
    // the search line and the handling of OK depend on it.
    ProviderSelectDialog dialog(false);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Select provider"));
    QCOMPARE(dialog.size(), QSize(400, 508));
    ProvidersView* view = dialog.findChild<ProvidersView*>(QStringLiteral("providerView"));
    QVERIFY(view);
    QVERIFY(!view->searchLine()->isHidden());
    QCOMPARE(dialog.selectedProvider().id(), qint64(-1));
    // exec() does not return until the dialog is closed, so the steps to be done inside it must be
    // registered beforehand.
    ModalDriver::onModal(QString(), [](QDialog* modal) {
        auto* inner = modal->findChild<ProvidersView*>();
        inner->treeView()->setCurrentIndex(rowWithProvider(*inner->model(), 42));
        modal->findChild<QPushButton*>(QStringLiteral("pbOk"))->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedProvider().id(), qint64(42));
    QCOMPARE(dialog.selectedProvider().name(), QStringLiteral("Mobile 42"));
    QCOMPARE(dialog.selectedGroupId(), qint64(-1));
}

void TestProviderViews::selectProviderRefusesGroupRow()
{
    ScriptedPrompt prompt;
    // Puts the scripted prompt in place for the length of this test, so the warning is recorded
    // and no real message box waits for a user. The installer is declared after the prompt it
    // points to and is therefore destroyed first.
    ScriptedPrompt::Installer installer(&prompt);
    ProviderSelectDialog dialog(false);
    bool stayedOpen = false;
    ModalDriver::onModal(QString(), [&](QDialog* modal) {
        auto* inner = modal->findChild<ProvidersView*>();
        inner->treeView()->setCurrentIndex(rowWithName(*inner->model(), QStringLiteral("Water")));
        modal->findChild<QPushButton*>(QStringLiteral("pbOk"))->click();
        // Read straight after the click on OK: the refusal must leave the dialog open. The Cancel
        // click that follows is needed for exec() to return at all.
        stayedOpen = modal->isVisible();
        modal->findChild<QPushButton*>(QStringLiteral("pbCancel"))->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(stayedOpen);
    QCOMPARE(prompt.requests.size(), 1);
    QCOMPARE(prompt.last().icon, QMessageBox::Warning);
    QCOMPARE(prompt.last().title, QStringLiteral("Warning"));
    QCOMPARE(prompt.last().text, QStringLiteral("Select provider"));
    QCOMPARE(prompt.last().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(dialog.selectedProvider().id(), qint64(-1));
}

void TestProviderViews::selectGroup()
{
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installer(&prompt);
    ProviderSelectDialog dialog(true);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Select system provider group"));
    ProvidersView* view = dialog.findChild<ProvidersView*>();
    QVERIFY(view->searchLine()->isHidden());
    QVERIFY(view->isGroupMode());
    // The groups are there before exec(), so the dialog fills its view while it is being built.
    QCOMPARE(treeText(*view->model()), QStringLiteral("Default{} Internet{} Phones{} Water{}"));
    bool stayedOpen = false;
    ModalDriver::onModal(QString(), [&](QDialog* modal) {
        auto* inner = modal->findChild<ProvidersView*>();
        auto* ok = modal->findChild<QPushButton*>(QStringLiteral("pbOk"));
        // OK without a group does nothing, silently.
        ok->click();
        // Nothing is current yet at this point, so OK must neither close the dialog nor, as the
        // empty request list shows afterwards, raise a warning as it does for a provider.
        stayedOpen = modal->isVisible();
        inner->treeView()->setCurrentIndex(rowWithName(*inner->model(), QStringLiteral("Internet")));
        ok->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(stayedOpen);
    QVERIFY(prompt.requests.isEmpty());
    QCOMPARE(dialog.selectedGroupId(), qint64(11));
    QCOMPARE(dialog.selectedProvider().id(), qint64(-1));
}

void TestProviderViews::selectCancelled()
{
    ProviderSelectDialog dialog(false);
    ModalDriver::onModal(QString(), [](QDialog* modal) {
        auto* inner = modal->findChild<ProvidersView*>();
        inner->treeView()->setCurrentIndex(rowWithProvider(*inner->model(), 42));
        modal->findChild<QPushButton*>(QStringLiteral("pbCancel"))->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    // Provider 42 was the current row when the dialog closed, but the choice is taken over on OK
    // alone.
    QCOMPARE(dialog.selectedProvider().id(), qint64(-1));
}

void TestProviderViews::selectByDoubleClickSlot()
{
    // The dialog's double-click slot does what OK does; no widget of the form is bound to it.
    ProviderSelectDialog dialog(true);
    ProvidersView* view = dialog.findChild<ProvidersView*>();
    view->treeView()->setCurrentIndex(rowWithName(*view->model(), QStringLiteral("Water")));
    // The slot is called by its name, and invokeMethod() returns false if no slot has this name
    // and parameter. The index passed is invalid, so the group can only come from the current row
    // of the view.
    QVERIFY(QMetaObject::invokeMethod(&dialog, "on_tvProviders_doubleClicked",
                                      Q_ARG(QModelIndex, QModelIndex())));
    // The dialog was not run with exec(); accepting it still sets the result, so it can be checked
    // directly.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedGroupId(), qint64(5));
    // The search slot and its timer change nothing.
    QVERIFY(QMetaObject::invokeMethod(&dialog, "on_leSearchProvider_textChanged", Q_ARG(QString, "x")));
    QVERIFY(QMetaObject::invokeMethod(&dialog, "doSearch"));
    QCOMPARE(dialog.selectedGroupId(), qint64(5));
}

// ---- system provider groups ----

void TestProviderViews::loadGroups_data()
{
    QTest::addColumn<QByteArray>("content");  // "<none>" for a missing file
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("count");
    // A failed load leaves the list as it was: the count of 1 is the entry with id 99 set
    // beforehand, not something read from a file.
    QTest::newRow("missing") << QByteArray("<none>") << false << 1;
    QTest::newRow("not JSON") << QByteArray("[{\"id\": 1},") << false << 1;
    // Valid JSON that is not an array counts as loaded but gives an empty list, so the earlier
    // entry is lost. Only a file that is missing or cannot be parsed keeps it.
    QTest::newRow("object") << QByteArray("{\"id\": 1}") << true << 0;
    // Elements are not checked on loading: the number 3 is no group but counts as the third entry.
    QTest::newRow("array") << QByteArray("[{\"id\": 1}, {\"id\": 2}, 3]") << true << 3;
    QTest::newRow("empty array") << QByteArray("[]") << true << 0;
}

void TestProviderViews::loadGroups()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, loaded);
    QFETCH(int, count);
    // Puts one known entry into the shared list, so that "kept", "replaced" and "emptied" can be
    // told apart afterwards.
    SystemProviderGroups::setGroups(QVariantList{QVariantMap{{"id", 99}}});
    const QString path = m_world.appDir() + QStringLiteral("/providers");
    if (content != "<none>") {
        // The file object lives only in this block. Its destructor closes the file and writes out
        // what is buffered, so load() below sees the full content.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    SystemProviderGroups groups;
    QCOMPARE(groups.load(path), loaded);
    QCOMPARE(SystemProviderGroups::groups().size(), count);
    if (!loaded)
        QCOMPARE(groups.groupById(99).value("id").toInt(), 99);
}

void TestProviderViews::groupById()
{
    SystemProviderGroups groups;
    // An unknown id gives an empty map, and so does an empty list.
    QCOMPARE(groups.groupById(1), QVariantMap());
    // The ids are stored as int and as double, as they may be after parsing JSON, while the
    // look-up takes a 64-bit number. Both forms have to compare equal to it.
    SystemProviderGroups::setGroups(
        QVariantList{QVariantMap{{"name", "no id"}}, QVariantMap{{"id", 0}, {"name", "zero"}},
                     QVariantMap{{"id", 7}, {"name", "first"}}, QVariantMap{{"id", 7}, {"name", "second"}},
                     QVariantMap{{"id", 5000000000.0}, {"name", "large"}}});
    // An element without "id" is skipped (it does not count as id 0).
    QCOMPARE(groups.groupById(0).value("name").toString(), QStringLiteral("zero"));
    // Two entries share the id 7. The list is searched from the front, so the first one is
    // returned and the second cannot be reached by id.
    QCOMPARE(groups.groupById(7).value("name").toString(), QStringLiteral("first"));
    QCOMPARE(groups.groupById(5000000000LL).value("name").toString(), QStringLiteral("large"));
    // 705032704 is what remains of 5000000000 when it is cut to 32 bits (5000000000 - 4294967296).
    // It would be found if the ids were compared as int.
    QCOMPARE(groups.groupById(705032704LL), QVariantMap());
    QCOMPARE(groups.groupById(8), QVariantMap());
    // Every instance works on the one list.
    QCOMPARE(SystemProviderGroups().groupById(7).value("name").toString(), QStringLiteral("first"));
}

// With the widgets module in use this macro creates a QApplication, which the views and dialogs
// need. The moc file is included after it because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(TestProviderViews)
#include "tst_providerviews.moc"
