// The payment service plug-in's parts below its plug-in object: the build date text, the
// service request record and its uid, the screen viewer with its message channel, the
// start screen's controller and the plug-in's built-in forms.

#include "builddatetime.h"
#include "messagecapture.h"
#include "pushbutton.h"
#include "servicerequest.h"
#include "startscreencontroller.h"
#include "testfiles.h"
#include "textlabel.h"
#include "transactionid.h"
#include "widgetnames.h"
#include "widgetscontroller.h"
#include "zelmirafixture.h"
#include "zelmiraforms.h"

#include <QDataStream>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

// A Qt Test suite in which most cases are driven by rows: a slot ending in _data fills a table and
// the slot of the same name runs once for each row. Cases that need a screen build their own
// ZelmiraViewerFixture, so no viewer, provider or currency carries over from one case to the next.
// Messages are checked from two sides, by a HostEnd joined to the viewer through signature strings
// and by the fixture's own record of what the viewer sent. Screen cases load a form, bind it to a
// StartScreenController, click the real buttons and count the signals.
PELMARK_USE_NAMESPACE

namespace Z = ZelmiraConstants;

namespace {

// A host's end of the channel: a signal for the service's messages and a slot for the
// plug-in's, connected by their signatures as a host connects them.
class HostEnd : public QObject
{
    Q_OBJECT
public:
    struct Message
    {
        QString destination;
        QVariant data;
    };
    QList<Message> received;
    QList<QThread*> threads;

signals:
    // Connections name this signal as SIGNAL(serviceMessage(QVariantMap)): Qt normalises
    // signatures, so the const reference here and the plain type there match. A change of the
    // argument type breaks those strings at run time, not at compile time.
    void serviceMessage(const QVariantMap& message);
    // Stands for a host that passes the plug-in's messages on through a signal of its own; the
    // viewer's outgoing message is connected straight to it, with no slot between.
    void relayed(const QString& destination, const QVariant& data);

public slots:
    // Keeps the messages in order of arrival, so a test can check their number as well as their
    // content.
    void onPluginMessage(const QString& destination, const QVariant& data)
    {
        received.append({destination, data});
    }
};

// Each name becomes one row of builtInForms(), so a form added to the plug-in is checked only once
// it is listed here.
const QStringList kFormFiles{Z::kStartForm, Z::kInputParameterForm, Z::kInputListParameterForm,
                             Z::kInputDateParameterForm};

// ZELMIRA_FORMS_DIR has to be defined by the build as a string literal, since it is joined to the
// slash at compile time. The path leads to the form on disk, which builtInForms() compares with
// the built-in copy.
QString sourceForm(const QString& fileName)
{
    return QStringLiteral(ZELMIRA_FORMS_DIR "/") + fileName;
}

// The built-in start form without the widget of the name.
QByteArray startFormWithout(const QString& objectName)
{
    // Starting from the built-in form rather than from a hand-written one keeps all its other
    // widgets and settings as the plug-in has them.
    QJsonObject form = QJsonDocument::fromJson(ZelmiraForms::resourceText(Z::kStartForm).toUtf8()).object();
    QJsonArray kept;
    // An entry without a "wgt" object or an "objectName" reads as an empty name and is kept,
    // because the JSON getters give empty values instead of failing.
    for (const QJsonValue& entry : form.value(QStringLiteral("widgets")).toArray()) {
        if (entry.toObject()
                .value(QStringLiteral("wgt"))
                .toObject()
                .value(QStringLiteral("objectName"))
                .toString()
            != objectName)
            kept.append(entry);
    }
    // QJsonObject::value() returns a copy, so the filtered array takes effect only when it is put
    // back under its key.
    form.insert(QStringLiteral("widgets"), kept);
    return QJsonDocument(form).toJson();
}

// Turns the start form's widget of the name into a text label of the same name.
QByteArray startFormWithLabel(const QString& objectName)
{
    QJsonObject form = QJsonDocument::fromJson(ZelmiraForms::resourceText(Z::kStartForm).toUtf8()).object();
    QJsonArray widgets = form.value(QStringLiteral("widgets")).toArray();
    for (int i = 0; i < widgets.size(); ++i) {
        QJsonObject entry = widgets.at(i).toObject();
        QJsonObject wgt = entry.value(QStringLiteral("wgt")).toObject();
        if (wgt.value(QStringLiteral("objectName")).toString() != objectName)
            continue;
        // Only the class changes. The name stays, so a search by name still finds a widget, but
        // one of another type.
        wgt.insert(QStringLiteral("className"), QStringLiteral("TextLabel"));
        entry.insert(QStringLiteral("wgt"), wgt);
        // wgt and entry are copies, so the change has to be written back level by level: wgt into
        // entry, entry into the array, and after the loop the array into the form.
        widgets.replace(i, entry);
    }
    form.insert(QStringLiteral("widgets"), widgets);
    return QJsonDocument(form).toJson();
}

// Shows an edited start form in the fixture's viewer; its widgets, or null.
WidgetsController* loadStartForm(ZelmiraViewerFixture& fixture, const QByteArray& formText)
{
    // The edited text goes to a file because the viewer loads forms by path. The same view name
    // then serves to load the form and to look up its widgets.
    const QString path = fixture.projectDir() + QStringLiteral("/start_form.pmf");
    TestFiles::writeFile(path, formText);
    fixture.viewer->loadFromFile(path, Z::kStartScreenView);
    return fixture.viewer->widgetsController(Z::kStartScreenView);
}

// Builds a request in one expression for the data rows. The uid is set as given, not generated, so
// the expected values can be written out.
ServiceRequest request(int type, const QString& function, qint64 uid, const QVariantMap& params,
                       int currencyId)
{
    ServiceRequest made;
    made.setType(type);
    made.setFunction(function);
    made.setUid(uid);
    made.setParams(params);
    made.setCurrencyId(currencyId);
    return made;
}

}  // namespace

// addColumn<ServiceRequest>() and QFETCH store row values by their metatype, so the type has to be
// declared as one. The macro specialises a Qt template and therefore stands outside the unnamed
// namespace, before the first use.
Q_DECLARE_METATYPE(ServiceRequest)

class TestZelmiraChannel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order of their declaration and takes a slot ending in
    // _data as the table for its namesake. A misspelt pair would leave the test without its rows,
    // and QFETCH would then fail.
    void buildDateTime_data();
    void buildDateTime();

    void newRequest();
    void requestValidity_data();
    void requestValidity();
    void requestEquality_data();
    void requestEquality();
    void requestMap_data();
    void requestMap();
    void uidSource();
    void generatedUid_data();
    void generatedUid();

    void viewerState();
    void closeRequest();
    void serviceRequestEnvelope_data();
    void serviceRequestEnvelope();
    void parameterFormRequest_data();
    void parameterFormRequest();
    void connections_data();
    void connections();
    void incomingReachesEveryListener();
    void incomingFromAnotherThread();

    void startScreenButtons_data();
    void startScreenButtons();
    void startScreenWithoutAButton();
    void startScreenLabelNamedLikeAButton();
    void startScreenWithoutForm();

    void formPlaces();
    void builtInForms_data();
    void builtInForms();
};

// Dates have the form of the compiler's __DATE__, an English month, the day and the year, and
// times that of __TIME__. Input that names no real moment has to give an empty text, not a shifted
// or partial date.
void TestZelmiraChannel::buildDateTime_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("text");
    QTest::newRow("two-digit day") << "Apr 15 2016"
                                   << "16:46:19"
                                   << "2016-04-15T16:46:19";
    // The compiler pads a day below 10 with a blank.
    QTest::newRow("padded day") << "Apr  5 2016"
                                << "09:05:00"
                                << "2016-04-05T09:05:00";
    QTest::newRow("year end") << "Dec 31 1999"
                              << "23:59:59"
                              << "1999-12-31T23:59:59";
    // No time zone enters: an hour that some zones skip stays as written.
    QTest::newRow("skipped hour") << "Mar 27 2016"
                                  << "02:30:00"
                                  << "2016-03-27T02:30:00";
    QTest::newRow("no such month") << "Foo 15 2016"
                                   << "16:46:19" << QString();
    // The form of this date is right and only the calendar rejects it, so checking the month name
    // and the number of digits would not be enough.
    QTest::newRow("no such day") << "Feb 30 2016"
                                 << "16:46:19" << QString();
    QTest::newRow("no such time") << "Apr 15 2016"
                                  << "25:00:00" << QString();
    QTest::newRow("empty") << QString() << QString() << QString();
}

void TestZelmiraChannel::buildDateTime()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, text);
    // Month names are English whatever the kiosk's language.
    const QLocale saved;
    // German makes the difference visible: its short name for December begins with "Dez", so "Dec
    // 31 1999" would not be read if the default locale were used.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString made = buildDateTimeText(date, time);
    // Restored before the comparison, because a failing QCOMPARE leaves the function at once and
    // would hand the German locale to the tests that follow.
    QLocale::setDefault(saved);
    QCOMPARE(made, text);
}

void TestZelmiraChannel::newRequest()
{
    const ServiceRequest made;
    QCOMPARE(made.type(), 0);
    QCOMPARE(made.function(), QString());
    QCOMPARE(made.uid(), qint64(0));
    QVERIFY(made.params().isEmpty());
    QCOMPARE(made.currencyId(), 0);
    // A new request has type 0, no function and uid 0, and each of these alone is enough to make
    // it invalid.
    QVERIFY(!made.isValid());
    QCOMPARE(made, ServiceRequest());
}

void TestZelmiraChannel::requestValidity_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("function");
    QTest::addColumn<qint64>("uid");
    QTest::addColumn<bool>("valid");
    QTest::newRow("complete") << 1 << "listtid" << qint64(77) << true;
    // Only zero means "not set" for the type and the uid; the sign plays no part in validity.
    QTest::newRow("negative type and uid") << -1 << "listtid" << qint64(-77) << true;
    QTest::newRow("no type") << 0 << "listtid" << qint64(77) << false;
    QTest::newRow("no function") << 1 << QString() << qint64(77) << false;
    QTest::newRow("no uid") << 1 << "listtid" << qint64(0) << false;
}

void TestZelmiraChannel::requestValidity()
{
    QFETCH(int, type);
    QFETCH(QString, function);
    QFETCH(qint64, uid);
    QFETCH(bool, valid);
    // Every row passes no parameters and currency 0, so the valid rows also show that neither is
    // needed for a valid request.
    QCOMPARE(request(type, function, uid, {}, 0).isValid(), valid);
}

void TestZelmiraChannel::requestEquality_data()
{
    QTest::addColumn<ServiceRequest>("other");
    QTest::addColumn<bool>("equal");
    // Each row after the first differs from the request built in requestEquality() in exactly one
    // field, so a field left out of the comparison fails under its own row name. "Check" against
    // "check" shows that case counts in the function.
    const QVariantMap params{{QStringLiteral("phone"), QStringLiteral("9001234567")}};
    QTest::newRow("same") << request(2, "check", 5, params, 643) << true;
    QTest::newRow("type") << request(3, "check", 5, params, 643) << false;
    QTest::newRow("function") << request(2, "Check", 5, params, 643) << false;
    QTest::newRow("uid") << request(2, "check", 6, params, 643) << false;
    QTest::newRow("params") << request(2, "check", 5, {}, 643) << false;
    QTest::newRow("currency") << request(2, "check", 5, params, 840) << false;
}

void TestZelmiraChannel::requestEquality()
{
    QFETCH(ServiceRequest, other);
    QFETCH(bool, equal);
    const ServiceRequest made
        = request(2, "check", 5, {{QStringLiteral("phone"), QStringLiteral("9001234567")}}, 643);
    QCOMPARE(made == other, equal);
    // Both operators are checked, so that they cannot drift apart when a field is added to only
    // one of them.
    QCOMPARE(made != other, !equal);
    ServiceRequest copy = other;
    QVERIFY(copy == other);
    // Only the target of the move is looked at; the moved-from copy is not used again.
    const ServiceRequest moved = std::move(copy);
    QVERIFY(moved == other);
}

void TestZelmiraChannel::requestMap_data()
{
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<qint64>("uid");
    QTest::addColumn<QVariantMap>("map");
    // 4611686018427387905 is 2^62 + 1. A double holds 53 significant bits and would round it to
    // 2^62, so the last digit survives only because the uid travels as decimal text.
    QTest::newRow("no params") << QVariantMap() << qint64(4611686018427387905)
                               << QVariantMap{{"function", "listtid"},
                                              {"uid", "4611686018427387905"},
                                              {"currencyId", 643}};
    QTest::newRow("params kept") << QVariantMap{{"phone", "9001234567"}, {"count", 3}} << qint64(12)
                                 << QVariantMap{{"phone", "9001234567"},
                                                {"count", 3},
                                                {"function", "listtid"},
                                                {"uid", "12"},
                                                {"currencyId", 643}};
    // The request's own fields win over parameters of their names.
    QTest::newRow("own fields win")
        << QVariantMap{{"function", "reg"}, {"uid", 99}, {"currencyId", "840"}, {"Function", "x"}}
        << qint64(-12)
        << QVariantMap{{"function", "listtid"}, {"uid", "-12"}, {"currencyId", 643}, {"Function", "x"}};
}

void TestZelmiraChannel::requestMap()
{
    QFETCH(QVariantMap, params);
    QFETCH(qint64, uid);
    QFETCH(QVariantMap, map);
    // Type 7 appears in none of the expected maps: the map carries function, uid, currency and
    // parameters, and leaves the type out.
    const QVariantMap made = request(7, "listtid", uid, params, 643).toVariantMap();
    QCOMPARE(made, map);
    // Equality of QVariants may convert between types, so a number 12 could pass for the text
    // "12". The types are therefore checked on their own: uid as text, currency as int.
    QCOMPARE(made.value(QStringLiteral("uid")).userType(), int(QMetaType::QString));
    QCOMPARE(made.value(QStringLiteral("currencyId")).userType(), int(QMetaType::Int));
}

void TestZelmiraChannel::uidSource()
{
    // The bytes a uid is made of, as the service's other clients make them: the function as
    // UTF-8 bytes with their length, the type, the map from its last key to its first, and
    // the local date and time, all in the default stream version.
    const QVariantMap params{{QStringLiteral("a"), 1}, {QStringLiteral("b"), QStringLiteral("два")}};
    // The Cyrillic part of the function name takes two bytes a letter in UTF-8, so another
    // encoding, or a length counted in characters, would not read back as the same name.
    const ServiceRequest made = request(3, QStringLiteral("check_параметры"), 0, params, 643);
    const QDateTime now(QDate(2026, 5, 17), QTime(10, 20, 30, 400));
    const QByteArray bytes = made.uidSource(now);

    // This first pass takes the map apart by hand to see its order on the stream: a 32-bit count,
    // here 2, then key and value pairs starting with "b". Reading it as a QVariantMap would hide
    // the order, since the map sorts its keys again.
    QDataStream in(bytes);
    QByteArray function;
    // The widths have to match what was written. A type read with another size would shift the
    // start of the count and of everything after it.
    qint32 type = 0;
    quint32 count = 0;
    QString firstKey;
    QVariant firstValue;
    in >> function >> type >> count >> firstKey >> firstValue;
    QCOMPARE(QString::fromUtf8(function), made.function());
    QCOMPARE(type, 3);
    QCOMPARE(count, 2u);
    QCOMPARE(firstKey, QStringLiteral("b"));
    QCOMPARE(firstValue, QVariant(QStringLiteral("два")));

    // The second pass reads the same bytes from the start with Qt's own operators. Being at the
    // end after four values shows that nothing else went in, neither the uid nor the currency.
    QDataStream whole(bytes);
    QVariantMap readParams;
    QDateTime readNow;
    whole >> function >> type >> readParams >> readNow;
    QCOMPARE(readParams, params);
    QCOMPARE(readNow, now);
    QVERIFY(whole.atEnd());
    QCOMPARE(made.uidSource(now), bytes);
    // The same moment gives the same bytes, and one millisecond more gives others, so two requests
    // of equal content differ in their source as soon as the clock has moved on.
    QVERIFY(made.uidSource(now.addMSecs(1)) != bytes);
}

void TestZelmiraChannel::generatedUid_data()
{
    QTest::addColumn<qint64>("boxId");
    QTest::addColumn<qint64>("sourceBits");  // bits 61 to 40 of the uid
    QTest::newRow("box") << qint64(4242) << qint64(4242);
    // The field is 22 bits wide, so its mask is 0x3FFFFF. 0x12345678 & 0x3FFFFF leaves 0x345678,
    // and the higher bits of the box id are dropped.
    QTest::newRow("wider than the field") << qint64(0x12345678) << qint64(0x345678);
    // Only the low 32 bits of the box id count.
    QTest::newRow("above 32 bits") << (qint64(1) << 40) + 4242 << qint64(4242);
    // -1 has all its bits set, so the field is filled with ones.
    QTest::newRow("no box") << qint64(-1) << qint64(0x3FFFFF);
}

void TestZelmiraChannel::generatedUid()
{
    QFETCH(qint64, boxId);
    QFETCH(qint64, sourceBits);
    ServiceRequest made = request(1, QStringLiteral("listtid"), 0, {{QStringLiteral("phone"), 1}}, 643);
    // The date is taken before and after the call, so a run that passes midnight in between still
    // finds its day in one of the two.
    const QDate before = QDate::currentDate();
    made.generateUid(boxId);
    const QDate after = QDate::currentDate();
    const qint64 uid = made.uid();
    QVERIFY(made.isValid());
    // Positive, so that no answer's "-1" meets a real uid.
    QVERIFY(uid > 0);
    // The top two bits are 01: the sign bit is clear and bit 62 is set, so each uid is at least
    // 2^62 whatever the box and the date.
    QCOMPARE((uid >> 62) & 3, qint64(1));
    QCOMPARE((uid >> 40) & 0x3FFFFF, sourceBits);
    // Below the box field lie seven bits for the years since 2000, four for the month and five for
    // the day. 17 May 2026 is stored as 26, 5 and 17. The low 24 bits are left for the content.
    const QDate day(2000 + int((uid >> 33) & 0x7F), int((uid >> 29) & 0xF), int((uid >> 24) & 0x1F));
    QVERIFY2(day == before || day == after, qPrintable(day.toString(Qt::ISODate)));
    // The same content and box on that day: the same id as the transaction id's own.
    const qint64 ofThatContent
        = TransactionId::generate(int(boxId), made.uidSource(QDateTime::currentDateTime()));
    // The two ids are made at different moments, so their low 24 bits may differ. Shifting these
    // away compares only the prefix, the box and the day.
    QCOMPARE(ofThatContent >> 24, uid >> 24);

    ServiceRequest other = made;
    other.setFunction(QStringLiteral("check"));
    other.generateUid(boxId);
    // Another function changes the content part alone; the box and date above bit 24 stay the
    // same.
    QVERIFY(other.uid() != uid);
    QCOMPARE(other.uid() >> 24, uid >> 24);
}

void TestZelmiraChannel::viewerState()
{
    ZelmiraViewerFixture fixture;
    ZelmiraFormViewer& viewer = *fixture.viewer;
    QVERIFY(viewer.isEmbedded());
    QCOMPARE(viewer.session(), &fixture.session);
    QCOMPARE(viewer.provider(), &fixture.provider);
    QCOMPARE(viewer.boxInfo().boxId(), qint64(4242));
    QCOMPARE(viewer.boxInfo().dealerId(), qint64(1));
    // The same session without a provider, and with a default currency, gives a box id that is not
    // positive. Callers have to expect this value as well as a real box.
    QVERIFY(ZelmiraFormViewer(&fixture.session, nullptr, Currency()).boxInfo().boxId() <= 0);
    // The cast works through Qt's meta-object system, so it succeeds only while the viewer
    // declares the interface to Qt and not merely inherits from it.
    QVERIFY(qobject_cast<IPayWidget*>(&viewer));

    // A copy of the currency, shared by whoever holds it, and replaced by the next one.
    const QSharedPointer<Currency> first = viewer.currency();
    QCOMPARE(first->number(), 643);
    QVERIFY(first.data() != &fixture.currency);
    QCOMPARE(viewer.currency(), first);
    Currency dollars;
    dollars.setNumber(840);
    viewer.setCurrency(dollars);
    QCOMPARE(viewer.currency()->number(), 840);
    // setCurrency() puts a new object in place and does not write into the shared one: whoever
    // still holds the earlier pointer goes on seeing 643.
    QCOMPARE(first->number(), 643);

    // Hiding the viewer is hiding a part of the host's screen, not closing a preview.
    QWidget host;
    viewer.setParent(&host);
    host.show();
    // The host has to be really on screen first; otherwise hide() might change nothing and the
    // empty spy would prove nothing.
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QSignalSpy active(&viewer, &FormViewer::formViewerActive);
    viewer.hide();
    QVERIFY(active.isEmpty());
    // The viewer belongs to the fixture, but a QWidget deletes its children. The host is destroyed
    // before the fixture, so without this line the viewer would be deleted twice.
    viewer.setParent(nullptr);
}

void TestZelmiraChannel::closeRequest()
{
    ZelmiraViewerFixture fixture;
    HostEnd host;
    QVERIFY(fixture.viewer->connectSendMessage(&host, SLOT(onPluginMessage(QString, QVariant))));
    fixture.viewer->needCancel();
    QCOMPARE(host.received.size(), 1);
    QCOMPARE(host.received.at(0).destination, QStringLiteral("needClose"));
    // The close request carries no data: the argument arrives as an invalid QVariant, not as an
    // empty map.
    QVERIFY(!host.received.at(0).data.isValid());
    QCOMPARE(fixture.destinations(), QStringList{QStringLiteral("needClose")});
}

void TestZelmiraChannel::serviceRequestEnvelope_data()
{
    QTest::addColumn<QVariantMap>("data");
    QTest::newRow("empty") << QVariantMap();
    // A parameter named "destination" must not replace the envelope's own. It stays one level
    // lower, inside "messageData".
    QTest::newRow("request") << request(1, "listtid", 12,
                                        {{"phone", "9001234567"}, {"destination", "elsewhere"}}, 643)
                                    .toVariantMap();
}

void TestZelmiraChannel::serviceRequestEnvelope()
{
    QFETCH(QVariantMap, data);
    ZelmiraViewerFixture fixture;
    HostEnd host;
    QVERIFY(fixture.viewer->connectSendMessage(&host, SLOT(onPluginMessage(QString, QVariant))));
    fixture.viewer->sendStompMessage(data);
    QCOMPARE(host.received.size(), 1);
    QCOMPARE(host.received.at(0).destination, QStringLiteral("sendStompMessage"));
    QCOMPARE(host.received.at(0).data.userType(), int(QMetaType::QVariantMap));
    const QVariantMap envelope{{QStringLiteral("destination"), QStringLiteral("/app/zelMiraRequest")},
                               {QStringLiteral("messageData"), data}};
    QCOMPARE(host.received.at(0).data.toMap(), envelope);
    // The fixture gives the request without its envelope, so an empty map still counts as one
    // request sent.
    QCOMPARE(fixture.requests(), QList<QVariantMap>{data});
}

void TestZelmiraChannel::parameterFormRequest_data()
{
    QTest::addColumn<QVariantMap>("data");
    QTest::addColumn<QStringList>("names");  // the provider's parameters
    QTest::addColumn<QStringList>("values");  // their values afterwards
    QTest::addColumn<bool>("provider");

    // Two parameters share the name "account" and one differs only in case. Setting "7" must
    // therefore give "7", "old", "old", "7": every exact match is filled, not just the first.
    const QStringList mixed{"account", "Account", "sum", "account"};
    QTest::newRow("text account") << QVariantMap{{"account", "40817810"}} << QStringList{"account"}
                                  << QStringList{"40817810"} << true;
    // An integer arrives as its decimal text in the parameter and unchanged in the message.
    QTest::newRow("integer account") << QVariantMap{{"account", 1234567}, {"bic", "044525225"}}
                                     << QStringList{"account"} << QStringList{"1234567"} << true;
    QTest::newRow("exact name only") << QVariantMap{{"account", "7"}} << mixed
                                     << QStringList{"7", "old", "old", "7"} << true;
    // Details that hold something but no account leave the stored values alone. Only a completely
    // empty map clears the account.
    QTest::newRow("no account") << QVariantMap{{"sum", "100"}} << mixed
                                << QStringList{"old", "old", "old", "old"} << true;
    // Pay by code, or a template without an account: no earlier customer's account stays.
    QTest::newRow("empty details") << QVariantMap() << mixed << QStringList{"", "old", "old", ""} << true;
    QTest::newRow("empty details, no provider") << QVariantMap() << QStringList() << QStringList() << false;
    QTest::newRow("no such parameter")
        << QVariantMap{{"account", "7"}} << QStringList{"sum"} << QStringList{"old"} << true;
    QTest::newRow("no provider") << QVariantMap{{"account", "7"}} << QStringList() << QStringList() << false;
}

void TestZelmiraChannel::parameterFormRequest()
{
    QFETCH(QVariantMap, data);
    QFETCH(QStringList, names);
    QFETCH(QStringList, values);
    QFETCH(bool, provider);
    ZelmiraViewerFixture fixture;
    QList<ProviderParameter> params;
    for (const QString& name : names) {
        ProviderParameter parameter;
        parameter.setName(name);
        parameter.setValue(QStringLiteral("old"));
        params << parameter;
    }
    fixture.provider.setParams(params);
    if (!provider)
        fixture.viewer->setProvider(nullptr);
    HostEnd host;
    QVERIFY(fixture.viewer->connectSendMessage(&host, SLOT(onPluginMessage(QString, QVariant))));

    fixture.viewer->showProviderParameterForm(data);
    QCOMPARE(host.received.size(), 1);
    QCOMPARE(host.received.at(0).destination, QStringLiteral("showProviderParameterForm"));
    const QVariantMap sent = host.received.at(0).data.toMap();
    // QVariantMap lists its keys in sorted order, so this comparison fixes both the names and
    // their number.
    QCOMPARE(sent.keys(), (QStringList{"data", "providerId"}));
    // The id is expected in the rows without a provider too, so it cannot depend on one being set
    // when the message is sent.
    QCOMPARE(sent.value(QStringLiteral("providerId")), QVariant(qint64(1586)));
    QCOMPARE(sent.value(QStringLiteral("providerId")).toInt(), 1586);
    QCOMPARE(sent.value(QStringLiteral("data")).toMap(), data);
    // An integer account has to stay an integer in the message although the parameter gets it as
    // text. Where the data has no account, both sides are invalid variants and compare equal.
    QCOMPARE(sent.value(QStringLiteral("data")).toMap().value(QStringLiteral("account")).userType(),
             data.value(QStringLiteral("account")).userType());
    QStringList after;
    // Read from the fixture's provider, not from the message: the viewer changes the object it was
    // given by pointer.
    for (const ProviderParameter& parameter : fixture.provider.params())
        after << parameter.value();
    QCOMPARE(after, values);
}

void TestZelmiraChannel::connections_data()
{
    QTest::addColumn<bool>("incoming");  // else outgoing
    QTest::addColumn<bool>("withObject");
    // The SIGNAL and SLOT macros put a code digit before the signature. The stored bytes therefore
    // also tell a signal from a slot, which is why a slot's signature is refused where a signal is
    // expected.
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<bool>("connected");
    QTest::newRow("incoming") << true << true << QByteArray(SIGNAL(serviceMessage(QVariantMap))) << true;
    QTest::newRow("incoming, no sender")
        << true << false << QByteArray(SIGNAL(serviceMessage(QVariantMap))) << false;
    QTest::newRow("incoming, no such signal")
        << true << true << QByteArray(SIGNAL(serviceMessage(QString))) << false;
    QTest::newRow("incoming, slot signature")
        << true << true << QByteArray(SLOT(onPluginMessage(QString, QVariant))) << false;
    QTest::newRow("outgoing to a slot")
        << false << true << QByteArray(SLOT(onPluginMessage(QString, QVariant))) << true;
    QTest::newRow("outgoing to a signal")
        << false << true << QByteArray(SIGNAL(relayed(QString, QVariant))) << true;
    QTest::newRow("outgoing, no receiver")
        << false << false << QByteArray(SLOT(onPluginMessage(QString, QVariant))) << false;
    QTest::newRow("outgoing, no such slot")
        << false << true << QByteArray(SLOT(onPluginMessage(QString))) << false;
}

void TestZelmiraChannel::connections()
{
    QFETCH(bool, incoming);
    QFETCH(bool, withObject);
    QFETCH(QByteArray, signature);
    QFETCH(bool, connected);
    ZelmiraViewerFixture fixture;
    HostEnd host;
    QSignalSpy arrived(fixture.viewer.get(), &ZelmiraFormViewer::incomingMessage);
    QSignalSpy relayed(&host, &HostEnd::relayed);
    // Has to exist before the connection is attempted, since Qt prints its warning during the
    // connect call itself.
    MessageCapture capture;
    QObject* object = withObject ? &host : nullptr;
    const bool made = incoming ? fixture.viewer->connectIncomingMessage(object, signature.constData())
                               : fixture.viewer->connectSendMessage(object, signature.constData());
    QCOMPARE(made, connected);
    // A failed connection is reported by Qt's warning only when there was something to connect.
    QCOMPARE(capture.warnings().isEmpty(), connected || !withObject);

    const QVariantMap message{
        {QStringLiteral("message"), QVariantMap{{QStringLiteral("uid"), QStringLiteral("1")}}}};
    // Both directions are used in every row, so a row that connects one of them also shows that
    // the other stays silent.
    emit host.serviceMessage(message);
    fixture.viewer->needCancel();
    const bool incomingWorks = incoming && connected;
    QCOMPARE(arrived.count(), incomingWorks ? 1 : 0);
    if (incomingWorks)
        QCOMPARE(arrived.at(0).at(0).toMap(), message);
    const bool outgoingWorks = !incoming && connected;
    // The row's target is either the slot or the relaying signal, so the sum covers both: 1 + 0
    // for the slot, 0 + 1 for the signal, 0 for a failed connection.
    const int outgoing = host.received.size() + relayed.count();
    QCOMPARE(outgoing, outgoingWorks ? 1 : 0);
    // The viewer's own signal goes out in every case.
    QCOMPARE(fixture.destinations(), QStringList{QStringLiteral("needClose")});
}

void TestZelmiraChannel::incomingReachesEveryListener()
{
    ZelmiraViewerFixture fixture;
    HostEnd host;
    QVERIFY(fixture.viewer->connectIncomingMessage(&host, SIGNAL(serviceMessage(QVariantMap))));
    QSignalSpy first(fixture.viewer.get(), &ZelmiraFormViewer::incomingMessage);
    const QVariantMap one{
        {QStringLiteral("message"), QVariantMap{{QStringLiteral("uid"), QStringLiteral("5")}}}};
    emit host.serviceMessage(one);
    // A listener that comes later hears only what comes later: nothing is kept back.
    QSignalSpy second(fixture.viewer.get(), &ZelmiraFormViewer::incomingMessage);
    // This message lacks the "message" key and is still delivered, so the viewer hands on the map
    // without judging its content.
    const QVariantMap two{{QStringLiteral("anything"), 1}};
    emit host.serviceMessage(two);
    QCOMPARE(first.count(), 2);
    QCOMPARE(first.at(0).at(0).toMap(), one);
    QCOMPARE(first.at(1).at(0).toMap(), two);
    QCOMPARE(second.count(), 1);
    QCOMPARE(second.at(0).at(0).toMap(), two);
}

void TestZelmiraChannel::incomingFromAnotherThread()
{
    ZelmiraViewerFixture fixture;
    QThread thread;
    HostEnd host;
    // A QObject can be moved only while it has no parent. From here on, calls queued to the host
    // run in the worker thread.
    host.moveToThread(&thread);
    QVERIFY(fixture.viewer->connectIncomingMessage(&host, SIGNAL(serviceMessage(QVariantMap))));
    QList<QThread*> threads;
    connect(fixture.viewer.get(), &ZelmiraFormViewer::incomingMessage, this,
            [&threads] { threads << QThread::currentThread(); });
    thread.start();
    const QVariantMap message{{QStringLiteral("n"), 1}};
    // Queued on the host, so the signal is emitted by the worker's event loop and not by the
    // test's thread.
    QMetaObject::invokeMethod(
        &host, [&host, message] { emit host.serviceMessage(message); }, Qt::QueuedConnection);
    // The macro keeps the test's event loop running while it waits; a plain comparison would block
    // the queued delivery it is waiting for.
    QTRY_COMPARE(threads.size(), 1);
    QCOMPARE(threads.at(0), QThread::currentThread());
    thread.quit();
    // The thread has to have ended before the function returns, because destroying a running
    // QThread aborts the program.
    QVERIFY(thread.wait(5000));
}

void TestZelmiraChannel::startScreenButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("signal");
    QTest::newRow("cancel") << "btnZelmiraPluginStartScreenCancel" << QByteArray(SIGNAL(needCancel()));
    QTest::newRow("registration") << "btnZelmiraPluginStartScreenRegistration"
                                  << QByteArray(SIGNAL(registration()));
    QTest::newRow("templates") << "btnZelmiraPluginStartScreenGetTemplates"
                               << QByteArray(SIGNAL(getTemplates()));
    QTest::newRow("pay by code") << "btnZelmiraPluginStartScreenPayByCode" << QByteArray(SIGNAL(payByCode()));
}

void TestZelmiraChannel::startScreenButtons()
{
    QFETCH(QString, button);
    QFETCH(QByteArray, signal);
    ZelmiraViewerFixture fixture;
    fixture.viewer->loadFromFile(ZelmiraForms::resourcePath(Z::kStartForm), Z::kStartScreenView);
    WidgetsController* form = fixture.viewer->widgetsController(Z::kStartScreenView);
    QVERIFY(form);
    StartScreenController controller;
    controller.setUi(form);
    const QList<QByteArray> signalNames{SIGNAL(needCancel()), SIGNAL(registration()), SIGNAL(getTemplates()),
                                        SIGNAL(payByCode())};
    // A QSignalSpy is a QObject and cannot be copied, so the list holds shared pointers to the
    // spies.
    QList<QSharedPointer<QSignalSpy>> spies;
    for (const QByteArray& name : signalNames)
        spies << QSharedPointer<QSignalSpy>::create(&controller, name.constData());

    auto* pushButton = qobject_cast<PushButton*>(form->getWidgetByName(button));
    QVERIFY(pushButton);
    pushButton->pushButton()->click();
    // All four signals are counted after a single click, so a button bound to a second signal as
    // well would be noticed.
    for (int i = 0; i < signalNames.size(); ++i)
        QCOMPARE(spies.at(i)->count(), signalNames.at(i) == signal ? 1 : 0);
    // Bound again, a button still gives one signal a click; unbound, none.
    controller.setUi(form);
    pushButton->pushButton()->click();
    // One click before and one after the second setUi() make 2. A binding added on top of the old
    // one would give 3.
    QCOMPARE(spies.at(signalNames.indexOf(signal))->count(), 2);
    controller.setUi(nullptr);
    pushButton->pushButton()->click();
    QCOMPARE(spies.at(signalNames.indexOf(signal))->count(), 2);
}

void TestZelmiraChannel::startScreenWithoutAButton()
{
    // A start form edited in the designer without the pay-by-code choice.
    ZelmiraViewerFixture fixture;
    WidgetsController* form
        = loadStartForm(fixture, startFormWithout(QStringLiteral("btnZelmiraPluginStartScreenPayByCode")));
    QVERIFY(form);
    QVERIFY(!form->getWidgetByName(QStringLiteral("btnZelmiraPluginStartScreenPayByCode")));
    StartScreenController controller;
    controller.setUi(form);
    QSignalSpy cancel(&controller, &StartScreenController::needCancel);
    QSignalSpy registration(&controller, &StartScreenController::registration);
    QSignalSpy templates(&controller, &StartScreenController::getTemplates);
    QSignalSpy payByCode(&controller, &StartScreenController::payByCode);
    // The missing button must not stop the binding of the others, whichever comes first, so each
    // remaining button is clicked.
    for (const char* name : {"btnZelmiraPluginStartScreenCancel", "btnZelmiraPluginStartScreenRegistration",
                             "btnZelmiraPluginStartScreenGetTemplates"})
        qobject_cast<PushButton*>(form->getWidgetByName(QLatin1String(name)))->pushButton()->click();
    QCOMPARE(cancel.count(), 1);
    QCOMPARE(registration.count(), 1);
    QCOMPARE(templates.count(), 1);
    QCOMPARE(payByCode.count(), 0);
}

void TestZelmiraChannel::startScreenLabelNamedLikeAButton()
{
    ZelmiraViewerFixture fixture;
    WidgetsController* form
        = loadStartForm(fixture, startFormWithLabel(QStringLiteral("btnZelmiraPluginStartScreenCancel")));
    QVERIFY(form);
    auto* label = qobject_cast<TextLabel*>(
        form->getWidgetByName(QStringLiteral("btnZelmiraPluginStartScreenCancel")));
    QVERIFY(label);
    StartScreenController controller;
    controller.setUi(form);
    QSignalSpy cancel(&controller, &StartScreenController::needCancel);
    QSignalSpy payByCode(&controller, &StartScreenController::payByCode);
    // A label has no click() of its own, so a real mouse event is sent to its inner widget.
    // Sharing a button's name must not be enough to trigger the cancel signal.
    QTest::mouseClick(label->label(), Qt::LeftButton);
    // Clicked after the label to show that the widget of the wrong type did not end the binding
    // early.
    qobject_cast<PushButton*>(form->getWidgetByName(QStringLiteral("btnZelmiraPluginStartScreenPayByCode")))
        ->pushButton()
        ->click();
    QCOMPARE(cancel.count(), 0);
    QCOMPARE(payByCode.count(), 1);
}

void TestZelmiraChannel::startScreenWithoutForm()
{
    // A form that failed to load gives no controller of widgets: nothing is bound, and the
    // buttons of a form that goes away leave nothing behind.
    StartScreenController controller;
    controller.setUi(nullptr);
    ZelmiraViewerFixture fixture;
    fixture.viewer->loadFromFile(ZelmiraForms::resourcePath(Z::kStartForm), Z::kStartScreenView);
    WidgetsController* form = fixture.viewer->widgetsController(Z::kStartScreenView);
    QVERIFY(form);
    controller.setUi(form);
    QSignalSpy cancel(&controller, &StartScreenController::needCancel);
    // Destroys the viewer while the controller is still bound to its form. The setUi(nullptr) that
    // follows must then manage without touching the widgets that are gone.
    fixture.viewer.reset();
    controller.setUi(nullptr);
    QCOMPARE(cancel.count(), 0);
}

void TestZelmiraChannel::formPlaces()
{
    // Without a project directory there is no folder either, and formPath() then falls back to the
    // built-in form.
    QCOMPARE(ZelmiraForms::formsFolder(QString()), QString());
    // The folder ends with a slash, so callers can append a file name directly, as the lines below
    // do.
    QCOMPARE(ZelmiraForms::formsFolder(QStringLiteral("/kiosk/project")),
             QStringLiteral("/kiosk/project/") + WidgetNames::providerPluginFormsDirName()
                 + QStringLiteral("/1/"));
    QCOMPARE(ZelmiraForms::resourcePath(Z::kStartForm),
             QStringLiteral(":/zelmiraplugin/resources/forms/start_form.pmf"));
    QCOMPARE(ZelmiraForms::formPath(QString(), Z::kStartForm), ZelmiraForms::resourcePath(Z::kStartForm));

    // A copy in the project wins; the other forms still come from the plug-in.
    QTemporaryDir dir;
    const QString folder = ZelmiraForms::formsFolder(dir.path());
    QVERIFY(QDir().mkpath(folder));
    // The content is not a usable form, and the path is chosen all the same: formPath() goes by
    // the presence of the file and does not read it.
    TestFiles::writeFile(folder + Z::kStartForm, "{}");
    QCOMPARE(ZelmiraForms::formPath(dir.path(), Z::kStartForm), folder + Z::kStartForm);
    QCOMPARE(ZelmiraForms::formPath(dir.path(), Z::kInputParameterForm),
             ZelmiraForms::resourcePath(Z::kInputParameterForm));
    // A folder of the form's name is no form.
    QVERIFY(QDir().mkpath(folder + Z::kInputListParameterForm));
    QCOMPARE(ZelmiraForms::formPath(dir.path(), Z::kInputListParameterForm),
             ZelmiraForms::resourcePath(Z::kInputListParameterForm));
    QCOMPARE(ZelmiraForms::resourceText(QStringLiteral("no_such_form.pmf")), QString());
}

void TestZelmiraChannel::builtInForms_data()
{
    QTest::addColumn<QString>("fileName");
    for (const QString& fileName : kFormFiles)
        QTest::newRow(qPrintable(fileName)) << fileName;
}

void TestZelmiraChannel::builtInForms()
{
    QFETCH(QString, fileName);
    const QString text = ZelmiraForms::resourceText(fileName);
    // Compares the compiled-in text with the source file, which catches a resource that was not
    // rebuilt after the form was edited.
    QCOMPARE(text.toUtf8(), TestFiles::readFile(sourceForm(fileName)));
    const QJsonObject form = QJsonDocument::fromJson(text.toUtf8()).object();
    const int entries = form.value(QStringLiteral("widgets")).toArray().size();
    // Broken JSON parses to an empty object with no widgets, and the loop over the names below
    // would then pass without checking anything.
    QVERIFY(entries > 0);

    // Every widget of the form loads in the plug-in's build, without a warning.
    ZelmiraViewerFixture fixture;
    // Created after the fixture, so only warnings from loading this form and looking up its
    // widgets count against it.
    MessageCapture capture;
    fixture.viewer->loadFromFile(ZelmiraForms::resourcePath(fileName), QStringLiteral("screen"));
    WidgetsController* loaded = fixture.viewer->widgetsController(QStringLiteral("screen"));
    // The view name is arbitrary here; it only has to be the same for loading and for the lookup.
    QVERIFY(loaded);
    // The form's entries and the background that every form gets.
    QCOMPARE(loaded->placements().size(), entries + 1);
    for (const QJsonValue& entry : form.value(QStringLiteral("widgets")).toArray()) {
        const QString name
            = entry.toObject().value(QStringLiteral("wgt")).toObject().value("objectName").toString();
        // The count alone could hide a widget that was replaced or renamed, so each name is looked
        // up, and a failure prints the name.
        QVERIFY2(loaded->getWidgetByName(name), qPrintable(name));
    }
    QVERIFY2(capture.warnings().isEmpty(), qPrintable(capture.warnings().join(QLatin1Char('\n'))));
}

// Because widgets are used, this main creates a QApplication before it runs the tests. The moc
// file included after it is needed since classes with Q_OBJECT are defined in this source file and
// not in a header.
QTEST_MAIN(TestZelmiraChannel)
#include "tst_zelmirachannel.moc"
