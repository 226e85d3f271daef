// The plug-in's payment record: its JSON form (write conditions, reading, times, parse),
// equality, total, JSON texts of its details and additional data, its fingerprint bytes
// and the three views of its details.

#include "contexttranslator.h"
#include "exactjson.h"
#include "messagecapture.h"
#include "payment.h"
#include "paymentmodeltest.h"

#include <QJsonArray>
#include <QLocale>
#include <QRegularExpression>

#include <functional>
#include <limits>

// Drives the payment record through its setters, its JSON text and its map constructor and
// compares the results with tables of expected texts, bytes and values. The changes for the
// writing and equality tests stand in two tables at the top; the data slots pass on an index, and
// the test slot fetches the change again and applies it to a new payment. An amount is a value
// with a multiplier, so 1050 with 100 is 10.50, and multiplier 0 means that no amount is set. The
// default locale and the installed translator are shared by the whole process, so cleanup resets
// both after each row.
PELMARK_USE_NAMESPACE
using namespace PaymentModelTest;

namespace {

// The value as compact JSON, integers with every digit.
QString compact(const QJsonValue& value)
{
    // A JSON document has an array or an object at its top, so the value is written as the single
    // element of a list and the two brackets are cut off again: 5 becomes [5] and then 5.
    const QByteArray text = ExactJson::toJson(QVariantList{value.toVariant()}, QJsonDocument::Compact);
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}

QJsonObject written(const Payment& payment)
{
    // Goes through the text of toJson and not through toVariantMap, so the checks see what a
    // reader of the JSON gets. A text that does not parse gives an empty object, in which each key
    // counts as missing.
    return QJsonDocument::fromJson(payment.toJson().toUtf8()).object();
}

QDateTime utc(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::UTC);
}

using Change = std::function<void(Payment&)>;

// One row of the writing table: change is applied to a default payment and key is then looked up
// in its JSON. readsBack is false where writing loses something that equality notices; packId -2,
// for example, is left out and comes back as -1, the value for an absent key.
struct WriteCase
{
    const char* name;
    Change change;
    const char* key;
    // The compact JSON of the written value; nullptr when the key is left out.
    const char* value;
    // Whether the payment reads back equal from its JSON.
    bool readsBack;
};

const QVector<WriteCase>& writeCases()
{
    // Whether a value is left out depends on the key: id and packId are dropped when negative,
    // while provId and curId are written even then, and state keeps its sign where chkCps -1
    // disappears. Ids are written as text, states and flags as numbers or booleans. With type 0 or
    // 4 pdSum is left out; with type 3 it is written even without a multiplier, as an empty
    // object. The table is built on the first call and lives until the program ends, so references
    // into it stay valid.
    static const QVector<WriteCase> cases = {
        {"id positive", [](Payment& p) { p.setId(7); }, "id", "\"7\"", true},
        {"id 0", [](Payment& p) { p.setId(0); }, "id", nullptr, true},
        {"id negative", [](Payment& p) { p.setId(-3); }, "id", nullptr, false},
        {"cn beyond 2^53", [](Payment& p) { p.setCn(Q_INT64_C(9000000000000000001)); }, "cn",
         "\"9000000000000000001\"", true},
        {"uid", [](Payment& p) { p.setUid(11); }, "uid", "\"11\"", true},
        {"packId -1", [](Payment& p) { p.setPackId(-1); }, "packId", nullptr, true},
        {"packId -2", [](Payment& p) { p.setPackId(-2); }, "packId", nullptr, false},
        {"packId", [](Payment& p) { p.setPackId(5); }, "packId", "\"5\"", true},
        {"parentId", [](Payment& p) { p.setParentId(6); }, "parentId", "\"6\"", true},
        {"trnId", [](Payment& p) { p.setTransactionId(Q_INT64_C(4611686018427387904)); }, "trnId",
         "\"4611686018427387904\"", true},
        {"cycleId", [](Payment& p) { p.setCycleId(8); }, "cycleId", "\"8\"", true},
        {"cycleId 0", [](Payment& p) { p.setCycleId(0); }, "cycleId", nullptr, true},
        {"provId 0", [](Payment& p) { p.setProviderId(0); }, "provId", "\"0\"", true},
        {"provId negative", [](Payment& p) { p.setProviderId(-4); }, "provId", "\"-4\"", true},
        {"provGrId", [](Payment& p) { p.setProviderGroupId(12); }, "provGrId", "\"12\"", true},
        {"curId", [](Payment& p) { p.setCurrencyId(643); }, "curId", "\"643\"", true},
        {"curId negative", [](Payment& p) { p.setCurrencyId(-1); }, "curId", "\"-1\"", true},
        {"provNm empty", [](Payment& p) { p.setProviderName(QStringLiteral("")); }, "provNm", nullptr, true},
        {"provNm", [](Payment& p) { p.setProviderName(QString::fromUtf8("Связь")); }, "provNm", "\"Связь\"",
         true},
        {"provCT", [](Payment& p) { p.setProviderCT(QStringLiteral("ct")); }, "provCT", "\"ct\"", true},
        {"provInn", [](Payment& p) { p.setProviderInn(QStringLiteral("7701")); }, "provInn", "\"7701\"",
         true},
        {"provPhones", [](Payment& p) { p.setProviderPhones(QStringLiteral("+7 495")); }, "provPhones",
         "\"+7 495\"", true},
        {"provAddr", [](Payment& p) { p.setProviderAddress(QStringLiteral("street")); }, "provAddr",
         "\"street\"", true},
        {"provLNm", [](Payment& p) { p.setProviderLegalName(QStringLiteral("LLC")); }, "provLNm", "\"LLC\"",
         true},
        {"provBik", [](Payment& p) { p.setProviderBik(QStringLiteral("044")); }, "provBik", "\"044\"", true},
        {"acc", [](Payment& p) { p.setAccount(QStringLiteral("9161234567")); }, "acc", "\"9161234567\"",
         true},
        {"acc empty", [](Payment& p) { p.setAccount(QString()); }, "acc", nullptr, true},
        {"stDescr", [](Payment& p) { p.setStateDescription(QStringLiteral("s")); }, "stDescr", "\"s\"", true},
        {"resDescr", [](Payment& p) { p.setResultDescription(QStringLiteral("r")); }, "resDescr", "\"r\"",
         true},
        {"comment", [](Payment& p) { p.setComment(QStringLiteral("c")); }, "comment", "\"c\"", true},
        {"sum", [](Payment& p) { p.setSumm(amount(1050)); }, "sum", "{\"rm\":\"100\",\"value\":\"1050\"}",
         true},
        {"sum without scale", [](Payment& p) { p.setSumm(amount(5, 0)); }, "sum", nullptr, false},
        {"comis", [](Payment& p) { p.setComission(amount(-25, 1000)); }, "comis",
         "{\"rm\":\"1000\",\"value\":\"-25\"}", true},
        {"psCom without scale", [](Payment& p) { p.setPsCom(amount(0, 0)); }, "psCom", nullptr, true},
        {"psBon", [](Payment& p) { p.setPsBon(amount(5, 10)); }, "psBon", "{\"rm\":\"10\",\"value\":\"5\"}",
         true},
        {"dt", [](Payment& p) { p.setDateTime(utc(2015, 6, 1, 10, 0, 5, 250).toLocalTime()); }, "dt",
         "\"2015-06-01T10:00:05Z\"", false},
        {"dt whole seconds", [](Payment& p) { p.setDateTime(utc(2015, 6, 1, 10, 0, 5).toLocalTime()); }, "dt",
         "\"2015-06-01T10:00:05Z\"", true},
        {"dt invalid", [](Payment& p) { p.setDateTime(QDateTime()); }, "dt", nullptr, true},
        {"state negative", [](Payment& p) { p.setState(-2); }, "state", "-2", true},
        {"state 0", [](Payment& p) { p.setState(0); }, "state", nullptr, true},
        {"subst", [](Payment& p) { p.setSubst(3); }, "subst", "3", true},
        {"res", [](Payment& p) { p.setResult(-1); }, "res", "-1", true},
        {"chFl", [](Payment& p) { p.setChFl(4); }, "chFl", "4", true},
        {"chSt", [](Payment& p) { p.setChSt(5); }, "chSt", "5", true},
        {"chkCps", [](Payment& p) { p.setChkCps(2); }, "chkCps", "2", true},
        {"chkCps negative", [](Payment& p) { p.setChkCps(-1); }, "chkCps", nullptr, false},
        {"details empty", [](Payment& p) { p.setDetails({}); }, "details", "[]", true},
        {"details",
         [](Payment& p) {
             p.setDetails({QVariantMap{{QStringLiteral("name"), 1}}});
         },
         "details", "[{\"name\":1}]", true},
        {"details big integer", [](Payment& p) { p.setDetails({Q_INT64_C(9007199254740993)}); }, "details",
         "[9007199254740993]", true},
        {"addDat empty", [](Payment& p) { p.setAdditionalData({}); }, "addDat", nullptr, true},
        {"addDat",
         [](Payment& p) {
             p.setAdditionalData({{QStringLiteral("k"), QStringLiteral("v")}});
         },
         "addDat", "{\"k\":\"v\"}", true},
        {"disTempSv", [](Payment& p) { p.setDisTempSv(true); }, "disTempSv", "1", true},
        {"pdSumType 2", [](Payment& p) { p.setPdSum(amount(300), 2); }, "pdSumType", "2", true},
        {"pdSum of type 2", [](Payment& p) { p.setPdSum(amount(300), 2); }, "pdSum",
         "{\"rm\":\"100\",\"value\":\"300\"}", true},
        {"pdSum without scale", [](Payment& p) { p.setPdSum(amount(0, 0), 3); }, "pdSum", "{}", true},
        {"pdSumType 4", [](Payment& p) { p.setPdSum(amount(300), 4); }, "pdSumType", nullptr, false},
        {"pdSum of type 4", [](Payment& p) { p.setPdSum(amount(300), 4); }, "pdSum", nullptr, false},
        {"pdSumType 0", [](Payment& p) { p.setPdSum(amount(300), 0); }, "pdSum", nullptr, false},
        {"isChg set", [](Payment& p) { p.setIsChg(true); }, "isChg", "true", true},
        {"isChg clear", [](Payment& p) { p.setIsChg(false); }, "isChg", "false", true},
    };
    return cases;
}

// A getter by name, for the reading table.
QVariant field(const Payment& p, const QString& name)
{
    // Amounts become text of the form value/multiplier, so one QVariant column can hold every
    // expectation. A name without an entry yields an empty std::function, and calling that throws
    // std::bad_function_call, so each field named in reading_data needs a getter here.
    static const QMap<QString, std::function<QVariant(const Payment&)>> getters = {
        {QStringLiteral("id"), [](const Payment& q) { return QVariant(q.id()); }},
        {QStringLiteral("providerId"), [](const Payment& q) { return QVariant(q.providerId()); }},
        {QStringLiteral("packId"), [](const Payment& q) { return QVariant(q.packId()); }},
        {QStringLiteral("providerName"), [](const Payment& q) { return QVariant(q.providerName()); }},
        {QStringLiteral("summ"),
         [](const Payment& q) { return QVariant(QTest::toString(q.summ())).toString(); }},
        {QStringLiteral("pdSum"),
         [](const Payment& q) {
             // Type and amount are joined because reading accepts or drops them together: "2
             // 300/100" is type 2 with the value 300 at multiplier 100.
             return QVariant(QStringLiteral("%1 %2")
                                 .arg(q.pdSumType())
                                 .arg(QString::fromUtf8(QTest::toString(q.pdSum()))));
         }},
        {QStringLiteral("isChg"), [](const Payment& q) { return QVariant(q.isChg()); }},
        {QStringLiteral("state"), [](const Payment& q) { return QVariant(q.state()); }},
        {QStringLiteral("disTempSv"), [](const Payment& q) { return QVariant(q.disTempSv()); }},
        {QStringLiteral("details"), [](const Payment& q) { return QVariant(q.detailsJson()); }},
        {QStringLiteral("additionalData"), [](const Payment& q) { return QVariant(q.additionalDataJson()); }},
    };
    return getters.value(name)(p);
}

// Changes of a payment; the first seven leave it equal.
const QVector<QPair<const char*, Change>>& equalityChanges()
{
    // The order counts: equality_data expects equality for the indexes below 7, so a further
    // change that keeps payments equal belongs before "details order", and that limit must grow
    // with it. The changed sum, 10000 at 1000, is the same 10 as the base's 1000 at 100. The
    // pdSumType row sets the default amount again, 0 at 100, so the type alone makes the
    // difference.
    static const QVector<QPair<const char*, Change>> changes = {
        {"comment", [](Payment& p) { p.setComment(QStringLiteral("x")); }},
        {"provider name", [](Payment& p) { p.setProviderName(QStringLiteral("x")); }},
        {"provider bik", [](Payment& p) { p.setProviderBik(QStringLiteral("x")); }},
        {"state description", [](Payment& p) { p.setStateDescription(QStringLiteral("x")); }},
        {"result description", [](Payment& p) { p.setResultDescription(QStringLiteral("x")); }},
        {"disTempSv", [](Payment& p) { p.setDisTempSv(true); }},
        {"sum at another scale", [](Payment& p) { p.setSumm(amount(10000, 1000)); }},
        {"details order",
         [](Payment& p) {
             // These are the two entries that the equality test puts into its base payment,
             // swapped; since only their order differs, the row shows that order counts.
             p.setDetails(
                 {QVariantMap{{QStringLiteral("name"), 2}}, QVariantMap{{QStringLiteral("name"), 1}}});
         }},
        {"cn", [](Payment& p) { p.setCn(1); }},
        {"provGrId", [](Payment& p) { p.setProviderGroupId(1); }},
        {"account", [](Payment& p) { p.setAccount(QStringLiteral("x")); }},
        {"sum", [](Payment& p) { p.setSumm(amount(1001)); }},
        {"dateTime", [](Payment& p) { p.setDateTime(utc(2015, 6, 1, 10, 0)); }},
        {"subst", [](Payment& p) { p.setSubst(1); }},
        {"additionalData",
         [](Payment& p) {
             p.setAdditionalData({{QStringLiteral("k"), 1}});
         }},
        {"chSt", [](Payment& p) { p.setChSt(1); }},
        {"psBon", [](Payment& p) { p.setPsBon(amount(1)); }},
        {"pdSum", [](Payment& p) { p.setPdSum(amount(1), 1); }},
        {"pdSumType", [](Payment& p) { p.setPdSum(amount(0), 3); }},
        {"isChg", [](Payment& p) { p.setIsChg(true); }},
    };
    return changes;
}

}  // namespace

class TestPaymentRecord : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void defaultJson_data();
    void defaultJson();
    void writeConditions_data();
    void writeConditions();
    void reading_data();
    void reading();
    void dateTimes_data();
    void dateTimes();
    void parseRefusals_data();
    void parseRefusals();
    void parseReplacesContent();
    void equality_data();
    void equality();
    void totalSumm_data();
    void totalSumm();
    void hasParent();
    void detailsJsonTexts_data();
    void detailsJsonTexts();
    void additionalDataJsonTexts_data();
    void additionalDataJsonTexts();
    void fingerprintBytes();
    void fingerprintOfDetails();
    void paymentStatus();

    void detailValues_data();
    void detailValues();
    void htmlDetails_data();
    void htmlDetails();
    void printableDetails_data();
    void printableDetails();

private:
    // A member, so that it outlives the test function that installs it and is still there when
    // cleanup removes it. Its effect shows in the table head that htmlDetails expects, <Name> and
    // <Value>.
    ContextTranslator m_translator{"QObject"};
};

void TestPaymentRecord::initTestCase()
{
    // Makes number formatting independent of the locale of the machine from the first row on.
    QLocale::setDefault(QLocale::c());
}

// Qt Test calls this after each row, including one whose check failed and returned early, so
// neither a Russian locale nor the translator reaches the next test. Removing a translator that is
// not installed does nothing, which suits the tests that never install it.
void TestPaymentRecord::cleanup()
{
    QLocale::setDefault(QLocale::c());
    QCoreApplication::removeTranslator(&m_translator);
}

void TestPaymentRecord::defaultJson_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << "C";
    // Russian uses a decimal comma, so a number formatted with the default locale would change the
    // expected text.
    QTest::newRow("ru_RU") << "ru_RU";
}

// A default payment writes seven keys, in alphabetical order. psBon and psCom appear because they
// start as 0 at multiplier 100, while sum and comission start with multiplier 0 and are left out.
// pdSum has multiplier 100 too, but without an accepted type it is not written.
void TestPaymentRecord::defaultJson()
{
    QFETCH(QString, locale);
    QLocale::setDefault(QLocale(locale));

    const Payment payment;
    QCOMPARE(payment.packId(), qint64(-1));
    QVERIFY(same(payment.summ(), amount(0, 0)));
    QVERIFY(same(payment.comission(), amount(0, 0)));
    QVERIFY(same(payment.pdSum(), amount(0)));
    QCOMPARE(payment.toJson(),
             QStringLiteral(
                 "{\"curId\":\"0\",\"details\":[],\"isChg\":false,\"provGrId\":\"0\",\"provId\":\"0\","
                 "\"psBon\":{\"rm\":\"100\",\"value\":\"0\"},\"psCom\":{\"rm\":\"100\",\"value\":\"0\"}}"));
    QCOMPARE(payment.toVariantMap().size(), 7);

    // A payment with sums writes them whatever the default locale's decimal point is.
    Payment paid;
    paid.setSumm(amount(123456));
    QCOMPARE(compact(written(paid).value(QStringLiteral("sum"))),
             QStringLiteral("{\"rm\":\"100\",\"value\":\"123456\"}"));
}

// The row carries an index because a column's type must be known to Qt's meta-type system, which
// WriteCase is not. Both slots read the same static table, so the index means the same case in
// each.
void TestPaymentRecord::writeConditions_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < writeCases().size(); ++i)
        QTest::newRow(writeCases().at(i).name) << i;
}

// The first round trip may lose something, and readsBack says whether it does; the second must
// change nothing. A time of 10:00:05.250, for example, is written without its milliseconds and
// comes back unequal, but the 10:00:05 that was read then writes and reads alike.
void TestPaymentRecord::writeConditions()
{
    QFETCH(int, index);
    const WriteCase& c = writeCases().at(index);

    Payment payment;
    c.change(payment);
    const QJsonObject object = written(payment);
    const QString key = QString::fromLatin1(c.key);
    if (c.value) {
        QVERIFY2(object.contains(key), qPrintable(payment.toJson()));
        QCOMPARE(compact(object.value(key)), QString::fromUtf8(c.value));
    } else {
        QVERIFY2(!object.contains(key), qPrintable(payment.toJson()));
    }

    Payment back;
    QVERIFY(Payment::parse(payment.toJson(), back));
    QCOMPARE(back == payment, c.readsBack);
    // What was read back is written and read again alike.
    Payment again;
    QVERIFY(Payment::parse(back.toJson(), again));
    QVERIFY(again == back);
    QCOMPARE(again.toJson(), back.toJson());
}

// Each row reads a small JSON object and looks at one field through the getter of that name.
// Numbers and texts are both accepted for ids, but a value must be a whole number within 64 bits
// or the result is 0: "4a2" is not read as 4 and 42.5 is not cut to 42, whereas 1e3 is whole and
// gives 1000.
void TestPaymentRecord::reading_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("id as number") << "{\"id\":42}"
                                  << "id" << QVariant(qint64(42));
    QTest::newRow("id as text") << "{\"id\":\"42\"}"
                                << "id" << QVariant(qint64(42));
    QTest::newRow("id with a letter") << "{\"id\":\"4a2\"}"
                                      << "id" << QVariant(qint64(0));
    QTest::newRow("id beyond 2^53 as text") << "{\"id\":\"9007199254740993\"}"
                                            << "id" << QVariant(Q_INT64_C(9007199254740993));
    // 9007199254740993 is 2^53 + 1, the first whole number that a double cannot hold. On a detour
    // through a double it would come out as 9007199254740992.
    QTest::newRow("id beyond 2^53 as number") << "{\"id\":9007199254740993}"
                                              << "id" << QVariant(Q_INT64_C(9007199254740993));
    QTest::newRow("id with exponent") << "{\"id\":1e3}"
                                      << "id" << QVariant(qint64(1000));
    QTest::newRow("id with fraction") << "{\"id\":42.5}"
                                      << "id" << QVariant(qint64(0));
    QTest::newRow("id beyond 64 bits") << "{\"id\":\"99999999999999999999\"}"
                                       << "id" << QVariant(qint64(0));
    // 1e19 lies above the largest signed 64-bit number, about 9.22e18, so it ends as 0 just like
    // the text that is too long.
    QTest::newRow("id beyond 64 bits as number") << "{\"id\":1e19}"
                                                 << "id" << QVariant(qint64(0));
    QTest::newRow("id as boolean") << "{\"id\":true}"
                                   << "id" << QVariant(qint64(0));
    QTest::newRow("provId negative") << "{\"provId\":\"-7\"}"
                                     << "providerId" << QVariant(qint64(-7));
    QTest::newRow("packId absent") << "{}"
                                   << "packId" << QVariant(qint64(-1));
    QTest::newRow("text from number") << "{\"provNm\":42}"
                                      << "providerName" << QVariant(QStringLiteral("42"));
    QTest::newRow("text from object") << "{\"provNm\":{}}"
                                      << "providerName" << QVariant(QString());
    // The parts of an amount are read separately: with rm missing the value 5 is kept and the
    // multiplier is 0, which makes it an amount that writing leaves out again. Something other
    // than a map gives 0 for both parts.
    QTest::newRow("sum without rm") << "{\"sum\":{\"value\":\"5\"}}"
                                    << "summ" << QVariant(QStringLiteral("5/0"));
    QTest::newRow("sum as numbers") << "{\"sum\":{\"rm\":100,\"value\":1999}}"
                                    << "summ" << QVariant(QStringLiteral("1999/100"));
    QTest::newRow("sum not a map") << "{\"sum\":\"12\"}"
                                   << "summ" << QVariant(QStringLiteral("0/0"));
    // The type and the amount count only as a pair. An unaccepted type such as 0, 4 or 7 drops the
    // amount, and a type without the pdSum key is dropped itself; either way type 0 and 0 at
    // multiplier 100 remain. This is why the empty object written for an amount without multiplier
    // matters: its key keeps the type alive when read back.
    QTest::newRow("pdSumType 2 with pdSum")
        << "{\"pdSumType\":2,\"pdSum\":{\"rm\":\"100\",\"value\":\"300\"}}"
        << "pdSum" << QVariant(QStringLiteral("2 300/100"));
    QTest::newRow("pdSumType 7") << "{\"pdSumType\":7,\"pdSum\":{\"rm\":\"100\",\"value\":\"300\"}}"
                                 << "pdSum" << QVariant(QStringLiteral("0 0/100"));
    QTest::newRow("pdSumType 4") << "{\"pdSumType\":4,\"pdSum\":{\"rm\":\"100\",\"value\":\"300\"}}"
                                 << "pdSum" << QVariant(QStringLiteral("0 0/100"));
    QTest::newRow("pdSumType 0") << "{\"pdSumType\":0,\"pdSum\":{\"rm\":\"10\",\"value\":\"300\"}}"
                                 << "pdSum" << QVariant(QStringLiteral("0 0/100"));
    QTest::newRow("pdSumType without pdSum") << "{\"pdSumType\":2}"
                                             << "pdSum" << QVariant(QStringLiteral("0 0/100"));
    QTest::newRow("isChange") << "{\"isChange\":true}"
                              << "isChg" << QVariant(true);
    QTest::newRow("isChg") << "{\"isChg\":true}"
                           << "isChg" << QVariant(true);
    // Two keys are read for one flag, and isChange decides when it is present, even with the value
    // false. Writing uses isChg.
    QTest::newRow("isChange before isChg") << "{\"isChange\":false,\"isChg\":true}"
                                           << "isChg" << QVariant(false);
    QTest::newRow("no change flag") << "{}"
                                    << "isChg" << QVariant(false);
    QTest::newRow("state as text") << "{\"state\":\"3\"}"
                                   << "state" << QVariant(3);
    // A number other than 0, here 2, sets the flag; written again it becomes 1.
    QTest::newRow("disTempSv 2") << "{\"disTempSv\":2}"
                                 << "disTempSv" << QVariant(true);
    QTest::newRow("disTempSv 0") << "{\"disTempSv\":0}"
                                 << "disTempSv" << QVariant(false);
    // A container of the wrong kind is not converted: an object leaves the list of details empty,
    // and an array leaves the map of additional data empty.
    QTest::newRow("details object") << "{\"details\":{\"a\":1}}"
                                    << "details" << QVariant(QStringLiteral("[]"));
    QTest::newRow("addDat array") << "{\"addDat\":[1]}"
                                  << "additionalData" << QVariant(QStringLiteral("{}"));
    QTest::newRow("addDat") << "{\"addDat\":{\"b\":[1,\"x\"]}}"
                            << "additionalData" << QVariant(QStringLiteral("{\"b\":[1,\"x\"]}"));
}

void TestPaymentRecord::reading()
{
    QFETCH(QString, json);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);

    Payment fromText;
    QVERIFY(Payment::parse(json, fromText));
    // The leading colons are needed because the fetched column variable of the same name hides the
    // function here; names in an unnamed namespace can be reached through the global scope.
    QCOMPARE(::field(fromText, field), expected);
    // The map constructor reads alike.
    const Payment fromMap(QJsonDocument::fromJson(json.toUtf8()).object().toVariantMap());
    QCOMPARE(::field(fromMap, field), expected);
}

// Each row gives a text, the instant it stands for and the text written afterwards, which is in
// UTC with a Z: 10:00 at +03:00 becomes 07:00:00Z. Milliseconds survive reading and are lost only
// in writing, so that row expects 250 ms in the instant but none in the text.
void TestPaymentRecord::dateTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("instant");
    QTest::addColumn<QString>("writtenBack");

    QTest::newRow("Z") << "2015-06-01T10:00:00Z" << utc(2015, 6, 1, 10, 0) << "2015-06-01T10:00:00Z";
    QTest::newRow("+03:00") << "2015-06-01T10:00:00+03:00" << utc(2015, 6, 1, 7, 0) << "2015-06-01T07:00:00Z";
    QTest::newRow("no suffix is UTC")
        << "2015-06-01T10:00:00" << utc(2015, 6, 1, 10, 0) << "2015-06-01T10:00:00Z";
    QTest::newRow("winter, no suffix")
        << "2015-01-10T23:30:00" << utc(2015, 1, 10, 23, 30) << "2015-01-10T23:30:00Z";
    QTest::newRow("milliseconds dropped")
        << "2015-06-01T10:00:00.250Z" << utc(2015, 6, 1, 10, 0, 0, 250) << "2015-06-01T10:00:00Z";
    QTest::newRow("not a time") << "yesterday" << QDateTime() << QString();
    // At +14:00 this midnight is 10:00 UTC on the day before year 1 begins, so the offset pushes
    // the time out of the accepted range and the result is invalid, like a text that is no time at
    // all.
    QTest::newRow("before year 1 in UTC") << "0001-01-01T00:00:00+14:00" << QDateTime() << QString();
}

void TestPaymentRecord::dateTimes()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, instant);
    QFETCH(QString, writtenBack);

    // With a local time equal to UTC, a text without suffix would give the same instant whether it
    // was taken as local or as UTC, and the rows about it would prove nothing. The run therefore
    // needs a zone whose present offset is not 0.
    QVERIFY(QDateTime::currentDateTime().offsetFromUtc() != 0);
    const Payment payment(QVariantMap{{QStringLiteral("dt"), text}});
    QCOMPARE(payment.dateTime().isValid(), instant.isValid());
    if (instant.isValid()) {
        QCOMPARE(payment.dateTime(), instant);
        // Comparing two QDateTime values compares instants and ignores how they are expressed, so
        // the conversion to local time needs a check of its own.
        QCOMPARE(payment.dateTime().timeSpec(), Qt::LocalTime);
    }
    const QJsonObject object = written(payment);
    // An empty expected text stands for a missing key: an invalid time is left out and not written
    // as an empty string.
    QCOMPARE(object.contains(QStringLiteral("dt")), !writtenBack.isEmpty());
    QCOMPARE(object.value(QStringLiteral("dt")).toString(), writtenBack);
}

// Valid JSON is not enough; the top level must be an object. An array is refused even when it
// holds exactly one payment, and its element is not unwrapped.
void TestPaymentRecord::parseRefusals_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("unterminated object") << "{\"id\":\"5\"";
    QTest::newRow("empty array") << "[]";
    QTest::newRow("array of an object") << "[{\"id\":\"5\"}]";
    QTest::newRow("empty text") << "";
}

void TestPaymentRecord::parseRefusals()
{
    QFETCH(QString, text);

    // The payment starts with content, so the checks at the end can tell a reset from a payment
    // left untouched. The capture is created before parse is called so that it gets the message,
    // and exactly one critical message is expected for each refusal.
    Payment payment;
    payment.setId(9);
    payment.setAccount(QStringLiteral("kept?"));
    MessageCapture capture;
    QVERIFY(!Payment::parse(text, payment));
    const QStringList critical = capture.texts(QtCriticalMsg);
    QCOMPARE(critical.size(), 1);
    QVERIFY2(critical.first().startsWith(QLatin1String("PAYMENT PARSING ERROR")),
             qPrintable(critical.first()));
    // A refused text leaves a default payment behind, not the former content, so a caller must not
    // count on keeping the old values after parse returns false.
    QVERIFY(payment == Payment());
    QCOMPARE(payment.account(), QString());
}

void TestPaymentRecord::parseReplacesContent()
{
    Payment payment;
    payment.setAccount(QStringLiteral("old"));
    payment.setComment(QStringLiteral("old"));
    payment.setSumm(amount(100));
    // Parsing replaces and does not merge: the text names only acc, so the comment becomes empty
    // and the sum goes back to 0 at multiplier 0.
    QVERIFY(Payment::parse(QStringLiteral("{\"acc\":\"new\"}"), payment));
    QCOMPARE(payment.account(), QStringLiteral("new"));
    QCOMPARE(payment.comment(), QString());
    QVERIFY(same(payment.summ(), amount(0, 0)));
}

void TestPaymentRecord::equality_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("equal");

    const auto& changes = equalityChanges();
    for (int i = 0; i < changes.size(); ++i)
        QTest::newRow(changes.at(i).first) << i << (i < 7);
}

void TestPaymentRecord::equality()
{
    QFETCH(int, index);
    QFETCH(bool, equal);

    // The table of changes is written against these values. Whoever alters the sum or the details
    // here has to adapt the entries "sum at another scale" and "details order", or they no longer
    // test what they are named after.
    Payment base;
    base.setSumm(amount(1000));
    base.setDetails({QVariantMap{{QStringLiteral("name"), 1}}, QVariantMap{{QStringLiteral("name"), 2}}});
    Payment changed = base;
    equalityChanges().at(index).second(changed);
    QCOMPARE(changed == base, equal);
    // Both operators are checked on the same pair, so that one cannot be altered without the
    // other.
    QCOMPARE(changed != base, !equal);
}

// The result takes the larger multiplier, and the other value is scaled up to it: 1000 at 100 plus
// 50 at 1 is 1000 + 5000 = 6000 at 100, and 15 at 10 plus 25 at 100 is 150 + 25 = 175 at 100. An
// amount with multiplier 0 counts as not set and leaves the other one unchanged. On failure the
// total is 0 at multiplier 0 and the flag is false.
void TestPaymentRecord::totalSumm_data()
{
    QTest::addColumn<FixNumber>("summ");
    QTest::addColumn<FixNumber>("comission");
    QTest::addColumn<FixNumber>("total");
    QTest::addColumn<bool>("ok");

    const qint64 max = std::numeric_limits<qint64>::max();
    QTest::newRow("same scale") << amount(1000) << amount(50) << amount(1050) << true;
    QTest::newRow("commission in whole units") << amount(1000) << amount(50, 1) << amount(6000) << true;
    QTest::newRow("sum at the smaller scale") << amount(15, 10) << amount(25) << amount(175) << true;
    QTest::newRow("neither set") << amount(0, 0) << amount(0, 0) << amount(0, 0) << true;
    QTest::newRow("commission only") << amount(0, 0) << amount(50) << amount(50) << true;
    // 100 is not a multiple of 30, so neither value can be brought to the other's multiplier with
    // a whole factor, and the sum is refused rather than rounded.
    QTest::newRow("multipliers not multiples") << amount(1) << amount(1, 30) << amount(0, 0) << false;
    QTest::newRow("negative multiplier") << amount(1, -100) << amount(1) << amount(0, 0) << false;
    QTest::newRow("negative multiplier, no commission")
        << amount(7, -100) << amount(3, 0) << amount(0, 0) << false;
    // Here the multipliers match and no scaling would be needed, yet a negative multiplier is
    // refused all the same. The row before shows that this also holds when the commission is not
    // set.
    QTest::newRow("equal negative multipliers")
        << amount(7, -100) << amount(3, -100) << amount(0, 0) << false;
    QTest::newRow("overflow") << amount(max) << amount(1) << amount(0, 0) << false;
    // Here the scaling itself overflows: going from 10 to 100 multiplies a fifth of the largest
    // number by 10, which gives about twice that limit before anything is added.
    QTest::newRow("overflow by rescaling") << amount(max / 5, 10) << amount(1) << amount(0, 0) << false;
}

void TestPaymentRecord::totalSumm()
{
    QFETCH(FixNumber, summ);
    QFETCH(FixNumber, comission);
    QFETCH(FixNumber, total);
    QFETCH(bool, ok);

    Payment payment;
    payment.setSumm(summ);
    payment.setComission(comission);
    // Starts with the opposite of the expected flag, so a totalSumm that never sets it fails the
    // check below.
    bool added = !ok;
    // The failure text calls totalSumm without a flag, so that argument has to stay optional.
    QVERIFY2(same(payment.totalSumm(&added), total), QTest::toString(payment.totalSumm()));
    QCOMPARE(added, ok);
}

void TestPaymentRecord::hasParent()
{
    Payment payment;
    QVERIFY(!payment.hasParent());
    // A negative parent id counts as no parent, the same as the default.
    payment.setParentId(-3);
    QVERIFY(!payment.hasParent());
    payment.setParentId(1);
    QVERIFY(payment.hasParent());
}

void TestPaymentRecord::detailsJsonTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("details");

    QTest::newRow("array") << "[{\"name\":\"a\",\"value\":1},2]"
                           << "[{\"name\":\"a\",\"value\":1},2]";
    QTest::newRow("big integer kept") << "[9007199254740993]"
                                      << "[9007199254740993]";
    QTest::newRow("object") << "{\"name\":\"a\"}"
                            << "[]";
    QTest::newRow("not JSON") << "[1,"
                              << "[]";
}

void TestPaymentRecord::detailsJsonTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, details);

    Payment payment;
    // The old entry shows that a refused text does not keep the former details: an object or
    // broken JSON leaves an empty list.
    payment.setDetails({QStringLiteral("old")});
    payment.setDetailsJson(text);
    QCOMPARE(payment.detailsJson(), details);
}

// Nested maps and big integers must come through unchanged. Maps are written with their keys in
// alphabetical order, so an expected text in this table has to list them that way.
void TestPaymentRecord::additionalDataJsonTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("data");

    QTest::newRow("object") << "{\"detailsForPrint\":{\"a\":\"x\"},\"n\":9007199254740993}"
                            << "{\"detailsForPrint\":{\"a\":\"x\"},\"n\":9007199254740993}";
    QTest::newRow("array") << "[1]"
                           << "{}";
    QTest::newRow("not JSON") << "{"
                              << "{}";
}

void TestPaymentRecord::additionalDataJsonTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, data);

    Payment payment;
    // As with the details, the old content must be gone even when the text is an array or does not
    // parse.
    payment.setAdditionalData({{QStringLiteral("old"), 1}});
    payment.setAdditionalDataJson(text);
    QCOMPARE(payment.additionalDataJson(), data);
}

// Pins the fingerprint byte by byte, since a change in the order, width or encoding of a field
// would give another fingerprint for the same payment. Integers take 8 bytes, highest byte first.
// Name, account and time are byte strings behind a 4-byte length, while the comment is UTF-16
// behind its length in bytes, 2 for one letter. As multipliers are not written, 10 at 100 and 10
// at 1000 yield the same bytes.
void TestPaymentRecord::fingerprintBytes()
{
    Payment payment;
    payment.setId(99);  // not in the fingerprint
    payment.setCn(1);
    payment.setPackId(2);
    payment.setProviderId(3);
    payment.setProviderName(QStringLiteral("A"));
    payment.setCurrencyId(643);
    payment.setAccount(QStringLiteral("9"));
    payment.setSumm(amount(10));
    payment.setComission(amount(20, 1000));  // multipliers are not written
    // The fingerprint holds the local time as text, so the expected 12:00 for 10:00 UTC is right
    // only in a zone two hours ahead of UTC on that day. The text has 19 characters, hence the
    // length 0x13.
    payment.setDateTime(utc(2015, 6, 1, 10, 0).toLocalTime());
    payment.setComment(QStringLiteral("c"));
    payment.setPsBon(amount(7));
    payment.setPsCom(amount(8));
    payment.setUid(9);

    const QByteArray expected = QByteArray::fromHex(
        "0000000000000001"  // cn
        "0000000000000002"  // packId
        "0000000000000003"  // providerId
        "0000000141"  // providerName "A"
        "0000000000000283"  // currencyId 643
        "0000000139"  // account "9"
        "000000000000000a"  // summ's value
        "0000000000000014"  // comission's value
        "00000013323031352d30362d30315431323a30303a3030"  // "2015-06-01T12:00:00", local
        "00000000"  // no details
        "000000020063"  // comment "c" (UTF-16)
        "0000000000000007"  // psBon's value
        "0000000000000008"  // psCom's value
        "0000000000000009");  // uid
    // Comparing hex texts makes a failure readable and lets the differing field be found by its
    // position.
    QCOMPARE(payment.fingerprint().toHex(), expected.toHex());
}

void TestPaymentRecord::fingerprintOfDetails()
{
    Payment payment;
    payment.setDetails({QStringLiteral("x")});
    const QByteArray bytes = payment.fingerprint();
    // After cn, packId, providerId, a null name, currencyId, a null account, the two
    // values and a null time: the count and the item as a Qt 5.3 variant.
    const int offset = 8 * 3 + 4 + 8 + 4 + 8 * 2 + 4;
    // A null string takes only its 4-byte length word, so the details start at 24 + 4 + 8 + 4 + 16
    // + 4 = 60. The 15 bytes compared are the count 1, the type number 10 for QString, a null flag
    // of 0, the length of 2 bytes and the letter x as 0078. A field added before the details moves
    // this offset.
    QCOMPARE(bytes.mid(offset, 4 + 4 + 1 + 4 + 2).toHex(),
             QByteArray("00000001"
                        "0000000a"
                        "00"
                        "00000002"
                        "0078"));
    Payment other = payment;
    other.setComment(QStringLiteral("y"));
    QVERIFY(other.fingerprint() != payment.fingerprint());
}

void TestPaymentRecord::paymentStatus()
{
    PaymentStatus status;
    QCOMPARE(status.id(), qint64(0));
    status.setId(5);
    status.setState(1);
    status.setSubst(2);
    status.setStateDescription(QStringLiteral("s"));
    status.setResult(3);
    status.setResultDescription(QStringLiteral("r"));
    const PaymentStatus copy = status;
    QVERIFY(copy == status);

    // Holds one change for each setter used above, and each sets a value different from the one in
    // status. A further field that takes part in equality needs a value above and a change here.
    const QVector<std::function<void(PaymentStatus&)>> changes = {
        [](PaymentStatus& s) { s.setId(6); },     [](PaymentStatus& s) { s.setState(0); },
        [](PaymentStatus& s) { s.setSubst(0); },  [](PaymentStatus& s) { s.setStateDescription(QString()); },
        [](PaymentStatus& s) { s.setResult(0); }, [](PaymentStatus& s) { s.setResultDescription(QString()); },
    };
    for (const auto& change : changes) {
        // Each change starts from a new copy, so a difference can come only from the one field and
        // not from an earlier change.
        PaymentStatus changed = status;
        change(changed);
        QVERIFY(changed != status);
    }
}

// The details become a map from name to value. An entry with a non-empty items list becomes a
// nested map, and its own value is ignored; with an empty list it is a plain entry and keeps its
// value. Names are unique within one map, so the last of two equal names wins.
void TestPaymentRecord::detailValues_data()
{
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("values");

    QTest::newRow("leaf") << "[{\"name\":\"n\",\"value\":\"v\"}]"
                          << "{\"n\":\"v\"}";
    QTest::newRow("group")
        << "[{\"name\":\"g\",\"value\":\"ignored\",\"items\":[{\"name\":\"c\",\"value\":5}]}]"
        << "{\"g\":{\"c\":5}}";
    QTest::newRow("nested groups")
        << "[{\"name\":\"g\",\"items\":[{\"name\":\"h\",\"items\":[{\"name\":\"c\",\"value\":true}]}]}]"
        << "{\"g\":{\"h\":{\"c\":true}}}";
    QTest::newRow("later name wins") << "[{\"name\":\"n\",\"value\":1},{\"name\":\"n\",\"value\":2}]"
                                     << "{\"n\":2}";
    QTest::newRow("empty items is a leaf") << "[{\"name\":\"n\",\"value\":1,\"items\":[]}]"
                                           << "{\"n\":1}";
    QTest::newRow("no name") << "[{\"value\":1}]"
                             << "{\"\":1}";
    // An entry that is not a map is not skipped: it is treated like one without name and value and
    // ends as null under the empty name.
    QTest::newRow("not a map") << "[7]"
                               << "{\"\":null}";
}

void TestPaymentRecord::detailValues()
{
    QFETCH(QString, details);
    QFETCH(QString, values);

    Payment payment;
    payment.setDetailsJson(details);
    QCOMPARE(
        QString::fromUtf8(QJsonDocument::fromVariant(payment.detailValues()).toJson(QJsonDocument::Compact)),
        values);
}

// Expected rows stand in the order of the output. A group gives a caption row with an empty value
// cell, its own value is not shown, and its children follow directly after it.
void TestPaymentRecord::htmlDetails_data()
{
    QTest::addColumn<QString>("details");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("none") << "[]" << QStringList();
    QTest::newRow("leaves") << "[{\"label\":\"Phone\",\"value\":\"916\"},{\"label\":\"Sum\",\"value\":10}]"
                            << QStringList{QStringLiteral("<tr><td>Phone</td><td>916</td></tr>"),
                                           QStringLiteral("<tr><td>Sum</td><td>10</td></tr>")};
    // The tree is flattened, so nesting shows only as italics: c lies two groups deep and d one,
    // yet both get a single pair of i tags, and the caption of the inner group H gets none. In the
    // row after this one, the caption %1 must stay as it is, although a text filled in by
    // successive arg calls would put the value in its place.
    QTest::newRow("group in a group")
        << "[{\"label\":\"G\",\"value\":\"hidden\",\"items\":[{\"label\":\"H\",\"items\":[{\"label\":\"c\","
           "\"value\":1}]},"
           "{\"label\":\"d\",\"value\":2}]},{\"label\":\"e\",\"value\":3}]"
        << QStringList{QStringLiteral("<tr><td align=\"left\">G</td><td></td></tr>"),
                       QStringLiteral("<tr><td align=\"left\">H</td><td></td></tr>"),
                       QStringLiteral("<tr><td><i>c</i></td><td><i>1</i></td></tr>"),
                       QStringLiteral("<tr><td><i>d</i></td><td><i>2</i></td></tr>"),
                       QStringLiteral("<tr><td>e</td><td>3</td></tr>")};
    // The captions are the provider configuration's markup; the values are escaped.
    QTest::newRow("captions as written, values escaped")
        << "[{\"label\":\"<b>x</b>\",\"value\":\"a&b "
           "\\\"q\\\"\"},{\"label\":\"Sum&nbsp;to pay\",\"items\":[{\"label\":\"%1\",\"value\":\"<i>\"}]}]"
        << QStringList{QStringLiteral("<tr><td><b>x</b></td><td>a&amp;b &quot;q&quot;</td></tr>"),
                       QStringLiteral("<tr><td align=\"left\">Sum&nbsp;to pay</td><td></td></tr>"),
                       QStringLiteral("<tr><td><i>%1</i></td><td><i>&lt;i&gt;</i></td></tr>")};
}

void TestPaymentRecord::htmlDetails()
{
    QFETCH(QString, details);
    QFETCH(QStringList, rows);

    // Installed only here, and removed by cleanup, so the check still leaves no translator behind
    // when it fails.
    QCoreApplication::installTranslator(&m_translator);
    Payment payment;
    payment.setDetailsJson(details);
    // The output has one line for the head, one for each row and one for the end, without a line
    // break after the last, which would add an empty element to the split list. With no details,
    // head and end remain.
    const QStringList expected
        = QStringList{QStringLiteral("<table border=1 cellspacing=0><thead><tr><th><Name>"
                                     "</th><th><Value></th></tr></thead><tbody>")}
        + rows + QStringList{QStringLiteral("</tbody></table>")};
    QCOMPARE(payment.htmlDetails().split(QLatin1Char('\n')), expected);
}

// An entry is printable when the bit of value 2 is set in its flags, so 2, 3 and 6 qualify and 1
// and 4 do not. Parts have the form checkLabel=value and are joined by tabs.
void TestPaymentRecord::printableDetails_data()
{
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("additionalData");
    QTest::addColumn<QString>("text");

    // Entries are sorted by pos, and those with an equal pos come out in reverse order of the
    // list: B has 1 and goes first, then C before A, which both have 2.
    QTest::newRow("positions, equal ones reversed")
        << "[{\"checkLabel\":\"A\",\"value\":1,\"flags\":2,\"pos\":2},{\"checkLabel\":\"B\",\"value\":2,"
           "\"flags\":3,"
           "\"pos\":1},{\"checkLabel\":\"C\",\"value\":3,\"flags\":6,\"pos\":2}]"
        << "{}"
        << "B=2\tC=3\tA=1";
    QTest::newRow("flags without bit 2")
        << "[{\"checkLabel\":\"A\",\"value\":1,\"flags\":1},{\"checkLabel\":\"B\",\"value\":2,\"flags\":4},"
           "{\"checkLabel\":\"C\",\"value\":3}]"
        << "{}"
        << "";
    // Children do not inherit the flag from their group. The group prints its own part followed by
    // the tab, and as no child follows, the text ends in that tab.
    QTest::newRow("printable group, children not") << "[{\"checkLabel\":\"k\",\"value\":\"v\",\"flags\":2,"
                                                      "\"items\":[{\"checkLabel\":\"c\",\"value\":1}]}]"
                                                   << "{}"
                                                   << "k=v\t";
    // A printable child brings its group along although the group has no flags of its own, and the
    // child's part is indented by one space.
    QTest::newRow("group with a printable child") << "[{\"checkLabel\":\"k\",\"value\":\"v\",\"items\":[{"
                                                     "\"checkLabel\":\"c\",\"value\":1,\"flags\":2}]}]"
                                                  << "{}"
                                                  << "k=v\t c=1";
    // One printable entry at the bottom is enough to print the whole chain above it. The indent
    // grows by one space per level, so d has two.
    QTest::newRow("grandchild")
        << "[{\"checkLabel\":\"k\",\"value\":\"v\",\"items\":[{\"checkLabel\":\"c\",\"value\":1,\"items\":"
           "[{\"checkLabel\":\"d\",\"value\":2,\"flags\":2}]}]}]"
        << "{}"
        << "k=v\t c=1\t  d=2";
    QTest::newRow("group without printable children")
        << "[{\"checkLabel\":\"k\",\"value\":\"v\",\"items\":[{\"checkLabel\":\"c\",\"value\":1}]}]"
        << "{}"
        << "";
    QTest::newRow("empty items is a leaf")
        << "[{\"checkLabel\":\"k\",\"value\":\"v\",\"flags\":2,\"items\":[]}]"
        << "{}"
        << "k=v";
    // The additional data supplies further parts under detailsForPrint, in alphabetical order of
    // their keys, so a comes before b although it is written second. The next row shows that they
    // follow the payment's own details.
    QTest::newRow("details for print only") << "[]"
                                            << "{\"detailsForPrint\":{\"b\":2,\"a\":\"x\"}}"
                                            << "a=x\tb=2";
    QTest::newRow("items, then details for print") << "[{\"checkLabel\":\"A\",\"value\":1,\"flags\":2}]"
                                                   << "{\"detailsForPrint\":{\"z\":\"last\"}}"
                                                   << "A=1\tz=last";
    // Only a map is taken from detailsForPrint; a ready-made text is ignored and not printed as it
    // stands.
    QTest::newRow("details for print not a map") << "[]"
                                                 << "{\"detailsForPrint\":\"a=x\"}"
                                                 << "";
}

void TestPaymentRecord::printableDetails()
{
    QFETCH(QString, details);
    QFETCH(QString, additionalData);
    QFETCH(QString, text);

    Payment payment;
    payment.setDetailsJson(details);
    payment.setAdditionalDataJson(additionalData);
    QCOMPARE(payment.printableDetails(), text);
}

// Runs the tests under a QCoreApplication, which the translator needs, and without a display.
QTEST_GUILESS_MAIN(TestPaymentRecord)
#include "tst_paymentrecord.moc"
