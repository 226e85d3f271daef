/*
 * Checks the data classes of the box: file descriptors, provider parameters, providers, groups,
 * barcode rules, form profile items and form profiles. The tests look at default values, at the
 * variant maps that are written and read back, at equality, copies and moves, and at numbers
 * beyond 32 bits. The file loader and the profile look-up are static state: cleanup() drops the
 * loader after each test, and the look-up is removed by the test that installs it. Where the
 * plug-in build behaves differently, TERMINAL_PLUGIN_BUILD picks the expected values.
 */
#include "boxfiledescriptor.h"
#include "iboxfileloader.h"
#include "iformprofilelookup.h"
#include "provider.h"
#include "providerbarcode.h"
#include "providerformprofile.h"
#include "providerformprofileitem.h"
#include "providerparameter.h"
#include "providersgroup.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QtTest>

#include <utility>

Q_DECLARE_METATYPE(QVariantMap)

PELMARK_USE_NAMESPACE

Q_DECLARE_METATYPE(PELMARK_PREPEND_NAMESPACE(ProviderParameter))

namespace {

// 2^32 + 1 = 4294967297. Cut to 32 bits it would become 1, so a narrowing on the way shows up as a
// wrong number.
const qint64 kAbove32 = (Q_INT64_C(1) << 32) + 1;
// 2^62 + 3 = 4611686018427387907. A double has only 53 bits for it and would round it to
// 4611686018427387904, so this value also catches a detour through floating point.
const qint64 kNear62 = (Q_INT64_C(1) << 62) + 3;

// Comparing whole key sets finds a key too many as well as a missing one, and the order does not
// matter.
QSet<QString> keySet(const QVariantMap& map)
{
    const QStringList keys = map.keys();
    return QSet<QString>(keys.begin(), keys.end());
}

QSet<QString> keys(std::initializer_list<const char*> names)
{
    QSet<QString> set;
    for (const char* name : names)
        set.insert(QString::fromLatin1(name));
    return set;
}

// A loader that answers like the program's: a path only for kind id 1.
class FakeLoader : public IBoxFileLoader
{
public:
    // The counter is borrowed and may be null; when given, it has to outlive the loader, which
    // writes to it in its destructor.
    explicit FakeLoader(int* destroyed = nullptr)
        : m_destroyed(destroyed)
    { }
    ~FakeLoader() override
    {
        if (m_destroyed)
            ++*m_destroyed;
    }
    // For kind id 1, hash abc and name logo.png the path is /icons/abc_logo.png. Calls are counted
    // before the check, so a refused or null descriptor counts too.
    QString filePath(const BoxFileDescriptor* descriptor) override
    {
        ++calls;
        if (!descriptor || descriptor->kindId() != 1)
            return QString();
        return QStringLiteral("/icons/%1_%2").arg(descriptor->dataHash(), descriptor->name());
    }
    QString localFilePath(const BoxFileDescriptor* descriptor) override { return filePath(descriptor); }
    bool loadFile(const BoxFileDescriptor*, QByteArray&) const override { return false; }
    bool saveFile(const BoxFileDescriptor*, const QByteArray&) const override { return false; }
    bool saveFile(const BoxFileDescriptor*, const QByteArray&, qint64) const override { return false; }

    int calls = 0;

private:
    int* m_destroyed;
};

// A tree of three levels: two nested descriptors, the first with a nested one of its own. The
// local uid and the files are set, so the two optional keys are written to the map too.
BoxFileDescriptor sampleDescriptor()
{
    BoxFileDescriptor d;
    d.setId(kNear62);
    d.setDealerId(kAbove32);
    d.setKindId(5);
    // The kind and the kind id get the same value: the map holds only the kind, under the key
    // kindId, and reading sets both, so two different values would not both survive a round trip.
    d.setKind(5);
    d.setName(QStringLiteral("beep.wav"));
    d.setTitle(QStringLiteral("Beep"));
    d.setUrl(QStringLiteral("https://server/files/beep.wav"));
    d.setDataHash(QStringLiteral("0aff"));
    d.setDataSize(kAbove32 + 7);
    d.setLocalUid(QStringLiteral("3f2a7c1e-0000-4000-8000-00000000abcd"));
    BoxFileDescriptor child;
    child.setLocalUid(QStringLiteral("child-1"));
    child.setKindId(2);
    child.setKind(2);
    BoxFileDescriptor grandChild;
    grandChild.setId(77);
    grandChild.setKindId(1);
    grandChild.setKind(1);
    child.setFiles({grandChild});
    BoxFileDescriptor second;
    second.setLocalUid(QStringLiteral("child-2"));
    second.setKindId(-1);  // as read back from a map written for a descriptor without a kind
    d.setFiles({child, second});
    return d;
}

ProviderParameter parameter(const QString& name, const QString& label = QString())
{
    ProviderParameter p;
    p.setName(name);
    p.setLabel(label);
    return p;
}

// The plug-in build's barcode rules bound their values by texts, the designer's by
// unsigned numbers.
using BarcodeValue = ProviderBarcode::Value;
#ifdef TERMINAL_PLUGIN_BUILD
// A longer text differs from the old one whatever it was: 7 becomes 70 and an empty text becomes
// 0.
BarcodeValue nextValue(const BarcodeValue& value)
{
    return value + QLatin1Char('0');
}
#else
// The unsigned sum wraps, so the largest 64-bit value becomes 0; it still differs from the value
// passed in, which is all the callers need.
BarcodeValue nextValue(const BarcodeValue& value)
{
    return value + 1;
}
#endif

// A parameter with the flags and children with the given flags.
ProviderParameter flagged(int flags, std::initializer_list<int> childFlags)
{
    ProviderParameter p = parameter("p");
    p.setFlags(flags);
    for (int child : childFlags) {
        ProviderParameter c = parameter("c");
        c.setFlags(child);
        // items() hands out the list itself, so append changes p; on a copy the child would be
        // lost.
        p.items().append(c);
    }
    return p;
}

}  // namespace

// Qt Test runs a slot whose name has a _data partner once for each row the partner adds. A failed
// check returns from the slot at once, and the lines after it do not run.
class TestBoxData : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test, also after a failed one, so that a loader installed in one test cannot
    // answer in the next.
    void cleanup() { BoxFileDescriptor::setFileLoader(QSharedPointer<IBoxFileLoader>()); }

    // ---- file descriptor ----
    void descriptorDefaults()
    {
        const BoxFileDescriptor d;
        QCOMPARE(d.id(), qint64(0));
        QCOMPARE(d.dealerId(), qint64(0));
        QCOMPARE(d.kindId(), qint64(0));
        QCOMPARE(d.dataSize(), qint64(0));
        QVERIFY(d.name().isNull());
        QVERIFY(d.title().isNull());
        QVERIFY(d.url().isNull());
        QVERIFY(d.dataHash().isNull());
        // The local uid starts as an empty text that is not null, unlike the other texts. The kind
        // starts at -1 although the kind id starts at 0.
        QVERIFY(d.localUid().isEmpty());
        QVERIFY(!d.localUid().isNull());
        QCOMPARE(d.kind(), -1);
        QVERIFY(d.files().isEmpty());
    }

    // A default descriptor leaves localUid and files out of its map but writes the other eight
    // keys.
    void descriptorDefaultMap()
    {
        const QVariantMap map = BoxFileDescriptor().toVariantMap();
        QCOMPARE(keySet(map),
                 keys({"id", "dealerId", "kindId", "dataSize", "name", "title", "url", "dataHash"}));
        // A zero number is written as an invalid value under its key, not as 0 and not by omitting
        // the key.
        QVERIFY(!map.value("id").isValid());
        QVERIFY(!map.value("dealerId").isValid());
        QVERIFY(!map.value("dataSize").isValid());
        // The key kindId takes its value from the kind, which is -1 by default, not from the kind
        // id of 0.
        QCOMPARE(map.value("kindId"), QVariant(-1));
        for (const char* key : {"name", "title", "url", "dataHash"}) {
            // A null text still has to arrive as a text, because an invalid value would become
            // null in JSON where an empty string is wanted.
            QCOMPARE(map.value(key).userType(), int(QMetaType::QString));
            QVERIFY(map.value(key).toString().isEmpty());
        }

        // In JSON the empty values are null and the null texts empty strings.
        const QJsonObject json = QJsonObject::fromVariantMap(map);
        QVERIFY(json.value("id").isNull());
        QVERIFY(json.value("dealerId").isNull());
        QVERIFY(json.value("dataSize").isNull());
        QCOMPARE(json.value("kindId").toInt(), -1);
        QCOMPARE(json.value("name").toString(), QString(""));
        QVERIFY(json.value("name").isString());
    }

    void descriptorReadMap_data()
    {
        QTest::addColumn<QVariantMap>("map");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<qint64>("dealerId");
        QTest::addColumn<qint64>("kindId");
        QTest::addColumn<qint64>("dataSize");
        QTest::addColumn<int>("kind");

        QTest::newRow("kind 1") << QVariantMap{{"kindId", 1}} << qint64(0) << qint64(0) << qint64(1)
                                << qint64(0) << 1;
        // Without the key both keep their defaults, which differ: 0 for the kind id and -1 for the
        // kind.
        QTest::newRow("no kindId") << QVariantMap{{"id", 4}} << qint64(4) << qint64(0) << qint64(0)
                                   << qint64(0) << -1;
        // A text is converted when it is a number: "12" gives 12, while "abc" gives 0 and no
        // failure.
        QTest::newRow("id not a number") << QVariantMap{{"id", "abc"}, {"dealerId", "12"}} << qint64(0)
                                         << qint64(12) << qint64(0) << qint64(0) << -1;
        // Ids and sizes are read in 64 bits: they survive beyond 2^31.
        QTest::newRow("above 32 bits")
            << QVariantMap{{"id", kAbove32}, {"dealerId", kAbove32 + 1}, {"dataSize", kAbove32 + 2}}
            << kAbove32 << kAbove32 + 1 << qint64(0) << kAbove32 + 2 << -1;
        QTest::newRow("near 2^62 as text")
            << QVariantMap{{"id", QString::number(kNear62)}, {"dataSize", QString::number(kNear62)}}
            << kNear62 << qint64(0) << qint64(0) << kNear62 << -1;
        // The JSON text has plain numbers. 3000000000 is beyond the largest signed 32-bit value,
        // 2147483647, and the id has to come through with its last digit intact.
        QTest::newRow("near 2^62 from JSON text")
            << QJsonDocument::fromJson(
                   "{\"id\": 4611686018427387907, \"dealerId\": 3000000000, \"kindId\": 5}")
                   .toVariant()
                   .toMap()
            << kNear62 << qint64(3000000000LL) << qint64(5) << qint64(0) << 5;
    }

    void descriptorReadMap()
    {
        QFETCH(QVariantMap, map);
        const BoxFileDescriptor d(map);
        QTEST(d.id(), "id");
        QTEST(d.dealerId(), "dealerId");
        QTEST(d.kindId(), "kindId");
        QTEST(d.dataSize(), "dataSize");
        QTEST(d.kind(), "kind");
        // A map without "localUid" leaves the empty (not null) text, and writing omits it.
        QVERIFY(!d.localUid().isNull());
        QVERIFY(!d.toVariantMap().contains("localUid"));
    }

    // Setting the kind id alone does not reach the map: with kind id 3 and the default kind the
    // map says -1, and only setKind(7) makes it 7.
    void descriptorWritesKindNotKindId()
    {
        BoxFileDescriptor d;
        d.setKindId(3);
        QCOMPARE(d.toVariantMap().value("kindId"), QVariant(-1));
        d.setKind(7);
        QCOMPARE(d.toVariantMap().value("kindId"), QVariant(7));
    }

    void descriptorRoundTrip()
    {
        const BoxFileDescriptor d = sampleDescriptor();
        const QVariantMap map = d.toVariantMap();
        // All ten keys are there because the sample has a local uid and nested files; a default
        // descriptor has eight.
        QCOMPARE(keySet(map),
                 keys({"id", "dealerId", "kindId", "dataSize", "name", "title", "url", "dataHash", "localUid",
                       "files"}));
        QCOMPARE(map.value("id").toLongLong(), kNear62);
        QCOMPARE(map.value("dealerId").toLongLong(), kAbove32);
        QCOMPARE(map.value("dataSize").toLongLong(), kAbove32 + 7);
        const QVariantList files = map.value("files").toList();
        QCOMPARE(files.size(), 2);
        // Nested descriptors are written by the same rule, to any depth.
        const QVariantMap child = files.at(0).toMap();
        QCOMPARE(child.value("localUid").toString(), QString("child-1"));
        QVERIFY(!child.value("id").isValid());
        QCOMPARE(child.value("files").toList().size(), 1);
        QCOMPARE(child.value("files").toList().at(0).toMap().value("id").toLongLong(), qint64(77));
        // An empty list of files leaves the key out rather than writing an empty list.
        QVERIFY(!files.at(1).toMap().contains("files"));

        const BoxFileDescriptor back(map);
        // Equality takes in the nested files; the next line reads a kind two levels down to check
        // that it was restored from the map.
        QCOMPARE(back, d);
        QCOMPARE(back.files().at(0).files().at(0).kind(), 1);
    }

    void descriptorDefaultReadBack()
    {
        // The written "kindId" carries kind: a default descriptor reads back with kind id -1.
        const BoxFileDescriptor back(BoxFileDescriptor().toVariantMap());
        QCOMPARE(back.kindId(), qint64(-1));
        QCOMPARE(back.kind(), -1);
        QCOMPARE(back.id(), qint64(0));
        QCOMPARE(back.dataSize(), qint64(0));
        QVERIFY(back.name().isEmpty());
        // The kind id changes from 0 to -1 on the way, but as the map is written from the kind,
        // writing again gives the same map.
        QCOMPARE(back.toVariantMap(), BoxFileDescriptor().toVariantMap());
    }

    void descriptorFilesList()
    {
        QVariantMap map;
        map.insert(
            "files",
            QVariantList{QVariantMap{{"localUid", "a"}}, QStringLiteral("odd"), QVariantMap{{"id", 9}}});
        // Has to stand before the constructor call that logs the warning. Qt Test also fails the
        // test if the announced message does not come. Elements are counted from 0, so the text is
        // element 1.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("element 1 of \"files\" is not a map; kept with defaults"));
        const BoxFileDescriptor d(map);
        QCOMPARE(d.files().size(), 3);
        QCOMPARE(d.files().at(0).localUid(), QString("a"));
        // The odd element is kept as a default descriptor, so the elements after it keep their
        // positions.
        QCOMPARE(d.files().at(1), BoxFileDescriptor());
        QCOMPARE(d.files().at(2).id(), qint64(9));
    }

    void descriptorBadFilesValue_data()
    {
        QTest::addColumn<QVariant>("files");
        QTest::addColumn<bool>("warned");
        QTest::addColumn<int>("count");
        QTest::newRow("text") << QVariant(QStringLiteral("a.zip")) << true << 0;
        QTest::newRow("number") << QVariant(5) << true << 0;
        // A single map is not taken as a list of one: it is logged and no file results.
        QTest::newRow("map") << QVariant(QVariantMap{{"id", 1}}) << true << 0;
        // A null value and an empty list count as no files and are not logged, while a null
        // element inside a list is logged and kept as a default descriptor.
        QTest::newRow("null") << QVariant() << false << 0;
        QTest::newRow("empty list") << QVariant(QVariantList()) << false << 0;
        QTest::newRow("null element") << QVariant(QVariantList{QVariant()}) << true << 1;
    }

    // A "files" value that is not a list of maps is logged and leaves defaults, never a crash.
    void descriptorBadFilesValue()
    {
        QFETCH(QVariant, files);
        QFETCH(bool, warned);
        // The message handler is a plain function pointer, so its lambda cannot capture; a static
        // list is reachable without that. It lives on between the rows and is therefore cleared
        // first.
        static QStringList warnings;
        warnings.clear();
        const QtMessageHandler previous
            = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
                  if (type == QtWarningMsg)
                      warnings.append(text);
              });
        const BoxFileDescriptor d(QVariantMap{{"id", 3}, {"files", files}});
        // The old handler comes back before the checks, as a failed check would leave the function
        // with this one still installed.
        qInstallMessageHandler(previous);
        QCOMPARE(warnings.size(), warned ? 1 : 0);
        if (warned) {
            QVERIFY2(warnings.first().contains(QStringLiteral("\"files\" is not a")),
                     qPrintable(warnings.first()));
            // The warning names the descriptor by its id, so the id has to be known when the files
            // value is judged.
            QVERIFY(warnings.first().contains(QStringLiteral("id 3")));
        }
        QTEST(int(d.files().size()), "count");
        for (const BoxFileDescriptor& file : d.files())
            QCOMPARE(file, BoxFileDescriptor());
        QCOMPARE(d.id(), qint64(3));
    }

    // The server form: written map -> JSON text -> parsed map gives the same descriptor,
    // nested files and ids beyond 32 bits included (within the 2^53 that Qt 5's JSON
    // writer keeps exact; larger ids from server text are covered by descriptorReadMap).
    void descriptorJsonRoundTrip()
    {
        BoxFileDescriptor d = sampleDescriptor();
        // 2^53, the limit up to which a double holds every whole number. It replaces the sample's
        // id near 2^62, which lies far above that; the dealer id and the size, a little above
        // 2^32, fit.
        const qint64 largestExact = Q_INT64_C(9007199254740992);
        d.setId(largestExact);
        const QByteArray json = QJsonDocument(QJsonObject::fromVariantMap(d.toVariantMap())).toJson();
        QVERIFY(json.contains("\"id\": 9007199254740992"));
        QVERIFY(json.contains("\"dealerId\": 4294967297"));
        const BoxFileDescriptor back(QJsonDocument::fromJson(json).object().toVariantMap());
        QCOMPARE(back, d);

        // A default descriptor's JSON carries nulls for the zero numbers; they read back as 0.
        const QByteArray defaults
            = QJsonDocument(QJsonObject::fromVariantMap(BoxFileDescriptor().toVariantMap()))
                  .toJson(QJsonDocument::Compact);
        // The keys come out in alphabetical order, since both QVariantMap and QJsonObject sort
        // them, so the text can be compared as a whole.
        QCOMPARE(defaults,
                 QByteArray("{\"dataHash\":\"\",\"dataSize\":null,\"dealerId\":null,\"id\":null,"
                            "\"kindId\":-1,\"name\":\"\",\"title\":\"\",\"url\":\"\"}"));
        const BoxFileDescriptor fromDefaults(QJsonDocument::fromJson(defaults).object().toVariantMap());
        QCOMPARE(fromDefaults.id(), qint64(0));
        QCOMPARE(fromDefaults.dealerId(), qint64(0));
        QCOMPARE(fromDefaults.dataSize(), qint64(0));
        QCOMPARE(fromDefaults.kind(), -1);
    }

    void descriptorEquality()
    {
        BoxFileDescriptor a = sampleDescriptor();
        BoxFileDescriptor b = a;
        QVERIFY(a == b);
        QList<BoxFileDescriptor> swapped = a.files();
        std::swap(swapped[0], swapped[1]);
        b.setFiles(swapped);
        QVERIFY(a != b);
        b = a;
        b.setKind(4);
        QVERIFY(a != b);
        b = a;
        b.setDataSize(a.dataSize() + 1);
        QVERIFY(a != b);
    }

    void descriptorMoves()
    {
        BoxFileDescriptor source = sampleDescriptor();
        const BoxFileDescriptor expected = source;
        // The checks below read the moved-from source, so what it still holds is part of the
        // tested behaviour. A plain member-wise move would empty the list of files as well and
        // fail here.
        BoxFileDescriptor moved(std::move(source));
        QCOMPARE(moved, expected);
        // The four texts are transferred; numbers, localUid and nested files are copied.
        QVERIFY(source.name().isNull() && source.title().isNull() && source.url().isNull()
                && source.dataHash().isNull());
        QCOMPARE(source.id(), expected.id());
        QCOMPARE(source.kind(), expected.kind());
        QCOMPARE(source.localUid(), expected.localUid());
        QCOMPARE(source.files(), expected.files());
        BoxFileDescriptor assigned;
        assigned = std::move(moved);
        QCOMPARE(assigned, expected);
        // Move assignment follows the same rule: the texts leave, the size and the files stay
        // behind.
        QVERIFY(moved.name().isNull());
        QCOMPARE(moved.dataSize(), expected.dataSize());
        QCOMPARE(moved.files(), expected.files());
    }

    void descriptorHashBytes_data()
    {
        QTest::addColumn<QString>("hash");
        QTest::addColumn<QByteArray>("bytes");
        // Two hex digits make one byte: 0aff is 0x0a and 0xff. The byte count is passed along with
        // the literal, so it does not depend on a terminating zero.
        QTest::newRow("0aff") << "0aff" << QByteArray("\x0a\xff", 2);
        QTest::newRow("upper") << "0AFF10" << QByteArray("\x0a\xff\x10", 3);
        QTest::newRow("empty") << "" << QByteArray();
        QTest::newRow("null") << QString() << QByteArray();
    }

    void descriptorHashBytes()
    {
        QFETCH(QString, hash);
        BoxFileDescriptor d;
        d.setDataHash(hash);
        QTEST(d.dataHashBytes(), "bytes");
    }

    void descriptorFilePath()
    {
        BoxFileDescriptor icon;
        icon.setKindId(1);
        icon.setDataHash("abc");
        icon.setName("logo.png");
        // With no loader installed there is no path at all, and the result is a null text.
        QVERIFY(icon.filePath().isNull());

        int destroyed = 0;
        {
            // The shared pointer owns the fake from the next line on; the raw pointer is good only
            // while that loader stays installed.
            auto* fake = new FakeLoader(&destroyed);
            BoxFileDescriptor::setFileLoader(QSharedPointer<IBoxFileLoader>(fake));
            QCOMPARE(icon.filePath(), QString("/icons/abc_logo.png"));
            BoxFileDescriptor other = icon;
            other.setKindId(2);
            QVERIFY(other.filePath().isEmpty());
            // Both look-ups reached the loader, also the one for kind id 2: it is the loader that
            // refuses it, not the descriptor.
            QCOMPARE(fake->calls, 2);
            QCOMPARE(BoxFileDescriptor::fileLoader().data(), static_cast<IBoxFileLoader*>(fake));
        }
        // Installing another loader releases the previous one.
        BoxFileDescriptor::setFileLoader(QSharedPointer<IBoxFileLoader>(new FakeLoader(&destroyed)));
        QCOMPARE(destroyed, 1);
        BoxFileDescriptor::setFileLoader(QSharedPointer<IBoxFileLoader>());
        QCOMPARE(destroyed, 2);
        QVERIFY(icon.filePath().isNull());
    }

    // ---- provider parameters ----
    void parameterDefaultMaps()
    {
        const ProviderParameter p;
        // For a default parameter the compact form leaves out the empty label, check label,
        // expression, mask, data, items and values, but writes name, position, kind, value and
        // flags even at their defaults.
        const QVariantMap compact = p.toVariantMap(true);
        QCOMPARE(keySet(compact), keys({"name", "pos", "kind", "value", "flags"}));
        QCOMPARE(compact.value("name").toString(), QString());
        QCOMPARE(compact.value("pos"), QVariant(-1));
        QCOMPARE(compact.value("kind"), QVariant(qint64(-1)));
        QCOMPARE(compact.value("value").toString(), QString());
        QCOMPARE(compact.value("flags"), QVariant(0));

        const QVariantMap full = p.toVariantMap(false);
        QCOMPARE(keySet(full),
                 keys({"name", "label", "pos", "checkLabel", "regexp", "mask", "data", "kind", "value",
                       "flags", "items", "values"}));
        for (const char* key : {"label", "checkLabel", "regexp", "mask", "data"})
            QCOMPARE(full.value(key).userType(), int(QMetaType::QString));
        // In the full form the empty containers are written too, as a list and a map and not as
        // invalid values.
        QCOMPARE(full.value("items").userType(), int(QMetaType::QVariantList));
        QVERIFY(full.value("items").toList().isEmpty());
        QCOMPARE(full.value("values").userType(), int(QMetaType::QVariantMap));
        QVERIFY(full.value("values").toMap().isEmpty());
    }

    // The two positions are written only as a pair: -1 in either one drops both keys. 0 is a real
    // position, so 0 and 0 are written.
    void parameterBarcodeKeys_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("finish");
        QTest::addColumn<bool>("written");
        QTest::newRow("none") << -1 << -1 << false;
        QTest::newRow("start only") << 2 << -1 << false;
        QTest::newRow("finish only") << -1 << 5 << false;
        QTest::newRow("both") << 2 << 5 << true;
        QTest::newRow("zero") << 0 << 0 << true;
    }

    void parameterBarcodeKeys()
    {
        QFETCH(int, start);
        QFETCH(int, finish);
        QFETCH(bool, written);
        ProviderParameter p;
        p.setBarcodeStart(start);
        p.setBarcodeFinish(finish);
        for (bool compact : {true, false}) {
            const QVariantMap map = p.toVariantMap(compact);
            QCOMPARE(map.contains("barcodeStart"), written);
            QCOMPARE(map.contains("barcodeFinish"), written);
            if (written) {
                QCOMPARE(map.value("barcodeStart"), QVariant(start));
                QCOMPARE(map.value("barcodeFinish"), QVariant(finish));
            }
        }
    }

    void parameterTreeMap()
    {
        // A provider's parameter tree: the parent in full, the children always compact.
        ProviderParameter parent = parameter("account", "Account");
        parent.setId(kNear62);
        parent.setProviderId(kAbove32);
        parent.setPos(1);
        parent.setRegexp("\\d{5}");
        parent.setMask("99999");
        parent.setKind(kAbove32);
        parent.setValue(QStringLiteral("12345"));
        parent.setFlags(9);
        parent.setKeyboardType("number");
        parent.setValues({{"First", "1"}, {"Second", "2"}});
        ProviderParameter child = parameter("sub", QString(""));
        child.setParentId(kNear62);
        ProviderParameter grandChild = parameter("leaf", "Leaf");
        grandChild.setCheckLabel("On receipt");
        // The child is copied into the parent, so the grandchild has to be in it before that.
        child.items().append(grandChild);
        parent.items().append(child);
        parent.items().append(parameter("second", "Second"));

        Provider provider;
        provider.setId(kNear62);
        provider.params().append(parent);
        QCOMPARE(provider.params().size(), 1);
        QCOMPARE(provider.params().at(0).items().size(), 2);

        const QVariantMap map = provider.params().at(0).toVariantMap(false);
        QCOMPARE(map.value("name").toString(), QString("account"));
        QCOMPARE(map.value("label").toString(), QString("Account"));
        QCOMPARE(map.value("checkLabel").toString(), QString(""));
        QCOMPARE(map.value("regexp").toString(), QString("\\d{5}"));
        QCOMPARE(map.value("kind").toLongLong(), kAbove32);
        QCOMPARE(map.value("value").toString(), QString("12345"));
        QCOMPARE(map.value("flags"), QVariant(9));
        QCOMPARE(map.value("values").toMap(), (QVariantMap{{"First", "1"}, {"Second", "2"}}));
        // Ids, keyboard texts and the valid mark are not written.
        for (const char* key :
             {"id", "providerId", "parentId", "keyboardType", "keyboardLanguage", "keyboardLayout", "valid"})
            QVERIFY2(!map.contains(key), key);

        const QVariantList items = map.value("items").toList();
        QCOMPARE(items.size(), 2);
        const QVariantMap childMap = items.at(0).toMap();
        // Compact form: the empty label is missing, and items appears because there is a
        // grandchild. The full form was asked for at the parent only.
        QCOMPARE(keySet(childMap), keys({"name", "pos", "kind", "value", "flags", "items"}));
        const QVariantList grand = childMap.value("items").toList();
        QCOMPARE(grand.size(), 1);
        // Label and check label are set on the grandchild, so its compact map has them, but its
        // items are empty and left out.
        QCOMPARE(keySet(grand.at(0).toMap()),
                 keys({"name", "label", "pos", "checkLabel", "kind", "value", "flags"}));
        QCOMPARE(items.at(1).toMap().value("label").toString(), QString("Second"));

        // The tree survives copies deeply and by value.
        Provider copy = provider;
        // Reaching the grandchild through non-const lists detaches the copy level by level, so the
        // change must not show in provider.
        copy.params()[0].items()[0].items()[0].setLabel("Changed");
        QCOMPARE(provider.params().at(0).items().at(0).items().at(0).label(), QString("Leaf"));
        QVERIFY(copy != provider);
    }

    void parameterSetValueRegexp_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("regexp");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("five digits") << QVariant("12345") << "\\d{5}"
                                     << "12345" << true;
        QTest::newRow("six digits") << QVariant("123456") << "\\d{5}"
                                    << "123456" << false;
        // The expression has to match the whole value: a12345 contains five digits but also a
        // letter, so it is not valid.
        QTest::newRow("part only") << QVariant("a12345") << "[0-9]{5}"
                                   << "a12345" << false;
        // The value is turned into text before matching, so the number 12345 passes like the text.
        QTest::newRow("number variant") << QVariant(12345) << "[0-9]{5}"
                                        << "12345" << true;
        QTest::newRow("case sensitive") << QVariant("abc") << "[A-Z]+"
                                        << "abc" << false;
        // A null value is invalid even against an expression that matches the empty text.
        QTest::newRow("null variant") << QVariant() << ".*"
                                      << "" << false;
        QTest::newRow("null text") << QVariant(QString()) << ".*"
                                   << "" << false;
        // An empty expression does not mean that any value will do: x is not valid.
        QTest::newRow("empty expression") << QVariant("x") << ""
                                          << "x" << false;
        QTest::newRow("phone") << QVariant("9161234567") << "9[0-9]{9}"
                               << "9161234567" << true;
    }

    void parameterSetValueRegexp()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, regexp);
        ProviderParameter p;
        p.setValid(!QTest::currentDataTag());  // start from a value the call must overwrite
        p.setValue(value, regexp);
        QTEST(p.value(), "text");
        QTEST(p.isValid(), "valid");

        // The text setter leaves the mark alone.
        const bool before = p.isValid();
        // This overload takes no expression, so it has nothing to judge the text by and keeps the
        // mark.
        p.setValue(QStringLiteral("anything"));
        QCOMPARE(p.isValid(), before);
    }

    void parameterBarcodeVariant_data()
    {
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("converted");
        // Without a value the position becomes -1, which keeps the barcode keys out of the map.
        QTest::newRow("invalid") << QVariant() << -1 << false;
        QTest::newRow("null text") << QVariant(QString()) << -1 << false;
        QTest::newRow("digit text") << QVariant(QStringLiteral("7")) << 7 << true;
        QTest::newRow("number") << QVariant(3) << 3 << true;
        QTest::newRow("two digits") << QVariant(QStringLiteral("12")) << 12 << true;
#ifdef TERMINAL_PLUGIN_BUILD
        // The plug-in build does not take a text that is not a number for position 0.
        QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << -1 << false;
#else
        QTest::newRow("not a number") << QVariant(QStringLiteral("x")) << 0 << false;
#endif
    }

    void parameterBarcodeVariant()
    {
        QFETCH(QVariant, input);
        QFETCH(int, expected);
        ProviderParameter p;
        // Both positions start at 5, a value that no row expects, so a setter that did nothing
        // would be noticed.
        p.setBarcodeStart(5);
        p.setBarcodeFinish(5);
#ifdef TERMINAL_PLUGIN_BUILD
        // The plug-in build's setters report whether the value was converted; in the other build
        // only the positions are checked.
        QTEST(p.setBarcodeStart(input), "converted");
        QTEST(p.setBarcodeFinish(input), "converted");
#else
        p.setBarcodeStart(input);
        p.setBarcodeFinish(input);
#endif
        QCOMPARE(p.barcodeStart(), expected);
        QCOMPARE(p.barcodeFinish(), expected);
    }

    void parameterEquality()
    {
        ProviderParameter a = parameter("n", "L");
        a.items().append(parameter("c", "child"));
        a.setValues({{"k", 1}});
        ProviderParameter b = a;
        // The barcode positions and the valid mark are not part of the comparison, so b stays
        // equal to a. The label of a child, the values, the keyboard layout and the kind are, as
        // the changes below show.
        b.setBarcodeStart(4);
        b.setBarcodeFinish(8);
        b.setValid(true);
        QVERIFY(a == b);
        b = a;
        b.items()[0].setLabel("other");
        QVERIFY(a != b);
        b = a;
        b.setValues({{"k", 2}});
        QVERIFY(a != b);
        b = a;
        b.setKeyboardLayout("x");
        QVERIFY(a != b);
        b = a;
        b.setKind(kNear62);
        QVERIFY(a != b);
    }

    void parameterFlags_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("onlyIfEmpty");
        QTest::addColumn<bool>("bit1");
        QTest::addColumn<bool>("bit2");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("0") << 0 << false << false << false << false;
        // 9 = 8 + 1: the 1 means asked only if empty, the 8 hidden. 6 = 2 + 4 has just the two
        // bits in between, and -1 has all bits set.
        QTest::newRow("9") << 9 << true << false << false << true;
        QTest::newRow("6") << 6 << false << true << true << false;
        QTest::newRow("-1") << -1 << true << true << true << true;
    }

    void parameterFlags()
    {
        QFETCH(int, flags);
        ProviderParameter p;
        p.setFlags(flags);
        QTEST(p.isAskedOnlyIfEmpty(), "onlyIfEmpty");
        QTEST(p.isFlag1(), "bit1");
        QTEST(p.isFlag2(), "bit2");
        QTEST(p.isHidden(), "hidden");
    }

    void parameterHiddenByChildren_data()
    {
        QTest::addColumn<ProviderParameter>("parameter");
        QTest::addColumn<bool>("hidden");
#ifdef TERMINAL_PLUGIN_BUILD
        // In the plug-in build a parameter also counts as hidden when all its children have the
        // flag 8 themselves; the other build does not take the children into account.
        const bool byChildren = true;
#else
        const bool byChildren = false;
#endif
        QTest::newRow("own flag, children not") << flagged(8, {0, 1}) << true;
        QTest::newRow("every child") << flagged(0, {8, 9}) << byChildren;
        QTest::newRow("one child") << flagged(0, {8}) << byChildren;
        // The second child has only 1, so not all children are hidden, and the parent's own 1 does
        // not hide it either.
        QTest::newRow("one child lacks it") << flagged(1, {8, 1}) << false;
        // 6 lacks the 8, and having no children does not count as all of them being hidden.
        QTest::newRow("no children") << flagged(6, {}) << false;
        ProviderParameter deep = flagged(0, {0});
        // The middle child has flags 0, so the 8 below it does not reach the top.
        deep.items()[0].items().append(flagged(8, {}));
        QTest::newRow("only a grandchild") << deep << false;
        ProviderParameter hiddenChild = flagged(0, {});
        // In the plug-in build the child would be hidden if asked itself, but the parent looks at
        // the child's own flag, not at its isHidden().
        hiddenChild.items().append(flagged(0, {8}));
        QTest::newRow("a child hidden by its own children") << hiddenChild << false;
    }

    void parameterHiddenByChildren()
    {
        QFETCH(ProviderParameter, parameter);
        QTEST(parameter.isHidden(), "hidden");
    }

    void parameterMoves()
    {
        ProviderParameter source = parameter("n", "L");
        source.setId(kNear62);
        source.items().append(parameter("c"));
        source.setValues({{"k", 1}});
        const ProviderParameter expected = source;

        ProviderParameter moved(std::move(source));
        QCOMPARE(moved, expected);
        // Unlike a file descriptor, a parameter gives up its containers too: items and values are
        // empty after the move.
        QVERIFY(source.name().isNull());
        QVERIFY(source.label().isNull());
        QVERIFY(source.items().isEmpty());
        QVERIFY(source.values().isEmpty());
        QCOMPARE(source.id(), kNear62);  // numbers are copied

        // The target has a name beforehand so that the exchange can be seen: the moved-from object
        // ends up with t.
        ProviderParameter target = parameter("t");
        target = std::move(moved);
        QCOMPARE(target, expected);
        QCOMPARE(moved.name(), QString("t"));  // exchanged
    }

    // ---- providers, groups, barcodes ----
    void providerDefaults()
    {
        const Provider p;
        // A provider without an id has -1, while its group, a default ProvidersGroup, has id 0.
        QCOMPARE(p.id(), qint64(-1));
        for (const QString& text :
             {p.name(), p.aliases(), p.services(), p.region(), p.legalName(), p.checkName(), p.description(),
              p.inn(), p.address(), p.site(), p.imageHash(), p.imageFileName(), p.phones(), p.barcode()})
            QVERIFY(text.isNull());
        QVERIFY(!p.noFiscalDoc() && !p.noBonus() && !p.splitByCommission() && !p.printTwoSplittedDoc()
                && !p.isBlocked() && !p.isEnabled());
        QVERIFY(p.params().isEmpty());
        QCOMPARE(p.fixedSumm().value(), qint64(0));
        QCOMPARE(p.fixedSumm().multiplier(), 100);
        QCOMPARE(p.groupId(), qint64(0));
        QCOMPARE(p.group().relevance(), qint64(0));
        QVERIFY(p.groupName().isNull());
    }

    void providerInVariant()
    {
        const char* name = PELMARK_NAMESPACE_PREFIX "Provider";
        // Registers the type under its full name with the namespace prefix, and typeName has to
        // give that same text back.
        QCOMPARE(QMetaType::typeName(qRegisterMetaType<Provider>(name)), name);
        Provider p;
        p.setId(kNear62);
        p.params().append(parameter("n"));
        const QVariant v = QVariant::fromValue(p);
        QCOMPARE(v.value<Provider>(), p);
    }

    void providerEquality()
    {
        Provider a;
        a.setId(kNear62);
        ProvidersGroup g;
        g.setId(kAbove32);
        g.setName("Mobile");
        g.setRelevance(kNear62);
        a.setGroup(g);
        a.setName("Operator");
        a.setEnabled(true);
        a.setFixedSumm(FixNumber(100, qint64(1999)));
        a.setParams({parameter("p1"), parameter("p2")});
        QCOMPARE(a.groupId(), kAbove32);
        QCOMPARE(a.groupName(), QString("Mobile"));

        Provider b = a;
        // The barcode text takes no part in the comparison, so the two stay equal.
        b.setBarcode("460000000001");
        QVERIFY(a == b);

        b = a;
        b.setParams({parameter("p2"), parameter("p1")});
        QVERIFY(a != b);
        b = a;
        b.setFixedSumm(FixNumber(100, qint64(2000)));
        QVERIFY(a != b);
        b = a;
        // Only the group's description differs, its id does not: the comparison covers more of the
        // group than its id.
        g.setDescription("x");
        b.setGroup(g);
        QVERIFY(a != b);
        b = a;
        b.setPrintTwoSplittedDoc(true);
        QVERIFY(a != b);
        b = a;
        b.setPhones("+7");
        QVERIFY(a != b);
        b = a;
        b.setId(kNear62 + 1);
        QVERIFY(a != b);
    }

    void groupEquality()
    {
        ProvidersGroup a;
        QCOMPARE(a.id(), qint64(0));
        QCOMPARE(a.relevance(), qint64(0));
        QVERIFY(a.name().isNull() && a.description().isNull());
        ProvidersGroup b = a;
        QVERIFY(a == b);
        b.setRelevance(1);
        QVERIFY(a != b);
        b = a;
        b.setDescription("d");
        QVERIFY(a != b);
    }

    void barcodeValid_data()
    {
        QTest::addColumn<qint64>("providerId");
        QTest::addColumn<int>("firstSymbol");
        QTest::addColumn<int>("lastSymbol");
        QTest::addColumn<BarcodeValue>("firstValue");
        QTest::addColumn<BarcodeValue>("lastValue");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("length");

        const ProviderBarcode def;
        // The default rule has symbols -1 to -1, and the length is last - first + 1, so it is 1
        // even though the rule is not valid.
        QTest::newRow("default") << def.providerId() << def.firstSymbol() << def.lastSymbol()
                                 << def.firstValue() << def.lastValue() << false << 1;
#ifdef TERMINAL_PLUGIN_BUILD
        // Values compare as texts: "99" is not below "100".
        QTest::newRow("100 to 99") << qint64(1) << 0 << 2 << QStringLiteral("100") << QStringLiteral("99")
                                   << true << 3;
        // As text 99 is above 100, because 9 is above 1 in the first place, so this order is
        // invalid although the numbers rise.
        QTest::newRow("99 to 100") << qint64(1) << 0 << 2 << QStringLiteral("99") << QStringLiteral("100")
                                   << false << 3;
        QTest::newRow("equal texts") << qint64(5) << 0 << 0 << QStringLiteral("7") << QStringLiteral("7")
                                     << true << 1;
        QTest::newRow("empty texts") << qint64(5) << 3 << 7 << QString() << QString() << true << 5;
        QTest::newRow("symbols reversed")
            << qint64(5) << 3 << 2 << QStringLiteral("1") << QStringLiteral("2") << false << 0;
        QTest::newRow("provider 0") << qint64(0) << 0 << 1 << QStringLiteral("1") << QStringLiteral("2")
                                    << false << 2;
        QTest::newRow("negative first symbol")
            << qint64(5) << -1 << 1 << QStringLiteral("1") << QStringLiteral("2") << false << 3;
#else
        QTest::newRow("provider 5, 0..0") << qint64(5) << 0 << 0 << quint64(0) << quint64(0) << true << 1;
        QTest::newRow("symbols reversed") << qint64(5) << 3 << 2 << quint64(0) << quint64(0) << false << 0;
        QTest::newRow("values reversed") << qint64(5) << 0 << 0 << quint64(10) << quint64(9) << false << 1;
        QTest::newRow("symbols 3..7") << qint64(5) << 3 << 7 << quint64(1) << quint64(2) << true << 5;
        // 2^63 fits only an unsigned number; read as signed it would be negative and below the
        // first value 1. Symbols 0 to 18 make 19, the number of digits it has.
        QTest::newRow("value 2^63") << qint64(5) << 0 << 18 << quint64(1) << (quint64(1) << 63) << true << 19;
        QTest::newRow("large provider id") << kNear62 << 0 << 1 << quint64(0) << ~quint64(0) << true << 2;
        // Provider id 0 makes a rule invalid whose symbols and values are in order; the length is
        // worked out all the same.
        QTest::newRow("provider 0") << qint64(0) << 0 << 1 << quint64(0) << quint64(1) << false << 2;
        // A first symbol below 0 is refused; the length still counts it, 1 - (-1) + 1 = 3.
        QTest::newRow("negative first symbol")
            << qint64(5) << -1 << 1 << quint64(0) << quint64(1) << false << 3;
#endif
    }

    void barcodeValid()
    {
        QFETCH(qint64, providerId);
        QFETCH(int, firstSymbol);
        QFETCH(int, lastSymbol);
        QFETCH(BarcodeValue, firstValue);
        QFETCH(BarcodeValue, lastValue);
        ProviderBarcode b;
        b.setProviderId(providerId);
        b.setFirstSymbol(firstSymbol);
        b.setLastSymbol(lastSymbol);
        b.setFirstValue(firstValue);
        b.setLastValue(lastValue);
        QTEST(b.isValid(), "valid");
        QTEST(b.length(), "length");

        ProviderBarcode copy = b;
        QVERIFY(copy == b);
        // nextValue gives a different value in either build, so equality is seen to depend on both
        // bounds of the value.
        copy.setLastValue(nextValue(lastValue));
        QVERIFY(copy != b);
        ProviderBarcode assigned;
        assigned = b;
        QVERIFY(assigned == b);
        assigned.setFirstValue(nextValue(firstValue));
        QVERIFY(assigned != b);
    }

    void barcodeDefaults()
    {
        const ProviderBarcode b;
        QCOMPARE(b.providerId(), qint64(-1));
        QCOMPARE(b.firstSymbol(), -1);
        QCOMPARE(b.lastSymbol(), -1);
        QCOMPARE(b.firstValue(), BarcodeValue());
        QCOMPARE(b.lastValue(), BarcodeValue());
    }

    // The plug-in build's own operations of a provider.
    void providerBarcodeParams_data()
    {
#ifndef TERMINAL_PLUGIN_BUILD
        // Skipping in the data slot skips the test itself, so in the other build its empty body
        // does not run.
        QSKIP("the plug-in build's operation");
#endif
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<bool>("matches");
        const QString ten = QStringLiteral("0123456789");
        // The finish is the index of the last character, not one past it: ten characters have 0 to
        // 9, so 9 fits and 10 in the next row does not.
        QTest::newRow("start 2, finish 9") << ten << QList<int>{2, 9} << true;
        QTest::newRow("finish 10") << ten << QList<int>{2, 10} << false;
        // The start has to lie below the finish; equal positions give no part.
        QTest::newRow("start 4, finish 4: no part") << ten << QList<int>{4, 4} << false;
        QTest::newRow("no start") << ten << QList<int>{-1, 5} << false;
        // Read in pairs: -1 and 5 is skipped for lack of a start, 0 and 1 is a good part, and one
        // good part is enough.
        QTest::newRow("a part and a skipped one") << ten << QList<int>{-1, 5, 0, 1} << true;
        // A part past the end spoils the match even after a good one: 12 is beyond the last index
        // 9.
        QTest::newRow("a good part, then one past the end") << ten << QList<int>{0, 3, 5, 12} << false;
        QTest::newRow("no barcode text") << QString() << QList<int>{0, 1} << false;
        QTest::newRow("no parameters") << ten << QList<int>() << false;
        // The character U+1F600 takes two UTF-16 code units, so two of them give a QString of size
        // 4 with last index 3.
        QTest::newRow("code units, not characters")
            << QStringLiteral("\U0001F600\U0001F600") << QList<int>{0, 3} << true;
    }

    void providerBarcodeParams()
    {
#ifdef TERMINAL_PLUGIN_BUILD
        QFETCH(QString, barcode);
        QFETCH(QList<int>, positions);
        Provider p;
        p.setBarcode(barcode);
        // Two list entries make one parameter, start and then finish; a left-over single entry
        // would be ignored.
        for (int i = 0; i + 1 < positions.size(); i += 2) {
            ProviderParameter parameter;
            parameter.setBarcodeStart(positions.at(i));
            parameter.setBarcodeFinish(positions.at(i + 1));
            p.params().append(parameter);
        }
        QTEST(p.barcodeMatchesParams(), "matches");
#endif
    }

    void providerRealId()
    {
#ifdef TERMINAL_PLUGIN_BUILD
        Provider p;
        QCOMPARE(p.realId(), qint64(-1));
        p.setId(kNear62);
        ProvidersGroup g;
        g.setId(42);
        p.setGroup(g);
        // The provider's own id comes back, not the group's 42.
        QCOMPARE(p.realId(), kNear62);
#else
        QSKIP("the plug-in build's operation");
#endif
    }

    void providerGroup12_data()
    {
        QTest::addColumn<qint64>("groupId");
        QTest::addColumn<bool>("group12");
        QTest::newRow("12") << qint64(12) << true;
        QTest::newRow("default group") << qint64(0) << false;
        QTest::newRow("11") << qint64(11) << false;
        QTest::newRow("-12") << qint64(-12) << false;
        // Compared as 64-bit ids: the low 32 bits alone would say 12.
        QTest::newRow("12 + 2^32") << (Q_INT64_C(1) << 32) + 12 << false;
    }

    void providerGroup12()
    {
#ifdef TERMINAL_PLUGIN_BUILD
        QFETCH(qint64, groupId);
        Provider p;
        // The provider's own id is 12 in all rows, so a test of the wrong id would give true where
        // false is expected.
        p.setId(12);
        ProvidersGroup g;
        g.setId(groupId);
        p.setGroup(g);
        QTEST(p.isGroup12(), "group12");
#else
        QSKIP("the plug-in build's operation");
#endif
    }

    // ---- form profile items ----
    void itemDefaults()
    {
        const ProviderFormProfileItem i;
        // The ids of an item start at 0, not at -1 as a provider's does.
        for (qint64 n :
             {i.id(), i.profileId(), i.providerGroupId(), i.providerId(), i.subProfileId(), i.imgId()})
            QCOMPARE(n, qint64(0));
        QCOMPARE(i.sortOrder(), 0);
        QCOMPARE(i.viewStyle(), 0);
        QCOMPARE(i.edited(), 0);
        QCOMPARE(i.removed(), 0);
        QVERIFY(i.imageFileName().isNull());
        QVERIFY(i.imageHash().isNull());
        QVERIFY(i.title().isNull());
        QVERIFY(i.subProfileLocalUid().isEmpty() && !i.subProfileLocalUid().isNull());
        QVERIFY(i.localUid().isEmpty() && !i.localUid().isNull());
    }

    void itemEquality_data()
    {
        using Change = void (*)(ProviderFormProfileItem&);
        // The data table can carry a void pointer without registering a type, so the function goes
        // through it and is cast back in the test. The lambdas capture nothing and therefore
        // convert to plain function pointers.
        QTest::addColumn<void*>("change");
        QTest::addColumn<bool>("equal");
        auto row = [](const char* tag, Change c, bool equal) {
            QTest::newRow(tag) << reinterpret_cast<void*>(c) << equal;
        };
        row(
            "nothing", [](ProviderFormProfileItem&) {}, true);
        row(
            "removed", [](ProviderFormProfileItem& i) { i.setRemoved(1); }, false);
        row(
            "edited", [](ProviderFormProfileItem& i) { i.setEdited(1); }, false);
        // A null and an empty text are equal for QString, so this change is not seen.
        row(
            "empty title", [](ProviderFormProfileItem& i) { i.setTitle(QString("")); }, true);
        row(
            "title", [](ProviderFormProfileItem& i) { i.setTitle("T"); }, false);
        row(
            "imgId", [](ProviderFormProfileItem& i) { i.setImgId(kNear62); }, false);
        row(
            "subProfileId", [](ProviderFormProfileItem& i) { i.setSubProfileId(kAbove32); }, false);
        row(
            "subProfileLocalUid", [](ProviderFormProfileItem& i) { i.setSubProfileLocalUid("s"); }, false);
        row(
            "profileId", [](ProviderFormProfileItem& i) { i.setProfileId(1); }, false);
        row(
            "sortOrder", [](ProviderFormProfileItem& i) { i.setSortOrder(2); }, false);
        row(
            "viewStyle", [](ProviderFormProfileItem& i) { i.setViewStyle(1); }, false);
        row(
            "imageHash", [](ProviderFormProfileItem& i) { i.setImageHash("ab"); }, false);
        row(
            "localUid", [](ProviderFormProfileItem& i) { i.setLocalUid("u"); }, false);
    }

    void itemEquality()
    {
        using Change = void (*)(ProviderFormProfileItem&);
        QFETCH(void*, change);
        QFETCH(bool, equal);
        ProviderFormProfileItem a;
        ProviderFormProfileItem b;
        // The change is made to one of two default items, so a field that the comparison forgot
        // would leave them equal.
        reinterpret_cast<Change>(change)(b);
        QCOMPARE(a == b, equal);
        QCOMPARE(a != b, !equal);
    }

    void itemCopies()
    {
        ProviderFormProfileItem a;
        a.setId(kNear62);
        a.setProviderId(kAbove32);
        a.setTitle("Title");
        a.setLocalUid("uid");
        const ProviderFormProfileItem snapshot = a;
        ProviderFormProfileItem& self = a;
        // Assigning through the reference makes both sides the same object; the item has to
        // survive that unchanged.
        a = self;
        QCOMPARE(a, snapshot);
        ProviderFormProfileItem copy(a);
        a.setTitle("Changed");
        a.setId(1);
        QCOMPARE(copy.title(), QString("Title"));
        QCOMPARE(copy.id(), kNear62);
        QCOMPARE(copy.providerId(), kAbove32);
    }

    // ---- form profiles ----
    void profileDefaults()
    {
        const ProviderFormProfile p;
        QCOMPARE(p.changeProfileId(), qint64(-1));
        for (qint64 n : {p.id(), p.dealerId(), p.objVersion(), p.imgId()})
            QCOMPARE(n, qint64(0));
        QCOMPARE(p.edited(), 0);
        QCOMPARE(p.options(), 0);
        QVERIFY(p.name().isNull() && p.imageFileName().isNull() && p.imageHash().isNull());
        QVERIFY(p.tempId().isEmpty() && !p.tempId().isNull());
        QVERIFY(p.localUid().isEmpty() && !p.localUid().isNull());
        QVERIFY(p.items().isEmpty());
    }

    void profileUid_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("tempId");
        QTest::addColumn<QString>("localUid");
        QTest::addColumn<QString>("uid");
        // With neither text set the uid is the id in decimal, 0 and negative ids included. A local
        // uid comes before the id, and a temporary id before both.
        QTest::newRow("default") << qint64(0) << ""
                                 << ""
                                 << "0";
        QTest::newRow("id") << qint64(42) << ""
                            << ""
                            << "42";
        QTest::newRow("negative") << qint64(-3) << ""
                                  << ""
                                  << "-3";
        QTest::newRow("large") << kNear62 << ""
                               << "" << QString::number(kNear62);
        QTest::newRow("localUid") << qint64(42) << ""
                                  << "L"
                                  << "L";
        QTest::newRow("tempId") << qint64(42) << "T"
                                << "L"
                                << "T";
    }

    void profileUid()
    {
        QFETCH(qint64, id);
        QFETCH(QString, tempId);
        QFETCH(QString, localUid);
        ProviderFormProfile p;
        p.setId(id);
        p.setTempId(tempId);
        // Set after the temporary id, because setTempId writes the local uid as well.
        p.setLocalUid(localUid);
        QTEST(p.uid(), "uid");
    }

    void profileTempIdAndLocalUid()
    {
        ProviderFormProfile p;
        // Setting the temporary id fills the local uid with the same text, but not the other way
        // round: a later setLocalUid leaves the temporary id.
        p.setTempId("T");
        QCOMPARE(p.tempId(), QString("T"));
        QCOMPARE(p.localUid(), QString("T"));
        p.setLocalUid("L");
        QCOMPARE(p.tempId(), QString("T"));
        QCOMPARE(p.localUid(), QString("L"));
    }

    void profileWithItemsAndChangeProfile()
    {
        ProviderFormProfile change;
        change.setId(kAbove32);
        change.setOptions(0);

        ProviderFormProfile p;
        p.setId(kNear62);
        p.setDealerId(kAbove32);
        p.setObjVersion(kNear62 + 1);
        p.setImgId(kNear62 + 2);
        p.setName("Main");
        p.setChangeProfileId(change.id());
        ProviderFormProfileItem provider;
        provider.setProviderId(kNear62);
        provider.setSortOrder(0);
        ProviderFormProfileItem group;
        group.setProviderGroupId(kAbove32);
        group.setSortOrder(1);
        group.setViewStyle(1);
        ProviderFormProfileItem sub;
        sub.setSubProfileId(change.id());
        sub.setSortOrder(2);
        p.setItems({provider, group, sub});

        QCOMPARE(p.changeProfileId(), kAbove32);
        QCOMPARE(p.objVersion(), kNear62 + 1);
        QCOMPARE(p.imgId(), kNear62 + 2);
        QCOMPARE(p.items().size(), 3);
        QCOMPARE(p.items().at(0).providerId(), kNear62);
        QCOMPARE(p.items().at(2).subProfileId(), kAbove32);

        // The items take no part in the comparison; the change profile does.
        ProviderFormProfile other = p;
        other.setItems(QList<ProviderFormProfileItem>{sub});
        QVERIFY(other == p);
        other = p;
        other.setChangeProfileId(-1);
        QVERIFY(other != p);
        other = p;
        other.setOptions(1);
        QVERIFY(other != p);
        other = p;
        // A null and an empty name are equal, as for the title of an item.
        other.setName(QString(""));
        ProviderFormProfile nullName = p;
        nullName.setName(QString());
        QVERIFY(other == nullName);

        // Copies are independent.
        ProviderFormProfile copy = p;
        // The list is taken out, changed and set again; the earlier copy must keep the untitled
        // item.
        QList<ProviderFormProfileItem> items = p.items();
        items[0].setTitle("changed");
        p.setItems(items);
        QVERIFY(copy.items().at(0).title().isNull());
    }

    void profileChangeProfileUnequal()
    {
        ProviderFormProfile a;
        ProviderFormProfile b;
        b.setChangeProfileId(5);
        QVERIFY(a != b);
        QVERIFY(!(a == b));
    }

    void profileItemsFromMap()
    {
        ProviderFormProfileItem a, b, c;
        a.setTitle("a");
        b.setTitle("b");
        c.setTitle("c");
        ProviderFormProfile p;
        // The keys only give the order: 3, 1 and 2 hold a, b and c, and the list becomes b, c, a.
        p.setItems(QMap<int, ProviderFormProfileItem>{{3, a}, {1, b}, {2, c}});
        QCOMPARE(p.items().size(), 3);
        QCOMPARE(p.items().at(0).title(), QString("b"));
        QCOMPARE(p.items().at(1).title(), QString("c"));
        QCOMPARE(p.items().at(2).title(), QString("a"));

        // Gaps and negative keys are accepted: sorted they are -4, 1, 5, 9, and the list has four
        // items without holes.
        p.setItems(QMap<int, ProviderFormProfileItem>{{1, a}, {5, b}, {9, c}, {-4, c}});
        QCOMPARE(p.items().size(), 4);
        QCOMPARE(p.items().at(0).title(), QString("c"));
        QCOMPARE(p.items().at(1).title(), QString("a"));

        p.setItems(QMap<int, ProviderFormProfileItem>());
        QVERIFY(p.items().isEmpty());
    }

    // The writers reach the local database only through the installed look-up: without
    // one nothing is found, with one its answers are used.
    void profileMapsUseTheLookup()
    {
        // Stands in for the local database and knows one profile, 77, and one descriptor, 5.
        struct Lookup : IFormProfileLookup
        {
            ProviderFormProfile storedProfile(qint64 id) const override
            {
                // An unknown id gives a default profile with id 0, not an error.
                ProviderFormProfile profile;
                if (id == 77) {
                    profile.setId(77);
                    profile.setTempId(QStringLiteral("sub-temp"));
                }
                return profile;
            }
            bool descriptorById(qint64 id, BoxFileDescriptor& descriptor) const override
            {
                // False tells the caller that the descriptor was not filled in.
                if (id != 5)
                    return false;
                descriptor.setId(5);
                descriptor.setName(QStringLiteral("icon.png"));
                return true;
            }
        };

        ProviderFormProfileItem item;
        item.setSubProfileId(77);
        item.setImgId(5);

        // Starts without a look-up whatever ran before. The sub-profile then keeps its number in
        // the map, and the image is written as a default descriptor.
        ProviderFormProfile::setLookup(QSharedPointer<IFormProfileLookup>());
        QVariantMap map = item.toVariantMap();
        QVERIFY(!map.contains(QStringLiteral("subProfileLocalUid")));
        QCOMPARE(map.value(QStringLiteral("subProfileId")).toLongLong(), 77);
        QCOMPARE(map.value(QStringLiteral("img")).toMap(), BoxFileDescriptor().toVariantMap());

        ProviderFormProfile::setLookup(QSharedPointer<IFormProfileLookup>(new Lookup));
        map = item.toVariantMap();
        // The stored profile's text sub-temp replaces the number: it goes under
        // subProfileLocalUid, and subProfileId has no value any more.
        QCOMPARE(map.value(QStringLiteral("subProfileLocalUid")).toString(), QStringLiteral("sub-temp"));
        QVERIFY(map.value(QStringLiteral("subProfileId")).isNull());
        QCOMPARE(map.value(QStringLiteral("img")).toMap().value(QStringLiteral("name")).toString(),
                 QStringLiteral("icon.png"));
        // The local form keeps the number even with the look-up installed.
        QCOMPARE(item.toLocalVariantMap().value(QStringLiteral("subProfileId")).toLongLong(), 77);
        // cleanup() resets the file loader only, so the look-up has to be removed here.
        ProviderFormProfile::setLookup(QSharedPointer<IFormProfileLookup>());
    }
};

QTEST_GUILESS_MAIN(TestBoxData)
#include "tst_boxdata.moc"
