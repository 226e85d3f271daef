/*
 * Fills a pay pack table with made-up payments and checks paging, selection, money shortage,
 * button visibility and the texts of its items. Most tests first write an item form as JSON into
 * the fixture's project folder, because the items load their parts from it when they are built.
 * The table is then given its money through setPayPackInfo and its rows through setPayments, in
 * that order, and the items are inspected by part name. Clicks and presses go straight to the
 * inner Qt widgets, so their effects can be checked at once.
 */
#include "groupbox.h"
#include "kioskfixture.h"
#include "nativewidgetcontroller.h"
#include "paypackitemwidget.h"
#include "paypacktablewidget.h"
#include "pushbutton.h"
#include "scrollpanel.h"
#include "summline.h"
#include "testfiles.h"
#include "textlabel.h"
#include "toolbutton.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

PELMARK_USE_NAMESPACE

using TestFiles::writeFile;

namespace {

// Describes one part as a strip 50 wide and 3 high. Row 4, for example, spans y from 12 to 15, so
// parts with different rows do not overlap.
QVariantMap part(const char* className, const char* name, int row)
{
    return QVariantMap{{QStringLiteral("position"),
                        QVariantMap{{QStringLiteral("x"), 0},
                                    {QStringLiteral("y"), row * 3},
                                    {QStringLiteral("x1"), 50},
                                    {QStringLiteral("y1"), row * 3 + 3},
                                    {QStringLiteral("z"), 1}}},
                       {QStringLiteral("wgt"),
                        QVariantMap{{QStringLiteral("className"), QString::fromLatin1(className)},
                                    {QStringLiteral("objectName"), QString::fromLatin1(name)}}}};
}

// The pay pack item screen with every part the item binds.
void writeItemView(const KioskFixture& fixture, bool withSelectBox = true)
{
    // The object names must match those the item looks up, and the class must match too, since
    // itemPart returns null for a part of another class.
    QVariantList parts{
        part("ToolButton", "paypackItemProviderImageButton", 0),
        part("PushButton", "paypackItemEditButton", 1),
        part("PushButton", "paypackItemUseCacheButton", 2),
        part("PushButton", "paypackItemDeleteButton", 3),
        part("SummLine", "paypackItemNumberSummLine", 4),
        part("SummLine", "paypackItemPaySummLine", 5),
        part("SummLine", "paypackItemInputSummLine", 6),
        part("SummLine", "paypackItemCommissionSummLine", 7),
        part("TextLabel", "paypackItemProviderNameLabel", 8),
        part("TextLabel", "paypackItemSummLabel", 9),
        part("TextLabel", "paypackItemSummWithoutComissionLabel", 10),
        part("TextLabel", "paypackItemComissionLabel", 11),
        part("TextLabel", "paypackItemAccountLabel", 12),
        part("GroupBox", "payPackItemBox", 13),
    };
    // Leaving out the select box gives an item with one frame, a case that selectFrames checks
    // separately.
    if (withSelectBox)
        parts.append(part("GroupBox", "payPackItemSelectBox", 14));
    // A second call in the same fixture writes to the same path, so items built afterwards load
    // the new form.
    writeFile(fixture.project.projectDir() + QStringLiteral("/payPackItemView.pmf"),
              QJsonDocument::fromVariant(QVariantMap{{QStringLiteral("widgets"), parts}}).toJson());
}

Payment payment(const QString& account, const QString& summ = QStringLiteral("0"),
                const QString& commission = QStringLiteral("0"))
{
    // Amounts come in as text and are kept in hundredths, so a value such as 0.10 is exact.
    Payment result;
    result.setAccount(account);
    result.setSumm(FixNumber(100, summ));
    result.setComission(FixNumber(100, commission));
    return result;
}

QList<Payment> payments(int count)
{
    // The loop number is the last digit of the account, so payments(3) ends in 0, 1 and 2. Sums
    // and commissions stay zero, and a count of 0 gives an empty list.
    QList<Payment> list;
    for (int i = 0; i < count; ++i)
        list.append(payment(QStringLiteral("916000000%1").arg(i)));
    return list;
}

Provider provider(const QString& name, const QString& fixedSumm = QStringLiteral("0"))
{
    // A fixed sum of zero stands for a provider with a free sum. Any other value makes the item
    // hide its edit button.
    Provider result;
    result.setName(name);
    result.setFixedSumm(FixNumber(100, fixedSumm));
    return result;
}

template <typename W>
W* itemPart(PayPackItemWidget* item, const char* name)
{
    // Gives null when the part is missing or has another class. Many callers use the result
    // unchecked, so they need the full item form written first.
    return qobject_cast<W*>(item->controller()->getWidgetByName(QString::fromLatin1(name)));
}

void pressLabel(QLabel* label)
{
    // A QLabel has no click method, so a press is built by hand and sent directly. No release
    // follows, which means that the table has to react to the press alone.
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(label, &event);
}

QStringList shownAccounts(const PayPackTableWidget& table)
{
    QStringList accounts;
    for (PayPackItemWidget* item : table.items())
        accounts.append(item->payment().account());
    return accounts;
}

bool isNoMoney(PayPackItemWidget* item)
{
    // Reads the line's text, which a shortage replaces with these words. A missing line also gives
    // false, so a negative answer says something only when the item form was written.
    SummLine* line = itemPart<SummLine>(item, "paypackItemInputSummLine");
    return line && line->localizedText() == QStringLiteral("No money");
}

}  // namespace

// Each test makes its own fixture, so a viewer flag set in one does not reach the next.
class TestPayPack : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void pagingInViewer();
    void labelsWhenAllFit_data();
    void labelsWhenAllFit();
    void zeroRows();
    void noMoneyCountsEveryEarlierPayment();
    void exactSumsAreNotShort();
    void cacheAndEditButtons();
    void signalsCarryPayPackIndex();
    void selection();
    void itemTexts();
    void longNameWithoutImage();
    void withoutItemView();
    void selectFrames();
};

void TestPayPack::form()
{
    KioskFixture fixture;
    PayPackTableWidget table(&fixture.session, QStringLiteral("payPackTable"));
    QCOMPARE(table.rowOnPage(), 3);
    QCOMPARE(table.selectedIndex(), -1);
    // The inner widgets take the table's name plus a suffix, which keeps them apart when a form
    // holds several tables.
    QCOMPARE(table.tableWidget()->objectName(), QStringLiteral("payPackTableList"));
    QCOMPARE(table.panel().up->objectName(), QStringLiteral("payPackTableLbUp"));
    QCOMPARE(table.panel().down->objectName(), QStringLiteral("payPackTableLbDown"));
    QCOMPARE(table.panel().box->objectName(), QStringLiteral("payPackTableBox"));
    QCOMPARE(table.panel().up->text(), QStringLiteral("Up"));
    // The flag is set before the second table is built. Its labels are checked straight after
    // construction, so the constructor itself has to leave them empty.
    fixture.session.setIsFormViewerRun(true);
    PayPackTableWidget running(&fixture.session, QStringLiteral("payPackTable"));
    QVERIFY(running.panel().up->text().isEmpty());
    QVERIFY(running.panel().down->text().isEmpty());
}

void TestPayPack::pagingInViewer()
{
    KioskFixture fixture;
    writeItemView(fixture);
    fixture.session.setIsFormViewerRun(true);
    PayPackTableWidget table(&fixture.session, QStringLiteral("payPackTable"));
    // Five payments on three rows leave two steps of scrolling, so the top index runs from 0 to 2.
    table.setPayments(payments(5), {}, Currency());
    QCOMPARE(table.tableWidget()->rowCount(), 3);
    QCOMPARE(shownAccounts(table).size(), 3);
    QCOMPARE(table.items().first()->index(), 0);
    QVERIFY(table.panel().up->isHidden());
    QVERIFY(!table.panel().down->isHidden());
    QCOMPARE(table.selectedIndex(), 0);

    // A press moves the list by one payment, not by a page: the rows now show payments 1, 2 and 3.
    pressLabel(table.panel().down);
    QCOMPARE(table.topIndex(), 1);
    QCOMPARE(table.items().first()->index(), 1);
    QVERIFY(!table.panel().up->isHidden());
    QVERIFY(!table.panel().down->isHidden());
    // The selection belongs to a payment in the pack, not to a row, so it stays 0 though that
    // payment has scrolled out of view.
    QCOMPARE(table.selectedIndex(), 0);

    // The second step shows payments 2 to 4. The last one is in view, so the down label has
    // nothing left to do and hides.
    pressLabel(table.panel().down);
    QCOMPARE(table.items().first()->index(), 2);
    QCOMPARE(table.items().last()->index(), 4);
    QVERIFY(table.panel().down->isHidden());

    // Two presses bring the top from 2 back to 0. The third reaches a label that is already hidden
    // and must not push the index below 0.
    pressLabel(table.panel().up);
    pressLabel(table.panel().up);
    pressLabel(table.panel().up);
    QCOMPARE(table.topIndex(), 0);
    QVERIFY(table.panel().up->isHidden());
}

void TestPayPack::labelsWhenAllFit_data()
{
    QTest::addColumn<bool>("viewer");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("shown");
    // In the viewer, three payments on three rows need no scrolling, so both labels hide.
    QTest::newRow("viewer, as many as rows") << true << 3 << false;
    QTest::newRow("viewer, fewer") << true << 1 << false;
    QTest::newRow("editor, empty") << false << 0 << true;
    // In the editor both labels stay visible whatever the count. The viewer would hide the up
    // label here, because the list starts at the top.
    QTest::newRow("editor, many") << false << 9 << true;
}

void TestPayPack::labelsWhenAllFit()
{
    QFETCH(bool, viewer);
    QFETCH(int, count);
    QFETCH(bool, shown);
    KioskFixture fixture;
    writeItemView(fixture);
    fixture.session.setIsFormViewerRun(viewer);
    PayPackTableWidget table(&fixture.session, QStringLiteral("payPackTable"));
    table.setPayments(payments(count), {}, Currency());
    QCOMPARE(!table.panel().up->isHidden(), shown);
    QCOMPARE(!table.panel().down->isHidden(), shown);
    // An empty pack has nothing to select, while a filled one selects payment 0.
    if (count == 0)
        QCOMPARE(table.selectedIndex(), -1);
}

void TestPayPack::zeroRows()
{
    KioskFixture fixture;
    writeItemView(fixture);
    PayPackTableWidget table(&fixture.session, QStringLiteral("payPackTable"));
    // The row height is compared with the table's real height further down, so the widget is given
    // a size and shown first.
    table.resize(670, 549);
    table.show();
    // Zero rows must not end in a division by zero. The row height becomes the full height of the
    // table, and no items are made even though there are two payments.
    table.setRowOnPage(0);
    table.setPayments(payments(2), {}, Currency());
    QCOMPARE(table.tableWidget()->rowCount(), 0);
    QVERIFY(table.items().isEmpty());
    QCOMPARE(table.tableWidget()->verticalHeader()->defaultSectionSize(), table.tableWidget()->height());
    // A form cannot make the table create rows without end.
    table.setRowOnPage(1000000);
    // A larger number is cut to 70 instead of being refused.
    QCOMPARE(table.rowOnPage(), 70);
}

void TestPayPack::noMoneyCountsEveryEarlierPayment()
{
    KioskFixture fixture;
    writeItemView(fixture);
    fixture.session.setIsFormViewerRun(true);
    PayPackTableWidget table(&fixture.session, QStringLiteral("payPackTable"));
    // The money paid in is 100 and nothing is cached.
    table.setPayPackInfo({}, FixNumber(100, QStringLiteral("100")), FixNumber(100, qint64(0)));
    // The first payment costs 55 + 5 = 60 and leaves 40, less than the 45 + 5 = 50 of the second.
    // Without the commissions the two sums make exactly 100, so the shortage appears only if
    // commissions are counted.
    const QList<Payment> pack{payment(QStringLiteral("1"), QStringLiteral("55"), QStringLiteral("5")),
                              payment(QStringLiteral("2"), QStringLiteral("45"), QStringLiteral("5"))};
    table.setPayments(pack, {}, Currency());
    QVERIFY(!isNoMoney(table.items().at(0)));
    QVERIFY(isNoMoney(table.items().at(1)));
    QVERIFY(table.isNoMoney());

    // Scrolled so that the second payment is at the top, the first still spent its share.
    table.setRowOnPage(1);
    table.setPayments(pack, {}, Currency());
    // With one row just the first payment is shown, and its 60 is covered. The table's answer
    // therefore speaks of the items in view and not of the whole pack.
    QVERIFY(!table.isNoMoney());
    pressLabel(table.panel().down);
    QCOMPARE(table.items().first()->index(), 1);
    // The hidden first payment still takes its 60, so 40 is left for a payment of 50. Counting
    // just the visible rows would leave the full 100 and miss the shortage.
    QVERIFY(isNoMoney(table.items().first()));
    QVERIFY(table.isNoMoney());
}

void TestPayPack::exactSumsAreNotShort()
{
    KioskFixture fixture;
    writeItemView(fixture);
    PayPackTableWidget table(&fixture.session, QStringLiteral("payPackTable"));
    // 0.10 + 0.20 is exactly 0.30: money that covers it is not short by a rounding error.
    table.setPayPackInfo({}, FixNumber(100, QStringLiteral("0.30")), FixNumber(100, qint64(0)));
    // In binary floating point 0.10 + 0.20 comes out slightly above 0.30, which would mark the
    // second payment as short.
    table.setPayments({payment(QStringLiteral("1"), QStringLiteral("0.10")),
                       payment(QStringLiteral("2"), QStringLiteral("0.20"))},
                      {}, Currency());
    QVERIFY(!table.isNoMoney());
    QVERIFY(!isNoMoney(table.items().at(1)));
    // One minor unit less is short.
    table.setPayPackInfo({}, FixNumber(100, QStringLiteral("0.29")), FixNumber(100, qint64(0)));
    // The same payments are set again so that the items are worked out with the new money. After
    // the first one 0.19 is left, and the second needs 0.20.
    table.setPayments(table.payments(), {}, Currency());
    QVERIFY(table.isNoMoney());
}

void TestPayPack::cacheAndEditButtons()
{
    KioskFixture fixture;
    writeItemView(fixture);
    PayPackTableWidget table(&fixture.session, QStringLiteral("payPackTable"));
    // Providers are matched to payments by position: the first has a free sum and the second a
    // fixed one. No cached money has been set yet, so the use cache button must be hidden.
    table.setPayments(
        payments(2),
        {provider(QStringLiteral("Free sum")), provider(QStringLiteral("Fixed"), QStringLiteral("300"))},
        Currency());
    PayPackItemWidget* free = table.items().at(0);
    PayPackItemWidget* fixed = table.items().at(1);
    QVERIFY(itemPart<PushButton>(free, "paypackItemUseCacheButton")->isHidden());
    QVERIFY(!itemPart<PushButton>(free, "paypackItemEditButton")->isHidden());
    QVERIFY(itemPart<PushButton>(fixed, "paypackItemEditButton")->isHidden());

    // The smallest amount, 0.01, is enough to bring out the use cache button.
    table.setPayPackInfo({}, FixNumber(), FixNumber(100, QStringLiteral("0.01")));
    // The provider list is empty while there are two payments, so the table must not read past its
    // end.
    table.setPayments(payments(2), {}, Currency());
    for (PayPackItemWidget* item : table.items()) {
        QVERIFY(!itemPart<PushButton>(item, "paypackItemUseCacheButton")->isHidden());
        // A payment without its provider shows the edit button.
        QVERIFY(!itemPart<PushButton>(item, "paypackItemEditButton")->isHidden());
    }
}

void TestPayPack::signalsCarryPayPackIndex()
{
    KioskFixture fixture;
    writeItemView(fixture);
    PayPackTableWidget table(&fixture.session, QStringLiteral("payPackTable"));
    // Six payments and two presses put payment 2 in the top row, so row numbers and pack indexes
    // no longer agree.
    table.setPayments(payments(6), {}, Currency());
    pressLabel(table.panel().down);
    pressLabel(table.panel().down);
    QCOMPARE(table.topIndex(), 2);
    QSignalSpy removed(&table, &PayPackTableWidget::removePay);
    QSignalSpy edited(&table, &PayPackTableWidget::editPaySumm);
    QSignalSpy cached(&table, &PayPackTableWidget::useCache);
    // Row 1 now holds payment 2 + 1 = 3. A signal that carried the row would give 1.
    PayPackItemWidget* row1 = table.items().at(1);
    // The item's own signal is watched along with the table's, because both have to carry the
    // index in the pack.
    QSignalSpy itemRemoved(row1, &PayPackItemWidget::removePay);
    itemPart<PushButton>(row1, "paypackItemDeleteButton")->pushButton()->click();
    itemPart<PushButton>(row1, "paypackItemEditButton")->pushButton()->click();
    itemPart<PushButton>(row1, "paypackItemUseCacheButton")->pushButton()->click();
    // If a signal was not sent, value(0) gives an empty entry and toInt gives 0. The check then
    // fails with a plain mismatch instead of reading outside the list.
    QCOMPARE(itemRemoved.value(0).value(0).toInt(), 3);
    QCOMPARE(removed.value(0).value(0).toInt(), 3);
    QCOMPARE(edited.value(0).value(0).toInt(), 3);
    QCOMPARE(cached.value(0).value(0).toInt(), 3);
}

void TestPayPack::selection()
{
    KioskFixture fixture;
    writeItemView(fixture);
    PayPackTableWidget table(&fixture.session, QStringLiteral("payPackTable"));
    table.setPayments(payments(3), {}, Currency());
    // At the first payment the call still returns true, but the selection does not move. The end
    // of the list behaves the same way below.
    QVERIFY(table.selectPrevious());
    QCOMPARE(table.selectedIndex(), 0);
    QVERIFY(table.selectNext());
    QVERIFY(table.selectNext());
    QCOMPARE(table.selectedIndex(), 2);
    QVERIFY(table.selectNext());
    QCOMPARE(table.selectedIndex(), 2);
    // A press on a label of an item selects it.
    PayPackItemWidget* first = table.items().at(0);
    // The press goes to a label inside the item and not to the item itself, so the item has to
    // pick up presses made on its parts.
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(itemPart<TextLabel>(first, "paypackItemAccountLabel"), &event);
    QCOMPARE(table.selectedIndex(), 0);
    // Selecting one item has to clear the one selected before, so both frames are checked.
    QVERIFY(!itemPart<GroupBox>(first, "payPackItemSelectBox")->isHidden());
    QVERIFY(itemPart<GroupBox>(table.items().at(2), "payPackItemSelectBox")->isHidden());
    // A click from anything but a shown item is ignored.
    PayPackItemWidget stranger(&fixture.session);
    // The signal is connected by hand and brings no index, so the slot has to find out for itself
    // whether the click came from one of its items.
    connect(&stranger, &PayPackItemWidget::clicked, &table, &PayPackTableWidget::itemClicked);
    emit stranger.clicked();
    QCOMPARE(table.selectedIndex(), 0);
}

void TestPayPack::itemTexts()
{
    KioskFixture fixture;
    writeItemView(fixture);
    Currency currency;
    // A symbol outside ASCII shows that the currency text reaches the labels unharmed.
    currency.setSymbol(QStringLiteral("руб"));
    PayPackTableWidget table(&fixture.session, QStringLiteral("payPackTable"));
    table.setPayments(
        {payment(QStringLiteral("9161234567"), QStringLiteral("100.50"), QStringLiteral("2.25"))},
        {provider(QStringLiteral("Mobile"))}, currency);
    PayPackItemWidget* item = table.items().first();
    // The decimal point comes from the current locale, so the test does not depend on the
    // machine's settings. The amounts are below 1000, so no group separator can appear.
    auto amount = [](const QString& whole, const QString& cents) {
        return whole + QLocale().decimalPoint() + cents + QStringLiteral(" руб");
    };
    QCOMPARE(itemPart<TextLabel>(item, "paypackItemProviderNameLabel")->localizedText(),
             QStringLiteral("Mobile"));
    // This label shows the sum with its commission, 100.50 + 2.25 = 102.75, while the next one
    // shows the sum alone.
    QCOMPARE(itemPart<TextLabel>(item, "paypackItemSummLabel")->localizedText(),
             amount(QStringLiteral("102"), QStringLiteral("75")));
    QCOMPARE(itemPart<TextLabel>(item, "paypackItemSummWithoutComissionLabel")->localizedText(),
             amount(QStringLiteral("100"), QStringLiteral("50")));
    QCOMPARE(itemPart<TextLabel>(item, "paypackItemComissionLabel")->localizedText(),
             amount(QStringLiteral("2"), QStringLiteral("25")));
    QCOMPARE(itemPart<TextLabel>(item, "paypackItemAccountLabel")->localizedText(),
             QStringLiteral("9161234567"));
    QCOMPARE(itemPart<SummLine>(item, "paypackItemNumberSummLine")->valueText(),
             QStringLiteral("9161234567"));
    QCOMPARE(itemPart<SummLine>(item, "paypackItemPaySummLine")->valueText(),
             amount(QStringLiteral("100"), QStringLiteral("50")));
    // The input line holds what the customer has to put in, commission included, and the pay line
    // above holds just the sum.
    QCOMPARE(itemPart<SummLine>(item, "paypackItemInputSummLine")->valueText(),
             amount(QStringLiteral("102"), QStringLiteral("75")));
    QCOMPARE(itemPart<SummLine>(item, "paypackItemCommissionSummLine")->valueText(),
             amount(QStringLiteral("2"), QStringLiteral("25")));
}

void TestPayPack::longNameWithoutImage()
{
    KioskFixture fixture;
    writeItemView(fixture);
    PayPackTableWidget table(&fixture.session, QStringLiteral("payPackTable"));
    // The image does not exist, so the button has to fall back on the provider's name.
    table.setPayPackInfo({QStringLiteral("/no/such/image.png")}, FixNumber(), FixNumber());
    table.setPayments(payments(1), {provider(QStringLiteral("ABCDEFGHIJKLMNOPQRST"))}, Currency());
    auto* image = itemPart<ToolButton>(table.items().first(), "paypackItemProviderImageButton");
    // The name has 20 letters and the caption keeps the first 15, A to O.
    QCOMPARE(image->caption(), QStringLiteral("ABCDEFGHIJKLMNO"));
    QVERIFY(!image->isHidden());
}

void TestPayPack::withoutItemView()
{
    KioskFixture fixture;
    PayPackTableWidget table(&fixture.session, QStringLiteral("payPackTable"));
    // No item form was written, so the items are built without any parts. They must still exist
    // and fill their cells.
    table.setPayments(payments(2), {}, Currency());
    QCOMPARE(table.items().size(), 2);
    QCOMPARE(table.tableWidget()->cellWidget(1, 0), table.items().at(1));
    QVERIFY(table.items().first()->controller()->placements().isEmpty());
    QSignalSpy removed(&table, &PayPackTableWidget::removePay);
    // These setters normally change parts of the item, and here they have to cope with none being
    // there.
    table.items().first()->setNoMoney(true);
    table.items().first()->setEditVisible(false);
    QCOMPARE(removed.count(), 0);
}

void TestPayPack::selectFrames()
{
    KioskFixture fixture;
    writeItemView(fixture, false);
    PayPackItemWidget item(&fixture.session);
    auto* box = itemPart<GroupBox>(&item, "payPackItemBox");
    QVERIFY(box);
    // The frame is hidden by hand so that the next check proves setSelected shows it.
    box->hide();
    item.setSelected(true);
    QVERIFY(!box->isHidden());
    item.setSelected(false);
    // With no select box the normal frame serves both states, so it stays visible after the
    // selection is cleared.
    QVERIFY(!box->isHidden());

    // The form is written again with the select box. The item above has already loaded its parts,
    // so a new one is built to pick up the change.
    writeItemView(fixture, true);
    PayPackItemWidget framed(&fixture.session);
    auto* normal = itemPart<GroupBox>(&framed, "payPackItemBox");
    auto* selected = itemPart<GroupBox>(&framed, "payPackItemSelectBox");
    QVERIFY(selected->isHidden());
    framed.setSelected(true);
    // With both frames present they swap: the normal one hides as the select box appears, so one
    // frame is seen at a time.
    QVERIFY(normal->isHidden());
    QVERIFY(!selected->isHidden());
}

// Runs the tests of this class and returns how many failed, with 0 for success.
int runPayPackTests(int argc, char** argv)
{
    TestPayPack test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_paypack.moc"
