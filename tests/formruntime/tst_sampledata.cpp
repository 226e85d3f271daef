// The sample content of previewed screens: which widgets are filled, with what, and which
// are left alone.

#include "formtester.h"
#include "kioskfixture.h"
#include "listwidget.h"
#include "payment.h"
#include "paypacktablewidget.h"
#include "provideritemwidget.h"
#include "providerstablewidget.h"
#include "scrollablelist.h"
#include "textbrowser.h"
#include "textlabel.h"
#include "toolbutton.h"
#include "widgetscontroller.h"

#include <QJsonDocument>
#include <QTableWidget>
#include <QTextBrowser>
#include <QtTest>

PELMARK_USE_NAMESPACE

namespace {

// Builds one entry of a form's "widgets" list: the cells it covers and its "wgt" keys. The extra
// keys come by value, so the two inserts change only this copy; insert() overwrites, so a
// className or objectName among them loses to the arguments. Each record covers the same cells, 0
// to 20 both ways.
QVariantMap record(const QString& className, const QString& objectName, QVariantMap keys = QVariantMap())
{
    keys.insert(QStringLiteral("className"), className);
    keys.insert(QStringLiteral("objectName"), objectName);
    return QVariantMap{{QStringLiteral("position"),
                        QVariantMap{{QStringLiteral("x"), 0},
                                    {QStringLiteral("y"), 0},
                                    {QStringLiteral("x1"), 20},
                                    {QStringLiteral("y1"), 20}}},
                       {QStringLiteral("wgt"), keys}};
}

// A form loaded from records, with the session it runs in. The fixture must be declared before the
// controller: members are built in that order, and the controller's constructor takes the address
// of fixture.session. Destruction runs the other way, so the session outlives the controller.
struct Screen
{
    explicit Screen(const QList<QVariantMap>& records)
        : controller(&fixture.session, 50, 50, false, 800, 600)
    {
        QVariantList widgets;
        for (const QVariantMap& r : records)
            widgets << r;
        controller.loadFromMap(QVariantMap{{QStringLiteral("widgets"), widgets}});
    }

    // Gives null when the widget under that name is not a W, so a test verifies the pointer before
    // it reads through it.
    template <typename W>
    W* get(const QString& name) const
    {
        return qobject_cast<W*>(controller.getWidgetByName(name));
    }

    // Kept apart from the constructor so that a test can look at the loaded form before anything
    // is filled.
    void fill() { FormTester::fillTestData(&fixture.session, &controller); }

    KioskFixture fixture;
    WidgetsController controller;
};

// One entry per item, in the order of items(), with empty captions kept: a table of 12 blank cells
// gives 12 empty strings, not an empty list.
QStringList captions(const ProvidersTableWidget* table)
{
    QStringList list;
    for (ProviderItemWidget* item : table->items())
        list << item->caption();
    return list;
}

#ifndef TERMINAL_PLUGIN_BUILD
// Compiled only together with providerTables(), its one caller; in the plug-in's build it would be
// an unused function.
QStringList images(const ProvidersTableWidget* table)
{
    QStringList list;
    for (ProviderItemWidget* item : table->items())
        list << item->imagePath();
    return list;
}
#endif

}  // namespace

// Qt Test runs the private slots, taking the rows of a slot from the one with the same name and a
// _data suffix. The build decides which set exists, while the last two slots run in both. moc
// reads the same #ifdef, so it needs the same define as the compiler, or its table would name
// slots that the class does not have.
class TestSampleData : public QObject
{
    Q_OBJECT

private slots:
#ifdef TERMINAL_PLUGIN_BUILD
    // The plug-in's build fills nothing.
    void pluginBuildFillsNothing_data();
    void pluginBuildFillsNothing();
#else
    void payPackRows();
    void imageButtons_data();
    void imageButtons();
    void firstMatchingRuleDecides_data();
    void firstMatchingRuleDecides();
    void textBrowserShowsSamplePage();
    void scrollableList();
    void listWidgetInTextOrder();
    void providerTables_data();
    void providerTables();
#endif
    void otherWidgetsAreLeftAlone();
    void emptyFormAndNoController();
};

#ifdef TERMINAL_PLUGIN_BUILD
// Class and name pairs that the other build's tests expect to be filled. A widget that stays empty
// here is therefore due to the build and not to a name that no rule matches.
void TestSampleData::pluginBuildFillsNothing_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("name");
    QTest::newRow("pay pack") << QStringLiteral("PayPackTableWidget") << QStringLiteral("payPackTable");
    QTest::newRow("image button") << QStringLiteral("ToolButton") << QStringLiteral("paymentImageButton");
    QTest::newRow("browser") << QStringLiteral("TextBrowser") << QStringLiteral("txtAny");
    QTest::newRow("scrollable list") << QStringLiteral("ScrollableList")
                                     << QStringLiteral("lstChangeProvider");
    QTest::newRow("list") << QStringLiteral("ListWidget") << QStringLiteral("lstNames");
    QTest::newRow("provider table") << QStringLiteral("ProvidersTableWidget")
                                    << QStringLiteral("providerWidget1");
}

void TestSampleData::pluginBuildFillsNothing()
{
    QFETCH(QString, className);
    QFETCH(QString, name);
    // The kind goes to each class for simplicity, but it matters for the provider table: 1 under
    // the name providerWidget1 is a combination that the other build fills with providers.
    Screen screen({record(className, name, {{QStringLiteral("kind"), 1}})});
    QWidget* widget = screen.controller.getWidgetByName(name);
    QVERIFY(widget);
    // The map taken before filling catches a change in what the form saves. The casts below then
    // look at the widget's own content, which need not be part of that map; a cast that does not
    // fit the row's class gives null and skips its check.
    const QVariantMap before = screen.controller.saveToMap();
    screen.fill();
    QCOMPARE(screen.controller.saveToMap(), before);
    if (auto* table = qobject_cast<PayPackTableWidget*>(widget))
        QVERIFY(table->payments().isEmpty());
    if (auto* button = qobject_cast<ToolButton*>(widget))
        QVERIFY(button->imagePath().isEmpty());
    if (auto* browser = qobject_cast<TextBrowser*>(widget))
        QVERIFY(browser->browser()->toPlainText().isEmpty());
    if (auto* list = qobject_cast<ScrollableList*>(widget))
        QVERIFY(list->items().isEmpty());
    if (auto* list = qobject_cast<ListWidget*>(widget))
        QVERIFY(list->items().isEmpty());
    // Joining the captions accepts a table without items as well as one whose items are all blank;
    // just a caption with text makes the result differ from the empty string.
    if (auto* table = qobject_cast<ProvidersTableWidget*>(widget))
        QCOMPARE(captions(table).join(QString()), QString());
}
#else

void TestSampleData::payPackRows()
{
    Screen screen({record(QStringLiteral("PayPackTableWidget"), QStringLiteral("payPackTable"))});
    screen.fill();
    auto* table = screen.get<PayPackTableWidget>(QStringLiteral("payPackTable"));
    QVERIFY(table);
    const QList<Payment> payments = table->payments();
    // A failed QCOMPARE returns from the slot, so first() below is not reached with an empty list.
    QCOMPARE(payments.size(), 6);
    // The accounts share ten characters and end in the row's index. With the last character cut
    // from row 0, the stem plus "0" must give that row again and the stem plus "5" the sixth.
    const QString stem = payments.first().account().chopped(1);
    QCOMPARE(stem.size(), 10);
    for (int i = 0; i < payments.size(); ++i) {
        QCOMPARE(payments.at(i).account(), stem + QString::number(i));
        QCOMPARE(payments.at(i).summ().value(), qint64(0));
    }
}

// Button names are matched whole and by case: "someImageButton" shares its ending with
// "paymentImageButton", and "PaymentImageButton" differs from it in one letter, yet both stay
// without an image.
void TestSampleData::imageButtons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("filled");
    QTest::newRow("pay pack item") << QStringLiteral("paypackItemProviderImageButton") << true;
    QTest::newRow("parameters") << QStringLiteral("imageBtnProviderParameters") << true;
    QTest::newRow("payment") << QStringLiteral("paymentImageButton") << true;
    QTest::newRow("input sum") << QStringLiteral("inputSummProviderImage") << true;
    QTest::newRow("other name") << QStringLiteral("someImageButton") << false;
    QTest::newRow("case differs") << QStringLiteral("PaymentImageButton") << false;
}

void TestSampleData::imageButtons()
{
    QFETCH(QString, name);
    QFETCH(bool, filled);
    Screen screen({record(QStringLiteral("ToolButton"), name)});
    screen.fill();
    auto* button = screen.get<ToolButton>(name);
    QVERIFY(button);
    QCOMPARE(button->imagePath(), filled ? FormTester::sampleProviderImage() : QString());
    // The comparison above has the same function on both sides when the button is filled, so it
    // would pass with a path that leads nowhere. Loading the pixmap shows that the path names a
    // readable image.
    QVERIFY(!QPixmap(FormTester::sampleProviderImage()).isNull());
}

// In each row the name belongs to a rule for a different class. The list and the browser would be
// filled under names such as "lstNames" and "txtAny", so their rows show that a matching name
// settles the matter: the filler does not go on to a rule that would suit the class.
void TestSampleData::firstMatchingRuleDecides_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("name");
    // A widget of another class under a name the filler looks for is left untouched.
    QTest::newRow("list named payPackTable")
        << QStringLiteral("ListWidget") << QStringLiteral("payPackTable");
    QTest::newRow("browser named payPackTable")
        << QStringLiteral("TextBrowser") << QStringLiteral("payPackTable");
    QTest::newRow("label named paymentImageButton")
        << QStringLiteral("TextLabel") << QStringLiteral("paymentImageButton");
    QTest::newRow("label named providerWidget1")
        << QStringLiteral("TextLabel") << QStringLiteral("providerWidget1");
}

void TestSampleData::firstMatchingRuleDecides()
{
    QFETCH(QString, className);
    QFETCH(QString, name);
    Screen screen({record(className, name)});
    QWidget* widget = screen.controller.getWidgetByName(name);
    QVERIFY(widget);
    // A label has no items to look at, so the number of its child widgets stands in: something
    // placed into it by the filler would raise the count.
    const int children = widget->findChildren<QWidget*>().size();
    screen.fill();
    if (auto* list = qobject_cast<ListWidget*>(widget))
        QVERIFY(list->items().isEmpty());
    if (auto* browser = qobject_cast<TextBrowser*>(widget))
        QVERIFY(browser->browser()->toPlainText().isEmpty());
    if (auto* label = qobject_cast<TextLabel*>(widget))
        QCOMPARE(label->findChildren<QWidget*>().size(), children);
}

void TestSampleData::textBrowserShowsSamplePage()
{
    Screen screen({record(QStringLiteral("TextBrowser"), QStringLiteral("txtAny"))});
    screen.fill();
    auto* browser = screen.get<TextBrowser>(QStringLiteral("txtAny"));
    QVERIFY(browser);
    // Trimmed first, so that a page of nothing but blank lines does not count as content.
    QVERIFY(!browser->browser()->toPlainText().trimmed().isEmpty());
    // Shown as rich text: the page's markup is not in the text.
    QVERIFY(!browser->browser()->toPlainText().contains(QLatin1Char('<')));
}

// The first entry keeps the current provider and the other nine offer providers 1 to 9, which
// makes ten. The size is compared before first(), at(1) and last() are read, since a mismatch ends
// the slot there.
void TestSampleData::scrollableList()
{
    Screen screen({record(QStringLiteral("ScrollableList"), QStringLiteral("lstChangeProvider"))});
    screen.fill();
    auto* list = screen.get<ScrollableList>(QStringLiteral("lstChangeProvider"));
    QVERIFY(list);
    const QList<QVariantMap> items = list->items();
    QCOMPARE(items.size(), 10);
    QCOMPARE(items.first().value(QStringLiteral("text")).toString(), QStringLiteral("Use current provider"));
    QCOMPARE(items.at(1).value(QStringLiteral("text")).toString(), QStringLiteral("Change provider to 1"));
    QCOMPARE(items.last().value(QStringLiteral("text")).toString(), QStringLiteral("Change provider to 9"));
    for (const QVariantMap& item : items)
        QCOMPARE(item.value(QStringLiteral("image")).toString(), FormTester::sampleProviderImage());
    QCOMPARE(list->tableWidget()->columnCount(), 1);
}

// The ten names come out sorted as text, not by number: "Name 10" stands before "Name 2" because
// '1' sorts before '2' at the first place where they differ. That leaves "Name 9" at the end.
void TestSampleData::listWidgetInTextOrder()
{
    Screen screen({record(QStringLiteral("ListWidget"), QStringLiteral("lstNames"))});
    screen.fill();
    auto* list = screen.get<ListWidget>(QStringLiteral("lstNames"));
    QVERIFY(list);
    QStringList shown;
    for (const QVariantMap& item : list->items()) {
        shown << item.value(QStringLiteral("display")).toString();
        // Each item carries the same string as its shown text and as its data.
        QCOMPARE(item.value(QStringLiteral("data")).toString(), shown.last());
    }
    QCOMPARE(shown.size(), 10);
    QCOMPARE(shown.at(0), QStringLiteral("Name 1"));
    QCOMPARE(shown.at(1), QStringLiteral("Name 10"));
    QCOMPARE(shown.at(2), QStringLiteral("Name 2"));
    QCOMPARE(shown.last(), QStringLiteral("Name 9"));
}

// The kind selects the caption and the image: 2 for groups, 1 for providers, 0 for either. Kind 0
// is tried under the name "anyTable", so no special name is needed. An unlisted kind such as 7
// still gets its cells, but blank ones; a favourites table gets no items at all, even with kind 1.
void TestSampleData::providerTables_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");  // empty: the cells stay empty
    QTest::addColumn<QString>("image");
    QTest::newRow("groups") << QStringLiteral("providerWidget3") << 2 << QStringLiteral("Group")
                            << QStringLiteral("://resources/folder-close-icon.png");
    QTest::newRow("providers") << QStringLiteral("providerWidget1") << 1 << QStringLiteral("Provider")
                               << FormTester::sampleProviderImage();
    QTest::newRow("groups or providers")
        << QStringLiteral("anyTable") << 0 << QStringLiteral("Group or provider")
        << QStringLiteral("://resources/Emails-Folder-icon.png");
    QTest::newRow("other kind") << QStringLiteral("providerWidget4") << 7 << QString() << QString();
    QTest::newRow("favourites") << QStringLiteral("favoritesProviderWidget1") << 1 << QString() << QString();
}

void TestSampleData::providerTables()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(QString, image);
    // Three rows of four columns give the 12 cells that the checks below count on.
    Screen screen({record(
        QStringLiteral("ProvidersTableWidget"), name,
        {{QStringLiteral("kind"), kind}, {QStringLiteral("rowCount"), 3}, {QStringLiteral("colCount"), 4}})});
    auto* table = screen.get<ProvidersTableWidget>(name);
    QVERIFY(table);
    screen.fill();
    const bool favourites = name.startsWith(QLatin1String("favorites"));
    QCOMPARE(table->itemCount(), favourites ? 0 : 12);
    if (favourites)
        return;
    // Each cell must show the same content, so the expected list is the row's caption repeated 12
    // times. For kind 7 that means 12 empty strings.
    QCOMPARE(captions(table), QStringList(QVector<QString>(12, caption).toList()));
    QCOMPARE(images(table), QStringList(QVector<QString>(12, image).toList()));
    // Filling again replaces the items rather than adding to them.
    screen.fill();
    // deleteLater() only posts an event, and no event loop runs here to deliver it. Sending the
    // posted deletions destroys replaced items of that sort now; otherwise findChildren() could
    // still count them next to the new ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Both counts are needed: the table could have dropped the old items from its own list while
    // they stayed alive as its children.
    QCOMPARE(table->itemCount(), 12);
    QCOMPARE(table->findChildren<ProviderItemWidget*>().size(), 12);
}

#endif

// Runs in both builds. Neither class has a rule under these names, so the saved form must be equal
// as a whole, not just in the texts.
void TestSampleData::otherWidgetsAreLeftAlone()
{
    Screen screen({record(QStringLiteral("TextLabel"), QStringLiteral("lblTitle")),
                   record(QStringLiteral("PushButton"), QStringLiteral("btnNext"))});
    const QVariantMap before = screen.controller.saveToMap();
    screen.fill();
    QCOMPARE(screen.controller.saveToMap(), before);
}

void TestSampleData::emptyFormAndNoController()
{
    Screen screen({});
    screen.fill();
    // A loaded form has one placement even when its widget list is empty, and filling neither adds
    // to it nor removes it.
    QCOMPARE(screen.controller.placements().size(), 1);
    // Nothing is compared after this call: the test is that null for both arguments returns
    // without a crash.
    FormTester::fillTestData(nullptr, nullptr);
}

// Takes the place of QTEST_MAIN, so that one program can run several test classes. The caller
// needs a QApplication before this, as the slots create widgets; the result is 0 when no test
// failed.
int runSampleDataTests(int argc, char** argv)
{
    TestSampleData test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sampledata.moc"
