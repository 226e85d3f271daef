// The item models of the form profile editors on a real database and icons folder: the
// editor tree's drag record and drop matrix, the element grid and the older list.
#include "formprofileeditormodel.h"
#include "formprofileitemeditmodel.h"
#include "formprofileitemsmodel_deprecated.h"
#include "profileelementdragrecord.h"

#include <QJsonDocument>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "profilefixture.h"

using namespace ProfileFixture;

namespace {

// The tests compare this caption exactly. It is what a grid cell shows after setGridSize, after
// clearCells, or once its content has been swapped away.
const QString kEmpty = QStringLiteral("\u043f\u0443\u0441\u0442\u043e");
// Joined straight onto the title, with no space, when a swap moves an element marked as removed.
// The caption after updateItem, and the one in the older list, uses the English text "(Selected to
// remove)" instead, so the two marks are not interchangeable here.
const QString kRemovedMark = QStringLiteral("(\u0423\u0434\u0430\u043b\u0435\u043d\u043e)");

// The caller owns the returned object, and the tests hand it to a QScopedPointer at once. Writing
// goes through ProfileElementDragRecord::store, the counterpart of the read call in recordOf, so
// the tests do not depend on the byte format.
QMimeData* recordData(const QVariantMap& record)
{
    auto* data = new QMimeData;
    ProfileElementDragRecord::store(data, record);
    return data;
}

// A record as it arrives from outside the receiving model: it has neither thisTable nor modelName
// nor a source cell, so a drop of it is an insertion and not a move. The keys are plain strings,
// so a typing error would still compile and only show up as a default value when read.
QVariantMap providerRecord(qint64 id, const QString& title)
{
    return QVariantMap{{QStringLiteral("id"), 0},           {QStringLiteral("tittle"), title},
                       {QStringLiteral("providerId"), id},  {QStringLiteral("groupId"), 0},
                       {QStringLiteral("subprofileId"), 0}, {QStringLiteral("profileId"), 0},
                       {QStringLiteral("viewStyle"), 0}};
}

// Starts from a provider record with provider id 0, so that the group id is the only non-zero id
// and the record has exactly one kind.
QVariantMap groupRecord(qint64 id)
{
    QVariantMap record = providerRecord(0, QStringLiteral("Mobile"));
    record.insert(QStringLiteral("groupId"), id);
    return record;
}

// Same scheme as groupRecord: the sub-profile id is the only non-zero id, while profileId stays 0.
QVariantMap subProfileRecord(qint64 id, const QString& title)
{
    QVariantMap record = providerRecord(0, title);
    record.insert(QStringLiteral("subprofileId"), id);
    return record;
}

// Mimics the record the editor tree makes for a drag of its own row, with thisTable set. Only the
// profile and the sort order vary; row is fixed at 0, so a test that depends on the source row
// cannot use this helper.
QVariantMap moveRecord(qint64 profileId, int sortOrder)
{
    return QVariantMap{{QStringLiteral("thisTable"), true},
                       {QStringLiteral("row"), 0},
                       {QStringLiteral("sortOrder"), sortOrder},
                       {QStringLiteral("profileId"), profileId}};
}

// Appends a row of three cells, the width editorDragRecord later drags, and puts the roles on the
// first cell only. The map keys are role numbers written as text, because QVariantMap has string
// keys; toInt turns them back. The parent takes ownership of the cells, and the first one is
// returned so that child rows can be hung below it.
QStandardItem* row(QStandardItem* parent, const QString& text, const QVariantMap& roles)
{
    QList<QStandardItem*> cells{new QStandardItem(text), new QStandardItem, new QStandardItem};
    for (auto it = roles.cbegin(); it != roles.cend(); ++it)
        cells.first()->setData(it.value(), it.key().toInt());
    parent->appendRow(cells);
    return cells.first();
}

// The inverse of the toInt call in row: both sides must use plain decimal text or the data lands
// under another role.
QString roleKey(int role)
{
    return QString::number(role);
}

// An id of 0 stands for an element not stored yet, which gets a local uid made from its title:
// "second" gives "uid-second". With any other id the local uid is set empty, so tests that check
// the uid of a stored element set one themselves. The profile is always the root one.
ProviderFormProfileItem element(qint64 id, qint64 providerId, qint64 groupId, qint64 subProfileId,
                                const QString& title)
{
    ProviderFormProfileItem item;
    item.setId(id);
    item.setProviderId(providerId);
    item.setProviderGroupId(groupId);
    item.setSubProfileId(subProfileId);
    item.setTitle(title);
    item.setProfileId(kRoot);
    item.setLocalUid(id == 0 ? QStringLiteral("uid-%1").arg(title) : QString());
    return item;
}

// Takes ownership and deletes the data after reading, so a fresh model.mimeData(...) result can be
// passed in directly. Do not pass an object that another scoped pointer holds, as it would be
// deleted twice.
QVariantMap recordOf(QMimeData* data)
{
    QScopedPointer<QMimeData> owned(data);
    return ProfileElementDragRecord::read(owned.data());
}

}  // namespace

// Qt Test runs each private slot as a test, except initTestCase and init, which prepare the run,
// and the slots ending in _data, which supply rows to the slot of the same name. Each test
// function builds its own model over the data that init has just created, so no test relies on
// what another left behind. Helpers stay outside the slots section, otherwise they would be taken
// for tests.
class TestProfileModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    // Editor tree model.
    void editorDragRecord();
    void editorDropMatrix_data();
    void editorDropMatrix();

    // Element grid.
    void gridSizeAndReset();
    void gridAppendBeyondCapacity();
    void gridKindCheck_data();
    void gridKindCheck();
    void gridSwapWithinGrid();
    void gridSwapOntoFreshCell();
    void gridDropFromTreeKeepsStoredCell();
    void gridLocalSubProfileRefused();
    void gridDragRecord();
    void gridClearAndUpdate();
    void gridLargeIdsAndUnsafeNames();
    void gridDropOutsideCellsAndBadSource();

    // Older list.
    void listMoves_data();
    void listMoves();
    void listDropFromElsewhere();
    void listDragRecordAndImages();

private:
    // Builds the editor tree of the fixture by hand (the rows the editor makes).
    void buildEditorTree(FormProfileEditorModel& model);
    // The column applies to the last step of the path only, and an empty path gives an invalid
    // index.
    QModelIndex at(FormProfileEditorModel& model, const QList<int>& path, int column = 0);

    // Shared by the whole run: initTestCase sets the process up on it and init fills it. The
    // folder is removed when the test object is destroyed, so it outlives each single test.
    QTemporaryDir m_appDir;
};

void TestProfileModels::initTestCase()
{
    // If this fails, Qt Test skips the test functions, which could not work without a folder.
    QVERIFY(m_appDir.isValid());
    setUpProcess(m_appDir);
}

// Called before each test function and also before each row of a data-driven one, so even
// neighbouring rows of the drop matrix start from newly created data.
void TestProfileModels::init()
{
    createData(m_appDir.path());
}

// The paths in the drop matrix count on this exact shape. Below the root row lie provider Alpha
// (row 0), system group Mobile (row 1), custom group Sub (row 2) and the empty LocalSub (row 3).
// Their positions are 0, 1, 3 and 4: the gap at 2 makes row and position differ from Sub on, so a
// mix-up of the two shows in the results.
void TestProfileModels::buildEditorTree(FormProfileEditorModel& model)
{
    using M = FormProfileEditorModel;
    // The expected texts of the matrix spell the profile ids out as 1000, 2000 and 3000, so kRoot,
    // kGroup and kLocalGroup must keep these values.
    QStandardItem* root
        = row(model.invisibleRootItem(), QStringLiteral("Main"), {{roleKey(M::ProfileIdRole), kRoot}});
    QStandardItem* provider = row(root, QStringLiteral("Alpha"),
                                  {{roleKey(M::ProviderIdRole), 101}, {roleKey(M::PositionRole), 0}});
    // A row below a provider has a parent without profile or group id. It serves the cases that
    // must be refused for lack of a container.
    row(provider, QStringLiteral("odd child"), {{roleKey(M::PositionRole), 0}});
    QStandardItem* group
        = row(root, QStringLiteral("Mobile"), {{roleKey(M::GroupIdRole), 5}, {roleKey(M::PositionRole), 1}});
    // The rows of a system group get no position, unlike those of the root and of Sub.
    row(group, QStringLiteral("Alpha"), {{roleKey(M::ProviderIdRole), 101}});
    row(group, QStringLiteral("Beta"), {{roleKey(M::ProviderIdRole), 102}});
    // Row 2 but position 3: the gap in the numbering starts here.
    QStandardItem* sub = row(root, QStringLiteral("Sub"),
                             {{roleKey(M::ProfileIdRole), kGroup}, {roleKey(M::PositionRole), 3}});
    row(sub, QStringLiteral("Gamma"), {{roleKey(M::ProviderIdRole), 103}, {roleKey(M::PositionRole), 0}});
    row(sub, QStringLiteral("Alpha"), {{roleKey(M::ProviderIdRole), 101}, {roleKey(M::PositionRole), 1}});
    // Left without children on purpose, for the drops into an empty container.
    row(root, QStringLiteral("LocalSub"),
        {{roleKey(M::ProfileIdRole), kLocalGroup}, {roleKey(M::PositionRole), 4}});
}

// Walks down from the invalid root index. The path {0, 2, 1} leads to the root row, then Sub, then
// its second provider. Inner steps stay in column 0, since child rows hang from the first cell.
QModelIndex TestProfileModels::at(FormProfileEditorModel& model, const QList<int>& path, int column)
{
    QModelIndex index;
    for (int i = 0; i < path.size(); ++i)
        index = model.index(path.at(i), i == path.size() - 1 ? column : 0, index);
    return index;
}

void TestProfileModels::editorDragRecord()
{
    FormProfileEditorModel model;
    buildEditorTree(model);
    // Collects the three cells of one row, which is the selection the model accepts for a drag.
    const auto rowIndexes = [&](const QList<int>& path) {
        QModelIndexList list;
        for (int c = 0; c < 3; ++c)
            list << at(model, path, c);
        return list;
    };
    QCOMPARE(model.mimeTypes(), QStringList{QStringLiteral("application/vnd.text.list")});
    // The root row and a provider listed under a system group carry no record.
    QScopedPointer<QMimeData> rootData(model.mimeData(rowIndexes({0})));
    QVERIFY(rootData->formats().isEmpty());
    QScopedPointer<QMimeData> groupChild(model.mimeData(rowIndexes({0, 1, 0})));
    QVERIFY(groupChild->formats().isEmpty());
    // Only two of the three cells: an incomplete row gives mime data without any format.
    QScopedPointer<QMimeData> twoCells(model.mimeData(rowIndexes({0, 2}).mid(0, 2)));
    QVERIFY(twoCells->formats().isEmpty());
    // An element of the root: its row, position and container.
    const QVariantMap record = recordOf(model.mimeData(rowIndexes({0, 2})));
    QCOMPARE(record.value(QStringLiteral("thisTable")).toBool(), true);
    // Row 2 and sort order 3 differ because of the gap in the fixture, so this pair proves that
    // each value comes from its own source.
    QCOMPARE(record.value(QStringLiteral("row")).toInt(), 2);
    QCOMPARE(record.value(QStringLiteral("sortOrder")).toInt(), 3);
    // The container's profile is recorded, not the one of the dragged row, which is kGroup. The
    // drop compares it with the target's container to keep a move inside one profile.
    QCOMPARE(record.value(QStringLiteral("profileId")).toLongLong(), kRoot);
    QVERIFY(!record.contains(QStringLiteral("providerId")));
    QVERIFY(model.flags(at(model, {0})) & Qt::ItemIsDragEnabled);
    // The empty area has no row to drag.
    QVERIFY(!(model.flags(QModelIndex()) & Qt::ItemIsDragEnabled));
}

// Each row names a payload, a place and the single signal that must follow. The target is a path
// for at; with row -1 the drop hits that row itself, otherwise the row is an insertion place among
// the children of the target.
void TestProfileModels::editorDropMatrix_data()
{
    QTest::addColumn<QString>("payload");  // "move:<profile>:<sortOrder>", "provider", "empty"
    QTest::addColumn<QList<int>>("target");  // path of the parent (or of the row dropped on)
    QTest::addColumn<int>("row");  // -1: on the target row
    QTest::addColumn<int>("column");
    // Texts built by the handlers in editorDropMatrix: "replace:profile:start:end:swap:shown row",
    // "insert:profile:position:onto an element:shown row:kind of index", "message:text", or "none"
    // when no signal may come.
    QTest::addColumn<QString>("expected");

    const QList<int> root{0}, provider{0, 0}, group{0, 1}, sub{0, 2}, local{0, 3};
    // LocalSub lies at row 3 with position 4. The signal therefore carries 4 as the end position
    // and 3 as the row to show, with true for a swap.
    QTest::newRow("move swaps onto a row of the same profile")
        << "move:1000:0" << local << -1 << -1 << "replace:1000:0:4:true:3";
    QTest::newRow("move swaps inside a custom group")
        << "move:2000:0" << QList<int>{0, 2, 1} << -1 << -1 << "replace:2000:0:1:true:1";
    // A drop between rows is not a swap: the flag is false, and both end and shown row are the
    // insertion row 1.
    QTest::newRow("move between rows") << "move:2000:0" << sub << 1 << 0 << "replace:2000:0:1:false:1";
    // Sub has two rows, so row 2 is the place just past the last one and is valid.
    QTest::newRow("move below the last row") << "move:2000:0" << sub << 2 << 0 << "replace:2000:0:2:false:2";
    QTest::newRow("move into an empty container")
        << "move:3000:0" << local << 0 << 0 << "replace:3000:0:0:false:0";
    // The record comes from profile 1000, while the target row lies in Sub with profile 2000, so
    // the move is refused.
    QTest::newRow("move into another container")
        << "move:1000:0" << QList<int>{0, 2, 0} << -1 << -1
        << "message:Move elements allowed only inside profile or custom group";
    QTest::newRow("move onto the empty area")
        << "move:1000:0" << QList<int>{} << -1 << -1
        << "message:Move elements allowed only inside profile or custom group";
    // The test removes the profileId key for this row, so a missing key is covered and not a
    // stored 0.
    QTest::newRow("move record without profile")
        << "move:0:0" << QList<int>{0, 2, 0} << -1 << -1
        << "message:Move elements allowed only inside profile or custom group";
    QTest::newRow("provider onto the empty area")
        << "provider" << QList<int>{} << -1 << -1 << "insert:-1:-1:false:-1:invalid";
    // Dropping on the group row addresses the group as an element of the root: profile 1000,
    // position 1. Only places inside the group are refused, as the next two rows show.
    QTest::newRow("provider onto a system group element")
        << "provider" << group << -1 << -1 << "insert:1000:1:true:1:container";
    QTest::newRow("provider onto a provider of a system group")
        << "provider" << QList<int>{0, 1, 0} << -1 << -1 << "message:Cant't move item into system group";
    QTest::newRow("provider between rows of a system group")
        << "provider" << group << 0 << 0 << "message:Cant't insert item into system group";
    QTest::newRow("provider in column 1")
        << "provider" << root << 1 << 1 << "message:Drag and drop elements only in first column!";
    // The -2 is a code of this table: the drop lands on the cell in column 2 of the group row,
    // while the model itself is given column -1.
    QTest::newRow("provider onto a cell of column 2")
        << "provider" << QList<int>{0, 1} << -1 << -2
        << "message:Drag and drop elements only in first column!";
    QTest::newRow("provider between rows of a container")
        << "provider" << sub << 1 << 0 << "insert:2000:1:false:1:container";
    QTest::newRow("provider below the last row goes after it")
        << "provider" << sub << 2 << 0 << "insert:2000:2:false:2:container";
    QTest::newRow("provider into an empty container")
        << "provider" << local << 0 << 0 << "insert:3000:0:false:0:container";
    // The parent of this row is a provider, which has no profile id to insert into.
    QTest::newRow("provider onto a row without container")
        << "provider" << QList<int>{0, 0, 0} << -1 << -1 << "message:Cant't move item into this position";
    QTest::newRow("provider between rows without container")
        << "provider" << provider << 0 << 0 << "message:Cant't insert item into this position";
    // The root row is no element of any container, and the drop on it ends without even a message.
    QTest::newRow("provider onto the root row") << "provider" << root << -1 << -1 << "none";
    // Data that cannot be read still leads to the insert signal, with an empty record. Whoever
    // handles moveOrInsertItem has to expect an empty map.
    QTest::newRow("unreadable payload onto an element")
        << "empty" << group << -1 << -1 << "insert:1000:1:true:1:container";
}

// Plays one row of the matrix and turns the signals into text, so that kind, arguments and number
// of signals are checked in a single comparison.
void TestProfileModels::editorDropMatrix()
{
    QFETCH(QString, payload);
    QFETCH(QList<int>, target);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, expected);

    FormProfileEditorModel model;
    buildEditorTree(model);
    // Gathers the texts of all three signals. They are joined with a bar, so a second, unexpected
    // signal makes the comparison fail as well.
    QStringList seen;
    QVariantMap insertedRecord;
    connect(&model, &FormProfileEditorModel::replaceItems,
            [&](QModelIndex index, qint64 id, int start, int end, bool replace, int shown) {
                // On a mismatch QCOMPARE marks the test as failed and leaves only this handler.
                // The signal is then missing from the list too.
                QCOMPARE(index.data(FormProfileEditorModel::ProfileIdRole).toLongLong(), id);
                seen << QStringLiteral("replace:%1:%2:%3:%4:%5")
                            .arg(id)
                            .arg(start)
                            .arg(end)
                            .arg(replace ? "true" : "false")
                            .arg(shown);
            });
    connect(&model, &FormProfileEditorModel::moveOrInsertItem,
            [&](QModelIndex index, qint64 id, int position, QVariantMap data, bool move, int shown) {
                insertedRecord = data;
                // The last field tells whether the index passed along belongs to the profile id:
                // "container" if its profile role equals the id, "other" if not, "invalid" for a
                // drop on the empty area.
                seen << QStringLiteral("insert:%1:%2:%3:%4:%5")
                            .arg(id)
                            .arg(position)
                            .arg(move ? "true" : "false")
                            .arg(shown)
                            .arg(index.isValid()
                                         && index.data(FormProfileEditorModel::ProfileIdRole).toLongLong()
                                             == id
                                     ? "container"
                                     : (index.isValid() ? "other" : "invalid"));
            });
    connect(&model, &FormProfileEditorModel::message,
            [&](QString text) { seen << QStringLiteral("message:") + text; });

    QScopedPointer<QMimeData> data;
    if (payload.startsWith(QLatin1String("move:"))) {
        const QStringList parts = payload.split(QLatin1Char(':'));
        // "move:1000:0" splits into three parts, of which the second is the profile and the third
        // the sort order.
        QVariantMap record = moveRecord(parts.at(1).toLongLong(), parts.at(2).toInt());
        if (parts.at(1) == QLatin1String("0"))
            record.remove(QStringLiteral("profileId"));
        data.reset(recordData(record));
    } else if (payload == QLatin1String("provider")) {
        data.reset(recordData(providerRecord(101, QStringLiteral("Alpha"))));
    } else {
        data.reset(new QMimeData);
        // The right mime type with content that does not parse, so the format check passes and
        // only the reading fails.
        data->setData(ProfileElementDragRecord::mimeType(), "not json");
    }
    // A negative column below -1 stands for a drop on the cell of that column (as -column).
    const int dropColumn = column < -1 ? -1 : column;
    const QModelIndex parent = at(model, target, column < -1 ? -column : 0);
    // False is expected for accepted drops as well: the model only reports them by signal. An item
    // view accepts a drop event only if this call returns true.
    QCOMPARE(model.dropMimeData(data.data(), Qt::MoveAction, row, dropColumn, parent), false);
    QCOMPARE(seen.join(QLatin1Char('|')), expected == QLatin1String("none") ? QString() : expected);
    if (payload == QLatin1String("provider") && expected.startsWith(QLatin1String("insert")))
        QCOMPARE(insertedRecord.value(QStringLiteral("providerId")).toLongLong(), 101);
    // The comparison above has already shown that the insert signal came, so an empty map here
    // really is what it delivered.
    if (payload == QLatin1String("empty"))
        QVERIFY(insertedRecord.isEmpty());
}

// Covers the life of an empty grid: no capacity before setGridSize, unique cells afterwards,
// growth on a second call and the way back through resetGrid.
void TestProfileModels::gridSizeAndReset()
{
    FormProfileItemEditModel model(QStringLiteral("grid1"), nullptr, 0);
    QCOMPARE(model.capacity(), 0);
    model.setGridSize(2, 3);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), 3);
    QSet<QString> uids;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            const QModelIndex cell = model.index(r, c);
            QCOMPARE(cell.data().toString(), kEmpty);
            // A uuid written without braces has 36 characters: 32 hex digits and 4 hyphens.
            QCOMPARE(cell.data(FormProfileItemEditModel::LocalUidRole).toString().size(), 36);
            QCOMPARE(cell.data(FormProfileItemEditModel::EmptyCellRole).toBool(), true);
            uids.insert(cell.data(FormProfileItemEditModel::LocalUidRole).toString());
        }
    }
    // A set drops duplicates, so six entries mean that no two cells share a local uid.
    QCOMPARE(uids.size(), 6);
    // A second call adds its rows to the present ones, 2 + 2 = 4. To keep the size, resetGrid is
    // needed.
    model.setGridSize(2, 3);
    QCOMPARE(model.rowCount(), 4);
    model.resetGrid();
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.capacity(), 6);
    // Cells are counted from 0 across the grid, so a 2 by 3 grid ends at 5. An index on either
    // side of the range gives null.
    QVERIFY(model.cellAt(5));
    QVERIFY(!model.cellAt(6));
    QVERIFY(!model.cellAt(-1));
}

void TestProfileModels::gridAppendBeyondCapacity()
{
    FormProfileItemEditModel model(QStringLiteral("grid1"), nullptr, 0);
    model.setGridSize(2, 3);
    // Seven elements for six cells. The first has a provider, the second a group, the others
    // neither; the last one, "e6", finds no free cell and is left out without an error.
    for (int i = 0; i < 7; ++i)
        model.appendItem(element(10 + i, i == 0 ? 101 : 0, i == 1 ? 5 : 0, 0, QStringLiteral("e%1").arg(i)));
    const QList<ProviderFormProfileItem> items = model.profileItems();
    QCOMPARE(items.size(), 6);
    QCOMPARE(items.last().title(), QStringLiteral("e5"));
    QCOMPARE(items.first().providerId(), 101);
    // A provider cell shows the provider's image, a group cell none; empty elements are marked.
    QCOMPARE(iconColour(model.index(0, 0).data(Qt::DecorationRole)), kAlphaColour);
    QVERIFY(!model.index(0, 1).data(Qt::DecorationRole).isValid());
    QCOMPARE(model.index(0, 1).data(FormProfileItemEditModel::EmptyCellRole).toBool(), false);
    // What makes a cell empty is the lack of a provider, group or sub-profile, not the lack of an
    // id or title: this one has id 12 and the title "e2".
    QCOMPARE(model.index(0, 2).data(FormProfileItemEditModel::EmptyCellRole).toBool(), true);
    QCOMPARE(model.itemImagePath(items.first()), iconsDir() + QStringLiteral("alpha.png"));
}

void TestProfileModels::gridKindCheck_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("accepted");
    const QStringList records{QStringLiteral("provider"), QStringLiteral("group"), QStringLiteral("sub")};
    // One inner list per kind, in the order provider, group, sub. Kind 0 takes each of them, kind
    // 1 providers only, kind 2 groups only.
    const QList<QList<bool>> accepted{{true, true, true}, {true, false, false}, {false, true, false}};
    for (int kind = 0; kind < 3; ++kind) {
        for (int r = 0; r < records.size(); ++r)
            QTest::addRow("kind %d, %s", kind, qPrintable(records.at(r)))
                << kind << records.at(r) << accepted.at(kind).at(r);
    }
}

// Drops each sort of record on the second cell of a small grid and checks signal and cell
// together, so a refusal has to leave the cell empty.
void TestProfileModels::gridKindCheck()
{
    QFETCH(int, kind);
    QFETCH(QString, record);
    QFETCH(bool, accepted);
    FormProfileItemEditModel model(QStringLiteral("grid1"), nullptr, kind);
    model.setGridSize(1, 2);
    QSignalSpy refused(&model, &FormProfileItemEditModel::notSupportedElementKind);
    const QVariantMap values = record == QLatin1String("provider")
        ? providerRecord(101, QStringLiteral("Alpha"))
        : record == QLatin1String("group") ? groupRecord(5)
                                           : subProfileRecord(kGroup, QStringLiteral("Sub"));
    QScopedPointer<QMimeData> data(recordData(values));
    // The return value is false whether or not the drop was accepted; the signal count and the
    // state of the cell tell the two apart.
    QCOMPARE(model.dropMimeData(data.data(), Qt::CopyAction, -1, -1, model.index(0, 1)), false);
    QCOMPARE(refused.count(), accepted ? 0 : 1);
    QCOMPARE(model.index(0, 1).data(FormProfileItemEditModel::EmptyCellRole).toBool(), !accepted);
    if (accepted && record == QLatin1String("sub"))
        QCOMPARE(iconColour(model.index(0, 1).data(Qt::DecorationRole)), kGroupColour);

    // A move within a provider grid is checked too: an empty cell cannot be moved there.
    if (kind == FormProfileItemEditModel::ProvidersOnly) {
        // Cell (0, 0) was never filled, so its record names no provider and a grid for providers
        // refuses it even as a move of its own.
        QScopedPointer<QMimeData> drag(model.mimeData({model.index(0, 0)}));
        // A new spy starts at 0, so the count covers this one drop only.
        QSignalSpy again(&model, &FormProfileItemEditModel::notSupportedElementKind);
        model.dropMimeData(drag.data(), Qt::MoveAction, -1, -1, model.index(0, 1));
        QCOMPARE(again.count(), 1);
    }
}

// A drag inside one grid exchanges the two cells. Id, local uid, caption and icon have to travel
// together, also when one element is stored (id 11) and the other is not (id 0).
void TestProfileModels::gridSwapWithinGrid()
{
    FormProfileItemEditModel model(QStringLiteral("grid1"), nullptr, 0);
    model.setGridSize(1, 3);
    ProviderFormProfileItem first = element(11, 101, 0, 0, QStringLiteral("first"));
    first.setRemoved(1);
    model.appendItem(first);
    model.appendItem(element(0, 0, 5, 0, QStringLiteral("second")));
    const QString secondUid = model.index(0, 1).data(FormProfileItemEditModel::LocalUidRole).toString();

    QScopedPointer<QMimeData> drag(model.mimeData({model.index(0, 0)}));
    model.dropMimeData(drag.data(), Qt::MoveAction, -1, -1, model.index(0, 1));
    QCOMPARE(model.index(0, 1).data(FormProfileItemEditModel::IdRole).toLongLong(), 11);
    // After the swap the caption is built anew from title and removal mark.
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("first") + kRemovedMark);
    QCOMPARE(iconColour(model.index(0, 1).data(Qt::DecorationRole)), kAlphaColour);
    QCOMPARE(model.index(0, 0).data(FormProfileItemEditModel::GroupIdRole).toLongLong(), 5);
    QCOMPARE(model.index(0, 0).data(FormProfileItemEditModel::LocalUidRole).toString(), secondUid);
    // The group has no image, so the cell must also lose the provider icon it showed before.
    QVERIFY(!model.index(0, 0).data(Qt::DecorationRole).isValid());

    // A cell dropped onto itself keeps its values.
    QScopedPointer<QMimeData> self(model.mimeData({model.index(0, 0)}));
    model.dropMimeData(self.data(), Qt::MoveAction, -1, -1, model.index(0, 0));
    QCOMPARE(model.index(0, 0).data(FormProfileItemEditModel::GroupIdRole).toLongLong(), 5);
    QCOMPARE(model.index(0, 0).data(FormProfileItemEditModel::LocalUidRole).toString(), secondUid);
}

void TestProfileModels::gridSwapOntoFreshCell()
{
    // A fresh cell is marked empty: the cell it swaps with shows the empty caption.
    FormProfileItemEditModel model(QStringLiteral("grid1"), nullptr, 0);
    model.setGridSize(1, 2);
    model.appendItem(element(11, 101, 0, 0, QStringLiteral("first")));
    QScopedPointer<QMimeData> drag(model.mimeData({model.index(0, 0)}));
    model.dropMimeData(drag.data(), Qt::MoveAction, -1, -1, model.index(0, 1));
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("first"));
    QCOMPARE(model.index(0, 0).data().toString(), kEmpty);
    QCOMPARE(model.index(0, 0).data(FormProfileItemEditModel::EmptyCellRole).toBool(), true);
}

// A drop from the tree onto a stored element replaces its content but keeps id 42 and its local
// uid, so the change still refers to the same stored element. A cell without an id is given a new
// identity instead.
void TestProfileModels::gridDropFromTreeKeepsStoredCell()
{
    FormProfileItemEditModel model(QStringLiteral("grid1"), nullptr, 0);
    model.setGridSize(1, 2);
    ProviderFormProfileItem stored = element(42, 0, 5, 0, QStringLiteral("stored"));
    stored.setLocalUid(QStringLiteral("kept-uid"));
    model.appendItem(stored);
    const QString freshUid = model.index(0, 1).data(FormProfileItemEditModel::LocalUidRole).toString();

    QScopedPointer<QMimeData> onStored(recordData(providerRecord(103, QStringLiteral("Gamma"))));
    // Qt Test fails the test if an announced message does not come, so the exact debug text is
    // part of what is checked here.
    QTest::ignoreMessage(QtDebugMsg, "OLD ITEM ID 42");
    model.dropMimeData(onStored.data(), Qt::CopyAction, -1, -1, model.index(0, 0));
    const ProviderFormProfileItem kept = FormProfileItemEditModel::profileItemFromIndex(model.index(0, 0));
    QCOMPARE(kept.id(), 42);
    QCOMPARE(kept.localUid(), QStringLiteral("kept-uid"));
    QCOMPARE(kept.providerId(), 103);
    // The group of the old element (5) is reset, otherwise the cell would refer to a group and a
    // provider at once.
    QCOMPARE(kept.providerGroupId(), 0);
    QCOMPARE(kept.edited(), 1);
    QCOMPARE(iconColour(model.index(0, 0).data(Qt::DecorationRole)), kGammaColour);

    QScopedPointer<QMimeData> onFresh(recordData(providerRecord(101, QStringLiteral("Alpha"))));
    model.dropMimeData(onFresh.data(), Qt::CopyAction, -1, -1, model.index(0, 1));
    const ProviderFormProfileItem fresh = FormProfileItemEditModel::profileItemFromIndex(model.index(0, 1));
    QCOMPARE(fresh.id(), 0);
    QCOMPARE(fresh.localUid().size(), 36);
    // The uid from setGridSize is replaced by the drop and not reused.
    QVERIFY(fresh.localUid() != freshUid);
    QCOMPARE(fresh.edited(), 1);
    QCOMPARE(fresh.removed(), 0);
    QCOMPARE(model.index(0, 1).data(FormProfileItemEditModel::EmptyCellRole).toBool(), false);
}

// A sub-profile that is local is refused with a signal carrying its title, and the cell stays
// empty. The same cell then takes another sub-profile, so a refusal does not block it.
void TestProfileModels::gridLocalSubProfileRefused()
{
    FormProfileItemEditModel model(QStringLiteral("grid1"), nullptr, 0);
    model.setGridSize(1, 1);
    QSignalSpy denied(&model, &FormProfileItemEditModel::addLoacalProfileDenied);
    QScopedPointer<QMimeData> data(recordData(subProfileRecord(kLocalGroup, QStringLiteral("LocalSub"))));
    model.dropMimeData(data.data(), Qt::CopyAction, -1, -1, model.index(0, 0));
    QCOMPARE(denied.count(), 1);
    QCOMPARE(denied.first().first().toString(), QStringLiteral("LocalSub"));
    QCOMPARE(model.index(0, 0).data().toString(), kEmpty);
    // A group whose image is a descriptor shows the descriptor's file.
    QScopedPointer<QMimeData> pictured(
        recordData(subProfileRecord(kDescriptorGroup, QStringLiteral("Pictured"))));
    model.dropMimeData(pictured.data(), Qt::CopyAction, -1, -1, model.index(0, 0));
    QCOMPARE(iconColour(model.index(0, 0).data(Qt::DecorationRole)), kDescriptorColour);
}

void TestProfileModels::gridDragRecord()
{
    FormProfileItemEditModel model(QStringLiteral("grid7"), nullptr, 0);
    model.setGridSize(1, 2);
    ProviderFormProfileItem sub = element(9, 0, 0, kGroup, QStringLiteral("Sub"));
    sub.setImgId(77);
    model.appendItem(sub);
    // One record describes one cell, so a selection of two cells gives no data.
    QScopedPointer<QMimeData> two(model.mimeData({model.index(0, 0), model.index(0, 1)}));
    QVERIFY(two->formats().isEmpty());
    const QVariantMap record = recordOf(model.mimeData({model.index(0, 0)}));
    // The model name together with row and column lets a drop recognise a cell of the same grid
    // and swap instead of insert.
    QCOMPARE(record.value(QStringLiteral("modelName")).toString(), QStringLiteral("grid7"));
    QCOMPARE(record.value(QStringLiteral("subprofileId")).toLongLong(), kGroup);
    // This is the sub-profile's id again, although the element itself belongs to kRoot.
    QCOMPARE(record.value(QStringLiteral("profileId")).toLongLong(), kGroup);
    QCOMPARE(record.value(QStringLiteral("imageId")).toLongLong(), 77);
    QCOMPARE(record.value(QStringLiteral("thisTableRow")).toInt(), 0);
    QCOMPARE(record.value(QStringLiteral("thisTableCol")).toInt(), 0);
    // The image descriptor wins over the sub-profile's own image.
    QCOMPARE(iconColour(model.index(0, 0).data(Qt::DecorationRole)), kDescriptorColour);
}

void TestProfileModels::gridClearAndUpdate()
{
    FormProfileItemEditModel model(QStringLiteral("grid1"), nullptr, 0);
    model.setGridSize(1, 2);
    ProviderFormProfileItem stored = element(42, 101, 0, 0, QStringLiteral("stored"));
    stored.setLocalUid(QStringLiteral("kept"));
    model.appendItem(stored);
    model.appendItem(element(43, 103, 0, 0, QStringLiteral("other")));

    // An update without image keeps the icon; the ids stay.
    ProviderFormProfileItem changed;
    changed.setTitle(QStringLiteral("renamed"));
    changed.setRemoved(1);
    // The new values have no ids at all. The cell keeps provider 103 all the same, since the
    // update changes title and removal state but not what the cell refers to.
    model.updateItem(0, 1, changed);
    QCOMPARE(model.index(0, 1).data().toString(),
             QStringLiteral("renamed") + QStringLiteral("(Selected to remove)"));
    QCOMPARE(model.index(0, 1).data(FormProfileItemEditModel::ProviderIdRole).toLongLong(), 103);
    QCOMPARE(iconColour(model.index(0, 1).data(Qt::DecorationRole)), kGammaColour);

    // Clearing takes away what the element refers to and marks it as edited, but id, profile and
    // local uid stay, so the stored element can still be identified.
    model.clearCells({model.index(0, 0)});
    const ProviderFormProfileItem cleared = FormProfileItemEditModel::profileItemFromIndex(model.index(0, 0));
    QCOMPARE(cleared.id(), 42);
    QCOMPARE(cleared.profileId(), kRoot);
    QCOMPARE(cleared.localUid(), QStringLiteral("kept"));
    QCOMPARE(cleared.providerId(), 0);
    QCOMPARE(cleared.edited(), 1);
    QCOMPARE(model.index(0, 0).data().toString(), kEmpty);
    QVERIFY(!model.index(0, 0).data(Qt::DecorationRole).isValid());
    // The cleared cell is still listed, so the count remains 2.
    QCOMPARE(model.profileItems().size(), 2);
}

// Both ids lie above 4294967295, the largest 32-bit value, so a detour through int anywhere
// between cell, record and drop would change them.
void TestProfileModels::gridLargeIdsAndUnsafeNames()
{
    FormProfileItemEditModel model(QStringLiteral("grid1"), nullptr, 0);
    model.setGridSize(1, 2);
    ProviderFormProfileItem big = element(5000000000LL, 7000000001LL, 0, 0, QStringLiteral("big"));
    big.setImageFileName(QStringLiteral("../gamma.png"));
    model.appendItem(big);
    const ProviderFormProfileItem back = FormProfileItemEditModel::profileItemFromIndex(model.index(0, 0));
    QCOMPARE(back.id(), 5000000000LL);
    QCOMPARE(back.providerId(), 7000000001LL);
    // A name that would leave the icons folder gives no image.
    QVERIFY(!model.index(0, 0).data(Qt::DecorationRole).isValid());
    QCOMPARE(model.itemImagePath(big), QString());
    const QVariantMap record = recordOf(model.mimeData({model.index(0, 0)}));
    QCOMPARE(record.value(QStringLiteral("id")).toLongLong(), 5000000000LL);
    QCOMPARE(record.value(QStringLiteral("providerId")).toLongLong(), 7000000001LL);
    // The data read by recordOf is already deleted, so the record is packed again. It still names
    // this grid and cell (0, 0), which makes the drop a move that carries the id along.
    QScopedPointer<QMimeData> data(recordData(record));
    model.dropMimeData(data.data(), Qt::MoveAction, -1, -1, model.index(0, 1));
    QCOMPARE(model.index(0, 1).data(FormProfileItemEditModel::IdRole).toLongLong(), 5000000000LL);
}

void TestProfileModels::gridDropOutsideCellsAndBadSource()
{
    FormProfileItemEditModel model(QStringLiteral("grid1"), nullptr, 0);
    model.setGridSize(1, 2);
    model.appendItem(element(11, 101, 0, 0, QStringLiteral("first")));
    const QList<ProviderFormProfileItem> before = model.profileItems();
    QScopedPointer<QMimeData> data(recordData(providerRecord(103, QStringLiteral("Gamma"))));
    // With an invalid parent the drop hits no cell, even though row and column are 0. The grid
    // takes drops on cells only.
    model.dropMimeData(data.data(), Qt::CopyAction, 0, 0, QModelIndex());
    QCOMPARE(model.profileItems(), before);
    // A move record that names a cell the grid does not have changes nothing.
    QVariantMap move = recordOf(model.mimeData({model.index(0, 0)}));
    // The grid has a single row, so row 3 does not exist. The model has to warn and leave both
    // cells alone.
    move.insert(QStringLiteral("thisTableRow"), 3);
    QScopedPointer<QMimeData> bad(recordData(move));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("names no cell")));
    model.dropMimeData(bad.data(), Qt::MoveAction, -1, -1, model.index(0, 1));
    QCOMPARE(model.profileItems(), before);
}

// The target is the row before which the element is inserted, counted before the move. From 2 to 4
// puts r2 in front of r4, hence r0 r1 r3 r2 r4; a target of -1 appends.
void TestProfileModels::listMoves_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("order");
    QTest::newRow("row 2 to 4") << 2 << 4 << "r0 r1 r3 r2 r4";
    QTest::newRow("row 4 to 1") << 4 << 1 << "r0 r4 r1 r2 r3";
    QTest::newRow("own place") << 2 << 2 << "r0 r1 r2 r3 r4";
    QTest::newRow("to the empty area") << 1 << -1 << "r0 r2 r3 r4 r1";
    QTest::newRow("unknown source") << 9 << 1 << "r0 r1 r2 r3 r4";
}

// Moves one of five rows by way of a drag record and checks the order, then that the fields of
// each row stayed together.
void TestProfileModels::listMoves()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(QString, order);
    FormProfileItemsModel_DEPRECATED model;
    QList<ProviderFormProfileItem> items;
    for (int i = 0; i < 5; ++i) {
        ProviderFormProfileItem item = element(20 + i, 0, 0, 0, QStringLiteral("r%1").arg(i));
        // The elements have non-zero ids, for which the helper sets an empty local uid, so one is
        // given here.
        item.setLocalUid(QStringLiteral("u%1").arg(i));
        items << item;
    }
    model.setItems(items);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Profile items"));
    // Row 9 has no index to drag, so the record is taken from the last row, and the next line
    // writes the wanted source into it.
    QVariantMap record = recordOf(model.mimeData({model.index(qMin(source, 4), 0)}));
    record.insert(QStringLiteral("thisTableRow"), source);
    if (source >= 5)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("names no row")));
    QScopedPointer<QMimeData> data(recordData(record));
    QCOMPARE(model.dropMimeData(data.data(), Qt::MoveAction, target, 0, QModelIndex()), false);
    QStringList titles;
    for (int r = 0; r < model.rowCount(); ++r)
        titles << model.index(r, 0).data(FormProfileItemEditModel::TitleRole).toString();
    QCOMPARE(titles.join(QLatin1Char(' ')), order);
    // A moved row carries its id and local uid.
    for (int r = 0; r < model.rowCount(); ++r) {
        const ProviderFormProfileItem item
            = FormProfileItemsModel_DEPRECATED::profileItemFromIndex(model.index(r, 0));
        // Id, title and uid share one number, 22 with r2 and u2, so a move that mixes fields of
        // two rows is noticed wherever the row ends up.
        QCOMPARE(QStringLiteral("r%1").arg(item.id() - 20), item.title());
        QCOMPARE(QStringLiteral("u%1").arg(item.id() - 20), item.localUid());
    }
}

// Drops that do not start in the list add a row, and only a local sub-profile is refused. The
// final order is Gamma, r0, then the element from the grid.
void TestProfileModels::listDropFromElsewhere()
{
    FormProfileItemsModel_DEPRECATED model;
    model.setItems({element(20, 101, 0, 0, QStringLiteral("r0"))});
    QSignalSpy denied(&model, &FormProfileItemsModel_DEPRECATED::addLoacalProfileDenied);
    QScopedPointer<QMimeData> local(recordData(subProfileRecord(kLocalGroup, QStringLiteral("LocalSub"))));
    model.dropMimeData(local.data(), Qt::CopyAction, 0, 0, QModelIndex());
    QCOMPARE(denied.count(), 1);
    QCOMPARE(model.rowCount(), 1);

    QVariantMap fromTree = providerRecord(103, QStringLiteral("Gamma"));
    // The file name is sent along to show that the new element does not take it over; the check
    // below expects it empty.
    fromTree.insert(QStringLiteral("imageFileName"), QStringLiteral("gamma.png"));
    QScopedPointer<QMimeData> data(recordData(fromTree));
    model.dropMimeData(data.data(), Qt::CopyAction, 0, 0, QModelIndex());
    ProviderFormProfileItem added = FormProfileItemsModel_DEPRECATED::profileItemFromIndex(model.index(0, 0));
    QCOMPARE(added.providerId(), 103);
    QCOMPARE(added.id(), 0);
    QCOMPARE(added.edited(), 1);
    QCOMPARE(added.removed(), 0);
    QCOMPARE(added.localUid().size(), 36);
    QVERIFY(added.imageFileName().isEmpty());

    // A grid's record is a new element of the list, whatever its row says; row -1 appends.
    FormProfileItemEditModel grid(QStringLiteral("grid1"), nullptr, 0);
    grid.setGridSize(1, 1);
    grid.appendItem(element(55, 101, 0, 0, QStringLiteral("from grid")));
    // This record has a source row 0 too, just like one of the list's own. The model name in it
    // marks it as coming from a grid.
    QScopedPointer<QMimeData> gridData(grid.mimeData({grid.index(0, 0)}));
    model.dropMimeData(gridData.data(), Qt::CopyAction, -1, -1, QModelIndex());
    QCOMPARE(model.rowCount(), 3);
    added = FormProfileItemsModel_DEPRECATED::profileItemFromIndex(model.index(2, 0));
    QCOMPARE(added.title(), QStringLiteral("from grid"));
    // Unlike the element from the tree, which starts with id 0, this one keeps the id it had in
    // the grid.
    QCOMPARE(added.id(), 55);
    QCOMPARE(model.index(1, 0).data(FormProfileItemEditModel::TitleRole).toString(), QStringLiteral("r0"));
}

void TestProfileModels::listDragRecordAndImages()
{
    FormProfileItemsModel_DEPRECATED model;
    ProviderFormProfileItem removed = element(30, 101, 0, 0, QStringLiteral("alpha"));
    removed.setRemoved(1);
    ProviderFormProfileItem pictured = element(32, 0, 0, kDescriptorGroup, QStringLiteral("pictured"));
    pictured.setImgId(77);
    model.setItems({removed, element(31, 0, 5, 0, QStringLiteral("group")),
                    element(33, 0, 0, kGroup, QStringLiteral("sub")), pictured});
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("alpha(Selected to remove)"));
    QCOMPARE(iconColour(model.index(0, 0).data(Qt::DecorationRole)), kAlphaColour);
    QVERIFY(!model.index(1, 0).data(Qt::DecorationRole).isValid());
    QCOMPARE(iconColour(model.index(2, 0).data(Qt::DecorationRole)), kGroupColour);
    // No row gets an image through a descriptor.
    QVERIFY(!model.index(3, 0).data(Qt::DecorationRole).isValid());
    QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsDragEnabled);
    // Rows are no drop targets themselves, so a drop goes between rows or onto the empty area,
    // which the move tests cover with a row number or -1.
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsDropEnabled));

    // Several indexes: the first of column 0 counts.
    const QVariantMap record = recordOf(model.mimeData({model.index(2, 0), model.index(0, 0)}));
    QCOMPARE(record.value(QStringLiteral("thisTableRow")).toInt(), 2);
    QCOMPARE(record.value(QStringLiteral("subprofileId")).toLongLong(), kGroup);
    QCOMPARE(record.value(QStringLiteral("profileId")).toLongLong(), kGroup);
    // The list leaves the model name out, whereas a grid writes it, which keeps the two sources
    // apart.
    QVERIFY(!record.contains(QStringLiteral("modelName")));
    QVERIFY(!record.contains(QStringLiteral("imageId")));
    // An empty selection still gives a record, with -1 as its row, while the grid and the editor
    // tree return data without a format for a selection they do not accept.
    const QVariantMap none = recordOf(model.mimeData({}));
    QCOMPARE(none.value(QStringLiteral("thisTableRow")).toInt(), -1);
}

// Creates the application object before the test object, which the icon checks need because
// pixmaps require a running GUI application. The moc file is included below since the class with
// Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestProfileModels)
#include "tst_profilemodels.moc"
