// The provider quick search: its form of the project, typing on its keypad, the search
// through the provider search of the hooks, paging, the slides between input and results,
// the time-out and the choice of a result.

#include "clock.h"
#include "commonhooks.h"
#include "iprovidersearchmodel.h"
#include "keyboarddigital.h"
#include "kioskfixture.h"
#include "lineedit.h"
#include "nativewidgetcontroller.h"
#include "provideritemwidget.h"
#include "providerquicksearchwidget.h"
#include "providerstablewidget.h"
#include "pushbutton.h"
#include "testfiles.h"
#include "textlabel.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

PELMARK_USE_NAMESPACE

using TestFiles::writeFile;

namespace {

// A provider search over a fixed list of providers: the results of a page are the columns
// of row 0, as the selection model gives them.
class FakeSearchModel : public IProviderSearchModel
{
public:
    // The size is the number of providers on one page, and the list is copied, so later changes to
    // the caller's list do not reach this model. The parent owns the object.
    FakeSearchModel(int size, const QList<Provider>& providers, QObject* parent)
        : IProviderSearchModel(parent)
        , pageSize(size)
        , found(providers)
    { }

    // Points into this object, so it must not be used once the search model is gone.
    QAbstractItemModel* model() override { return &items; }
    // Notes the text but does not filter by it: a search gives the fixed list, from the current
    // offset. The noted texts let a test check how many searches ran and for what.
    void selectByFilter(const QString& text, const QString& barcode) override
    {
        Q_UNUSED(barcode)
        searches << text;
        fill();
    }
    // With 30 providers and pages of 12, the offsets 0 and 12 have a next page (12 < 30, 24 < 30),
    // and 24 has none (36 is past the end).
    bool hasNextPage() const override { return offset + pageSize < found.size(); }
    bool hasPrevPage() const override { return offset > 0; }
    void nextFilterPage() override
    {
        // There is no upper limit here, so the caller has to ask hasNextPage() first; past the end
        // a page would be empty.
        offset += pageSize;
        fill();
    }
    void prevFilterPage() override
    {
        offset = qMax(0, offset - pageSize);
        fill();
    }
    // The provider's id is kept under Qt::UserRole + 1. A cell without one reads as 0, so 0 cannot
    // serve as the id of a provider in these tests.
    bool isProviderIndex(const QModelIndex& index) const override
    {
        return index.isValid() && index.data(Qt::UserRole + 1).toLongLong() != 0;
    }
    Provider providerForIndex(const QModelIndex& index) override
    {
        // Looks through the whole list, not just the page shown, and gives a default Provider when
        // no id matches.
        const qint64 id = index.data(Qt::UserRole + 1).toLongLong();
        for (const Provider& provider : qAsConst(found)) {
            if (provider.id() == id)
                return provider;
        }
        return Provider();
    }
    // Fills in the provider's id and nothing else, which is what choosingAResult compares.
    ProviderFormProfileItem getFormItem(const QModelIndex& index) override
    {
        ProviderFormProfileItem item;
        item.setProviderId(index.data(Qt::UserRole + 1).toLongLong());
        return item;
    }

    int pageSize;
    QList<Provider> found;
    int offset = 0;
    QStringList searches;
    QStandardItemModel items;

private:
    // Rebuilds the model for the current page: one row with a column for each provider, or no row
    // at all when the page is empty.
    void fill()
    {
        items.clear();
        const QList<Provider> page = found.mid(offset, pageSize);
        if (!page.isEmpty()) {
            QList<QStandardItem*> row;
            for (const Provider& provider : page) {
                auto* item = new QStandardItem(provider.name());
                item->setData(provider.id(), Qt::UserRole + 1);
                item->setData(true, Qt::UserRole + 5);
                item->setData(QStringLiteral("/nowhere/%1.png").arg(provider.id()), Qt::UserRole + 10);
                row << item;
            }
            // The model takes ownership of the items here, and the next clear() deletes them.
            items.appendRow(row);
        }
        // Emitted for an empty page too, so that the widget can tell that nothing was found. It
        // comes before the search or paging call returns, which lets the tests check the screen
        // right after a key or a click.
        emit selectFinished();
    }
};

// Hands the widget a FakeSearchModel when it asks for one. As long as model is null, no search has
// been asked for, and several tests rely on this.
class SearchHooks : public ICommonHooks
{
public:
    IProviderSearchModel* createProviderSearchModel(int pageSize, int spare, QObject* parent) override
    {
        Q_UNUSED(spare)
        model = new FakeSearchModel(pageSize, found, parent);
        ++made;
        return model;
    }
    // Has to be filled before the widget asks for its search, as the model takes a copy of it
    // then.
    QList<Provider> found;
    // The model belongs to the parent given by the caller. The QPointer turns null when it is
    // deleted, so it cannot dangle.
    QPointer<FakeSearchModel> model;
    int made = 0;
};

// Makes a provider with as many parameters as asked for, named account0, account1 and so on, with
// no value set. The group and the number of parameters decide in choosingAResult whether the phone
// number is filled in.
Provider provider(qint64 id, qint64 group = 1, int parameters = 1)
{
    Provider p;
    p.setId(id);
    p.setName(QStringLiteral("Provider %1").arg(id));
    ProvidersGroup g;
    g.setId(group);
    p.setGroup(g);
    QList<ProviderParameter> list;
    for (int i = 0; i < parameters; ++i) {
        ProviderParameter parameter;
        parameter.setName(QStringLiteral("account%1").arg(i));
        list << parameter;
    }
    p.setParams(list);
    return p;
}

// One widget entry of a form file, placed between y and y1. The keys are taken by value, so adding
// the class and object names does not change the caller's map.
QVariantMap record(const QString& className, const QString& objectName, int y, int y1,
                   QVariantMap keys = QVariantMap())
{
    keys.insert(QStringLiteral("className"), className);
    keys.insert(QStringLiteral("objectName"), objectName);
    return QVariantMap{{QStringLiteral("position"),
                        QVariantMap{{QStringLiteral("x"), 0},
                                    {QStringLiteral("y"), y},
                                    {QStringLiteral("x1"), 50},
                                    {QStringLiteral("y1"), y1}}},
                       {QStringLiteral("wgt"), keys}};
}

// The order gives the bands from top to bottom. The start or end of a name decides the class in
// writeSearchForm, so a new part has to follow the same pattern or it becomes a PushButton.
const QStringList kAllParts{QStringLiteral("dkbProviderQuickSearch"),
                            QStringLiteral("leProviderQuickSearch"),
                            QStringLiteral("providerQuickSearchViewButtonNext"),
                            QStringLiteral("providerQuickSearchViewButtonPrev"),
                            QStringLiteral("providerQuickSearchViewButtonClose"),
                            QStringLiteral("providerQuickSearchViewNotfoundLabel"),
                            QStringLiteral("providerQuickSearchViewHeaderLabel"),
                            QStringLiteral("providerQuickSearchViewResultTable")};

// The quick search screen with the parts named; each in a band of its own.
void writeSearchForm(const KioskFixture& fixture, int number, const QStringList& parts = kAllParts)
{
    QVariantList widgets;
    int y = 0;
    for (const QString& name : parts) {
        QString className = QStringLiteral("PushButton");
        QVariantMap keys;
        if (name.startsWith(QLatin1String("dkb")))
            className = QStringLiteral("KeyboardDigital");
        else if (name.startsWith(QLatin1String("le")))
            className = QStringLiteral("LineEdit");
        else if (name.endsWith(QLatin1String("Label")))
            className = QStringLiteral("TextLabel");
        else if (name.endsWith(QLatin1String("Table"))) {
            className = QStringLiteral("ProvidersTableWidget");
            // Three rows of four make 12 cells, the page size that completeNumberSearchesOnce
            // expects the widget to ask for.
            keys = {{QStringLiteral("rowCount"), 3}, {QStringLiteral("colCount"), 4}};
        }
        widgets << record(className, name, y, y + 5, keys);
        // Bands are 5 high with a gap of 1: the first spans 0 to 5, the second 6 to 11, and the
        // eighth 42 to 47.
        y += 6;
    }
    const QString path = fixture.project.projectDir()
        + QStringLiteral("/providerQuickSearch/providerQuickSearch_%1.pmf").arg(number);
    QDir().mkpath(QFileInfo(path).path());
    writeFile(path, QJsonDocument::fromVariant(QVariantMap{{QStringLiteral("widgets"), widgets}}).toJson());
}

// A quick search widget on its screen, with the fake search behind it and short ways to reach its
// parts. It replaces the installed hooks while it lives and puts the former ones back at the end.
struct Search
{
    explicit Search(bool viewer = true, const QList<Provider>& found = QList<Provider>())
    {
        hooks.found = found;
        // The hooks have to be in place before the widget exists, so that its search comes from
        // them. The former ones are kept for the destructor.
        previous = CommonHooks::install(&hooks);
        // Set before the form is loaded, because the flag decides which parts start hidden.
        fixture.session.setIsFormViewerRun(viewer);
        writeSearchForm(fixture, 1);
        // As a form makes it: the number first, then the widget is shown on its screen.
        widget.reset(new ProviderQuickSearchWidget(&fixture.session));
        widget->setWidgetIndex(1);
        widget->resize(400, 480);
        widget->show();
        // A widget gets the keyboard focus only in an active window, so the window is activated
        // before the field is given the focus.
        QApplication::setActiveWindow(widget.get());
        if (!QTest::qWaitForWindowActive(widget.get()))
            qWarning("the quick search window did not become active");
        // The number field has the focus, as on a kiosk screen.
        if (LineEdit* edit = part<LineEdit>("leProviderQuickSearch"))
            edit->lineEdit()->setFocus();
    }
    ~Search()
    {
        // The widget goes first, while the hooks it worked with are still installed. Left to the
        // member's own destructor, it would outlive the change of hooks below.
        widget.reset();
        CommonHooks::install(previous);
    }

    template <typename W>
    W* part(const char* name) const
    {
        // Null when the form has no part of that name or when the part is of another class.
        return qobject_cast<W*>(widget->view()->getWidgetByName(QString::fromLatin1(name)));
    }
    KeyboardDigital* keypad() const { return part<KeyboardDigital>("dkbProviderQuickSearch"); }
    // Goes through the part without a check, so it must be called only while the form has its
    // number field; form 2 of replacedFormLeavesNoParts has none.
    QLineEdit* field() const { return part<LineEdit>("leProviderQuickSearch")->lineEdit(); }
    ProvidersTableWidget* table() const
    {
        return part<ProvidersTableWidget>("providerQuickSearchViewResultTable");
    }
    PushButton* button(const char* which) const
    {
        return part<PushButton>(
            qPrintable(QStringLiteral("providerQuickSearchViewButton%1").arg(QLatin1String(which))));
    }
    TextLabel* notFound() const { return part<TextLabel>("providerQuickSearchViewNotfoundLabel"); }

    // Presses the keypad's keys for the digits.
    void type(const QString& digits)
    {
        // The digit 9 presses the button pbDigitalKb9. click() returns after the connected slots
        // have run, so the field is up to date when the loop ends.
        for (const QChar digit : digits)
            keypad()->keyButton(QStringLiteral("pbDigitalKb%1").arg(digit))->click();
    }

    // Runs every slide of the parts to its end.
    void finishSlides()
    {
        // Setting an animation to its full duration puts its target at the end value at once, with
        // no waiting. Parts that are missing or have no slide are passed over.
        for (const QString& name : kAllParts) {
            if (QWidget* w = widget->view()->getWidgetByName(name)) {
                if (QPropertyAnimation* slide = widget->slideOf(w))
                    slide->setCurrentTime(slide->duration());
            }
        }
    }

    // The place the form gives the part, worked out from the view's placements and not from where
    // the part is now, so it holds during a slide as well. An unknown name gives a null rectangle.
    QRect home(const char* name) const
    {
        const QList<WidgetPlacement>& placements = widget->view()->placements();
        for (int i = 0; i < placements.size(); ++i) {
            if (placements.at(i).widget->objectName() == QLatin1String(name))
                return widget->view()->placementGeometry(i);
        }
        return QRect();
    }

    KioskFixture fixture;
    SearchHooks hooks;
    ICommonHooks* previous = nullptr;
    // Declared last, as members are destroyed in reverse order and the widget uses the session of
    // the fixture.
    std::unique_ptr<ProviderQuickSearchWidget> widget;
};

QList<Provider> providers(int count, qint64 group = 1)
{
    QList<Provider> list;
    // Ids start at 1, since isProviderIndex() takes 0 as no provider.
    for (int i = 1; i <= count; ++i)
        list << provider(i, group);
    return list;
}

}  // namespace

// Each test builds a Search of its own, except withoutSearchFindsNothing, which sets up the widget
// by hand so that no hooks are installed by it.
class TestQuickSearch : public QObject
{
    Q_OBJECT

private slots:
    void loadsItsFormAndParts();
    void partsHiddenOnlyInViewer_data();
    void partsHiddenOnlyInViewer();
    void completeNumberSearchesOnce();
    void numberNotStartingWithEight();
    void fieldTakesEachKeyOnce();
    void resultsFillCellsRowByRow();
    void paging();
    void nothingFound();
    void editsWhileResultsShownAreIgnored();
    void timeOut();
    void slidesDoNotDrift();
    void choosingAResult_data();
    void choosingAResult();
    void replacedFormLeavesNoParts();
    void withoutSearchFindsNothing();
};

void TestQuickSearch::loadsItsFormAndParts()
{
    Search search;
    QVERIFY(search.widget->view());
    QCOMPARE(search.widget->widgetIndex(), 1);
    for (const QString& name : kAllParts)
        QVERIFY2(search.widget->view()->getWidgetByName(name), qPrintable(name));
    // The leading 8 is a fixed part of the mask and the nines stand for the ten digits to be
    // typed.
    QCOMPARE(search.field()->inputMask(), QStringLiteral("8-(999)-999-9999"));
    // The field takes text only from the keypad, from the start.
    QVERIFY(search.field()->isReadOnly());
}

void TestQuickSearch::partsHiddenOnlyInViewer_data()
{
    QTest::addColumn<bool>("viewer");
    QTest::newRow("viewer") << true;
    QTest::newRow("editor") << false;
}

void TestQuickSearch::partsHiddenOnlyInViewer()
{
    QFETCH(bool, viewer);
    Search search(viewer);
    // isVisibleTo() tells whether the part itself is hidden, whatever the state of the window. The
    // buttons, the label for no results and the table start hidden in the viewer, while the editor
    // shows them so that they can be laid out.
    QCOMPARE(search.button("Next")->isVisibleTo(search.widget.get()), !viewer);
    QCOMPARE(search.button("Prev")->isVisibleTo(search.widget.get()), !viewer);
    QCOMPARE(search.button("Close")->isVisibleTo(search.widget.get()), !viewer);
    QCOMPARE(search.notFound()->isVisibleTo(search.widget.get()), !viewer);
    QCOMPARE(search.table()->isVisibleTo(search.widget.get()), !viewer);
    // What is needed to type a number shows in both cases.
    QVERIFY(search.keypad()->isVisibleTo(search.widget.get()));
    QVERIFY(search.part<LineEdit>("leProviderQuickSearch")->isVisibleTo(search.widget.get()));
    QVERIFY(search.part<TextLabel>("providerQuickSearchViewHeaderLabel")->isVisibleTo(search.widget.get()));
}

void TestQuickSearch::completeNumberSearchesOnce()
{
    Search search(true, providers(3));
    // Nine of the ten digits: no search is made yet, but the time-out for the input already runs.
    search.type(QStringLiteral("916123456"));
    QVERIFY(!search.hooks.model);
    QVERIFY(!search.widget->isResultShown());
    QVERIFY(search.widget->inputTimer().isActive());
    search.type(QStringLiteral("7"));
    QVERIFY(search.hooks.model);
    // The tenth digit starts one search. Its text leaves out the mask's 8 and the punctuation:
    // 8-(916)-123-4567 is searched as 9161234567.
    QCOMPARE(search.hooks.model->searches, QStringList{QStringLiteral("9161234567")});
    QCOMPARE(search.widget->phoneNumber(), QStringLiteral("9161234567"));
    QVERIFY(search.widget->isResultShown());
    QCOMPARE(search.hooks.model->pageSize, 12);
}

void TestQuickSearch::numberNotStartingWithEight()
{
    Search search(true, providers(3));
    // Calls the slot by name with a complete number that begins with 7. The keypad cannot produce
    // such text, as the mask fixes the 8.
    QMetaObject::invokeMethod(search.widget.get(), "lineEditTextEdited",
                              Q_ARG(QString, QStringLiteral("7-(916)-123-4567")));
    QVERIFY(!search.hooks.model);
    QVERIFY(!search.widget->isResultShown());
}

void TestQuickSearch::fieldTakesEachKeyOnce()
{
    Search search;
    // The field has the focus, as in a kiosk: the keypad's key reaches it as the focus
    // widget and through the search; only the latter types.
    QCOMPARE(QApplication::focusWidget(), search.field());
    search.type(QStringLiteral("91"));
    // Blank places of the mask are left out of text(), so two digits give 8-(91)--. If each key
    // were typed twice, the field would hold 8-(991)-1- instead.
    QCOMPARE(search.field()->text(), QStringLiteral("8-(91)--"));
    QVERIFY(search.field()->isReadOnly());
}

void TestQuickSearch::resultsFillCellsRowByRow()
{
    Search search(true, providers(5));
    search.type(QStringLiteral("9161234567"));
    ProvidersTableWidget* table = search.table();
    // Five results on a table of 12 cells: only the filled cells count as items. They also fit on
    // one page, so neither paging button may show.
    QCOMPARE(table->itemCount(), 5);
    QStringList cells;
    for (ProviderItemWidget* item : table->items())
        cells << item->caption();
    QCOMPARE(cells.first(), QStringLiteral("Payment\nProvider 1"));
    QVERIFY(table->isVisibleTo(search.widget.get()));
    QVERIFY(!search.notFound()->isVisibleTo(search.widget.get()));
    QVERIFY(!search.button("Next")->isVisibleTo(search.widget.get()));
    QVERIFY(!search.button("Prev")->isVisibleTo(search.widget.get()));
    QVERIFY(search.button("Close")->isVisibleTo(search.widget.get()));
}

void TestQuickSearch::paging()
{
    // Thirty providers make pages of 12, 12 and 6, so the test meets a first, a middle and a last
    // page.
    Search search(true, providers(30));
    search.type(QStringLiteral("9161234567"));
    QWidget* owner = search.widget.get();
    QVERIFY(search.button("Next")->isVisibleTo(owner));
    QVERIFY(!search.button("Prev")->isVisibleTo(owner));
    QCOMPARE(search.table()->itemCount(), 12);

    search.button("Next")->pushButton()->click();
    QVERIFY(search.button("Next")->isVisibleTo(owner));
    QVERIFY(search.button("Prev")->isVisibleTo(owner));
    // The second page starts at offset 12, and as ids count from 1, its first cell is provider 13.
    QCOMPARE(search.table()->items().first()->caption(), QStringLiteral("Payment\nProvider 13"));

    search.button("Next")->pushButton()->click();
    QVERIFY(!search.button("Next")->isVisibleTo(owner));
    QCOMPARE(search.table()->itemCount(), 6);

    // Two steps back from offset 24 lead over 12 to 0, where the button for the previous page
    // hides again.
    search.button("Prev")->pushButton()->click();
    search.button("Prev")->pushButton()->click();
    QVERIFY(!search.button("Prev")->isVisibleTo(owner));
    QCOMPARE(search.table()->items().first()->caption(), QStringLiteral("Payment\nProvider 1"));
}

void TestQuickSearch::nothingFound()
{
    // An empty list still ends the search with a signal, and the label has to show in answer to
    // it.
    Search search(true, {});
    search.type(QStringLiteral("9161234567"));
    QCOMPARE(search.table()->itemCount(), 0);
    QVERIFY(search.notFound()->isVisibleTo(search.widget.get()));
    QVERIFY(!search.button("Next")->isVisibleTo(search.widget.get()));
    QVERIFY(!search.button("Prev")->isVisibleTo(search.widget.get()));
}

void TestQuickSearch::editsWhileResultsShownAreIgnored()
{
    // Time moves only through Clock::advance() in this test, so 30 seconds pass without waiting.
    // Declared before the Search, the scope also outlives the widget and its timer.
    Clock::DrivenScope driven;
    Search search(true, providers(2));
    search.type(QStringLiteral("9161234567"));
    QVERIFY(search.widget->isResultShown());
    Clock::advance(20000);
    // A complete and different number, which would start a second search if the results were not
    // showing.
    QMetaObject::invokeMethod(search.widget.get(), "lineEditTextEdited",
                              Q_ARG(QString, QStringLiteral("8-(916)-123-4560")));
    QCOMPARE(search.hooks.model->searches.size(), 1);
    // The timer was not restarted: the results close 30 seconds after the last key.
    Clock::advance(10000);
    // 20 and 10 seconds make the 30 since the last key. Had the edit restarted the timer, the
    // results would stay for another 20 seconds.
    QVERIFY(!search.widget->isResultShown());
    QCOMPARE(search.field()->text(), QStringLiteral("8-()--"));
}

void TestQuickSearch::timeOut()
{
    Clock::DrivenScope driven;
    Search search(true, providers(2));
    search.type(QStringLiteral("916"));
    // One millisecond short of the 30 seconds the number must still be there; the next step
    // completes them and clears the field.
    Clock::advance(29999);
    QCOMPARE(search.field()->text(), QStringLiteral("8-(916)--"));
    Clock::advance(1);
    QCOMPARE(search.field()->text(), QStringLiteral("8-()--"));
    QVERIFY(!search.widget->inputTimer().isActive());
}

void TestQuickSearch::slidesDoNotDrift()
{
    Search search(true, providers(2));
    const QRect keypadHome = search.home("dkbProviderQuickSearch");
    const QRect tableHome = search.home("providerQuickSearchViewResultTable");
    // Read from the widget and not taken as 480, since a window system may give a window another
    // size than asked for.
    const int height = search.widget->height();
    QVERIFY(keypadHome.isValid());
    search.type(QStringLiteral("9161234567"));
    search.finishSlides();
    // With the results open, the keypad rests exactly one widget height above its place, out of
    // view, and the table is at its own place.
    QCOMPARE(search.keypad()->geometry(), keypadHome.translated(0, -height));
    QCOMPARE(search.table()->geometry(), tableHome);

    // Closing and opening again while the slides still run, several times: every slide
    // runs between the same two places, so nothing creeps away.
    for (int i = 0; i < 3; ++i) {
        // The close comes while the opening slide may still be under way. The new slide must start
        // from the keypad's resting place above, not from the point it has reached; otherwise each
        // round would shift it a little.
        search.button("Close")->pushButton()->click();
        QCOMPARE(search.widget->slideOf(search.keypad())->startValue().toRect(),
                 keypadHome.translated(0, -height));
        QCOMPARE(search.widget->slideOf(search.keypad())->endValue().toRect(), keypadHome);
        // Closing has emptied the field, so the same ten digits make a complete number again.
        search.type(QStringLiteral("9161234567"));
        QCOMPARE(search.widget->slideOf(search.keypad())->startValue().toRect(), keypadHome);
    }
    search.finishSlides();
    QCOMPARE(search.keypad()->geometry(), keypadHome.translated(0, -height));
    search.button("Close")->pushButton()->click();
    search.finishSlides();
    QCOMPARE(search.keypad()->geometry(), keypadHome);
    // After closing, the table is hidden but has its place in the form again, ready for the next
    // opening.
    QCOMPARE(search.table()->geometry(), tableHome);
    QVERIFY(!search.table()->isVisibleTo(search.widget.get()));
    QCOMPARE(search.field()->text(), QStringLiteral("8-()--"));
}

void TestQuickSearch::choosingAResult_data()
{
    QTest::addColumn<qint64>("group");
    QTest::addColumn<int>("parameters");
    // The value expected in the provider's first parameter after the choice.
    QTest::addColumn<QString>("value");
    // The phone number is filled in only for a provider of group 12 with a single parameter. Each
    // of the other two rows breaks one of these conditions, and the value stays empty.
    QTest::newRow("phone provider") << qint64(12) << 1 << QStringLiteral("9161234567");
    QTest::newRow("two parameters") << qint64(12) << 2 << QString();
    QTest::newRow("other group") << qint64(3) << 1 << QString();
}

void TestQuickSearch::choosingAResult()
{
    QFETCH(qint64, group);
    QFETCH(int, parameters);
    QFETCH(QString, value);
    Search search(true, {provider(77, group, parameters)});
    QList<QPair<Provider, ProviderFormProfileItem>> chosen;
    QObject::connect(search.widget.get(), &ProviderQuickSearchWidget::providerSelected,
                     [&chosen](const Provider& p, const ProviderFormProfileItem& item) {
                         chosen.append({p, item});
                     });
    search.type(QStringLiteral("9161234567"));
    // value(0) gives null for an empty table where first() would not be allowed, so the check
    // below can report it.
    ProviderItemWidget* item = search.table()->items().value(0);
    QVERIFY(item);
    // Emits the cell's own signal in place of a click, with the index of the first result: row 0,
    // column 0.
    emit item->activate(search.hooks.model->items.index(0, 0));
    QCOMPARE(chosen.size(), 1);
    const Provider emitted = chosen.first().first;
    QCOMPARE(emitted.id(), qint64(77));
    QCOMPARE(emitted.params().size(), parameters);
    QCOMPARE(emitted.params().first().value(), value);
    QCOMPARE(chosen.first().second.providerId(), qint64(77));
    // Choosing a provider also closes the results.
    QVERIFY(!search.widget->isResultShown());

    // An invalid index is ignored.
    emit item->activate(QModelIndex());
    QCOMPARE(chosen.size(), 1);
}

void TestQuickSearch::replacedFormLeavesNoParts()
{
    Search search(true, providers(2));
    // Form 2 has the keypad alone, so the number field, table, buttons and labels of form 1 have
    // no successor.
    writeSearchForm(search.fixture, 2, {QStringLiteral("dkbProviderQuickSearch")});
    search.widget->setWidgetIndex(2);
    // Carries out deletions that were put off with deleteLater(), as no event loop runs here to do
    // it. After this, a pointer kept to an old part would dangle.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(search.keypad());
    QVERIFY(!search.widget->view()->getWidgetByName(QStringLiteral("leProviderQuickSearch")));
    // Keys and a time-out reach nothing of the old form.
    search.type(QStringLiteral("9161234567"));
    QVERIFY(!search.hooks.model);
    // These slots normally work on the field, the table and the buttons. Here they have to return
    // without touching parts the form does not have; there is nothing further to compare.
    QMetaObject::invokeMethod(search.widget.get(), "clearInput");
    QMetaObject::invokeMethod(search.widget.get(), "showResult");
    QMetaObject::invokeMethod(search.widget.get(), "hideResult");
}

void TestQuickSearch::withoutSearchFindsNothing()
{
    KioskFixture fixture;
    writeSearchForm(fixture, 1);
    // Declared after the fixture, so it is destroyed before the session it uses.
    ProviderQuickSearchWidget widget(&fixture.session);
    widget.setWidgetIndex(1);
    widget.show();
    QApplication::setActiveWindow(&widget);
    QVERIFY(QTest::qWaitForWindowActive(&widget));
    qobject_cast<LineEdit*>(widget.view()->getWidgetByName(QStringLiteral("leProviderQuickSearch")))
        ->lineEdit()
        ->setFocus();
    // Must come before the keys are pressed. The test fails if the warning does not appear, which
    // proves that the complete number did lead to an attempt to search.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No provider search is available")));
    auto* keypad = qobject_cast<KeyboardDigital*>(
        widget.view()->getWidgetByName(QStringLiteral("dkbProviderQuickSearch")));
    for (const QChar digit : QStringLiteral("9161234567"))
        keypad->keyButton(QStringLiteral("pbDigitalKb%1").arg(digit))->click();
    // The failed attempt leaves no search model behind, so code that uses searchModel() has to
    // allow for null.
    QVERIFY(!widget.searchModel());
}

// As with the popup tests, the result is the number of failures.
int runQuickSearchTests(int argc, char** argv)
{
    TestQuickSearch test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quicksearch.moc"
