// The undo records of the screen editors without a window: the order of the steps, the
// records of one editor among others, and dropping an editor's records.

#include "edithistory.h"

#include <QtTest>

namespace {

// Wraps the name in a map under "step", the key that step() reads back, so a record can be checked
// by a short name such as "a2". An invalid variant reads back as an empty string.
QVariant snapshot(const QString& name)
{
    return QVariantMap{{QStringLiteral("step"), name}};
}

QString step(const QVariant& value)
{
    return value.toMap().value(QStringLiteral("step")).toString();
}

}  // namespace

class TestEditHistory : public QObject
{
    Q_OBJECT
private slots:
    void newestFirstPerEditor();
    void lastRecordCarriesItsIndex();
    void emptyHistoryAndUnknownEditor();
    void dropTakesOnlyThatEditor();
};

void TestEditHistory::newestFirstPerEditor()
{
    QObject a;
    QObject b;
    EditHistory history;
    // The two editors alternate, a1 b1 a2 b2, so the first undo of a has to pass over b2, the
    // newest record of all, to reach a2.
    history.record(&a, snapshot(QStringLiteral("a1")));
    history.record(&b, snapshot(QStringLiteral("b1")));
    history.record(&a, snapshot(QStringLiteral("a2")));
    history.record(&b, snapshot(QStringLiteral("b2")));
    QCOMPARE(history.records().size(), 4);
    QVERIFY(history.records().first().time().isValid());

    // Undo of a walks back through a's steps only; b's stay in their order.
    QCOMPARE(step(history.takeLastOf(&a)), QStringLiteral("a2"));
    QCOMPARE(step(history.takeLastOf(&a)), QStringLiteral("a1"));
    // With a's steps used up the answer is an invalid variant, although two records of b are still
    // in the history.
    QVERIFY(!history.takeLastOf(&a).isValid());
    QCOMPARE(history.records().size(), 2);
    QCOMPARE(step(history.records().at(0).value()), QStringLiteral("b1"));
    QCOMPARE(step(history.records().at(1).value()), QStringLiteral("b2"));
    QCOMPARE(step(history.takeLastOf(&b)), QStringLiteral("b2"));
    QCOMPARE(step(history.takeLastOf(&b)), QStringLiteral("b1"));
    QVERIFY(history.isEmpty());
}

void TestEditHistory::lastRecordCarriesItsIndex()
{
    QObject a;
    QObject b;
    EditHistory history;
    history.record(&a, snapshot(QStringLiteral("a1")));
    history.record(&a, snapshot(QStringLiteral("a2")));
    history.record(&b, snapshot(QStringLiteral("b1")));
    EditRecord* last = history.lastEditRecord(&a);
    QVERIFY(last);
    QCOMPARE(last->index(), 1);
    QCOMPARE(last->editor(), &a);
    QCOMPARE(step(last->value()), QStringLiteral("a2"));
    // The index is the place in the whole history, counted from 0, not among the editor's own
    // records: b1 is b's single step but stands third, after a1 and a2, hence 2.
    QCOMPARE(history.lastEditRecord(&b)->index(), 2);
    // Asking changes nothing.
    QCOMPARE(history.records().size(), 3);
}

void TestEditHistory::emptyHistoryAndUnknownEditor()
{
    QObject a;
    QObject other;
    EditHistory history;
    QVERIFY(history.isEmpty());
    QVERIFY(!history.lastEditRecord(&a));
    QVERIFY(!history.takeLastOf(&a).isValid());
    history.record(&a, snapshot(QStringLiteral("a1")));
    QVERIFY(!history.lastEditRecord(&other));
    QVERIFY(!history.takeLastOf(&other).isValid());
    // A null editor is treated like one without records: no record is found.
    QVERIFY(!history.lastEditRecord(nullptr));
    QCOMPARE(history.records().size(), 1);
    history.clear();
    QVERIFY(history.isEmpty());
}

void TestEditHistory::dropTakesOnlyThatEditor()
{
    QObject a;
    QObject b;
    EditHistory history;
    // The order is a1 b1 a2 a3 b2. a2 and a3 are neighbours, so a removal loop that steps on after
    // each removal would leave a3 behind.
    for (const QString& name : {QStringLiteral("a1"), QStringLiteral("b1"), QStringLiteral("a2"),
                                QStringLiteral("a3"), QStringLiteral("b2")})
        history.record(name.startsWith(QLatin1Char('a')) ? &a : &b, snapshot(name));
    history.dropEditRecordsOf(&a);
    QStringList left;
    for (const EditRecord& record : history.records())
        left << step(record.value());
    QCOMPARE(left, (QStringList{"b1", "b2"}));
    QVERIFY(!history.lastEditRecord(&a));
    // A second drop finds nothing of a and must leave b's two records alone.
    history.dropEditRecordsOf(&a);
    QCOMPARE(history.records().size(), 2);
}

QTEST_GUILESS_MAIN(TestEditHistory)
#include "test_edithistory.moc"
