// The components tree: the placed widgets with their texts and icons, the standard
// components of the 21 screens with their presence rules, the common components, the
// barcode handler and the popup widgets, and what a double-click on an entry adds.

#include "barcodehandlerwidget.h"
#include "basekeyboard.h"
#include "digitalkeyboardbutton.h"
#include "editorsupport.h"
#include "formproject.h"
#include "groupbox.h"
#include "inilabel.h"
#include "kioskfixture.h"
#include "linkbutton.h"
#include "listwidget.h"
#include "modaldriver.h"
#include "parameterlineedit.h"
#include "popupwidget.h"
#include "providerstablewidget.h"
#include "recordingpanel.h"
#include "scriptedprompt.h"
#include "scriptedvaluedialogs.h"
#include "sessionmanager.h"
#include "testfiles.h"
#include "textlabel.h"
#include "widgeteditor.h"
#include "widgetfactory.h"
#include "widgetnames.h"

#include <QDialog>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace EditorSupport;

namespace {

// Order counts here: the tests compare the whole list with what the tree shows, so a new common
// component belongs at the place where the tree puts it. The barcode handler is left out because
// only one kind of form offers it, and the test for that form appends it to this list.
const QStringList kCommon{
    QStringLiteral("commonCustomSwf"),       QStringLiteral("commonCustomGif"),
    QStringLiteral("commonCustomLabel"),     QStringLiteral("commonIniLabel"),
    QStringLiteral("commonCustomImage"),     QStringLiteral("commonLanguageButton"),
    QStringLiteral("commonSoundFilePlayer"), QStringLiteral("commonConnectionStatusWidget")};

// Turns one space-separated literal into a name list. Long lists are written as adjacent literals
// that the compiler joins, so each piece but the last must end in a space or two names would run
// together. Doubled spaces do no harm, since empty parts are dropped.
QStringList split(const char* names)
{
    return QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A widget of the class and name made as a form load makes it.
QWidget* formWidget(SessionManager* session, const QString& className, const QString& name)
{
    return WidgetFactory::make(
        session, {{QStringLiteral("className"), className}, {QStringLiteral("objectName"), name}}, true);
}

QString json(const QVariantMap& map)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact));
}

// What a widget and its inner widgets are beyond their form entry: their classes and
// names, style sheets, the wrapping and alignment of labels and a keyboard's session.
QStringList liveState(QWidget* widget)
{
    // The widget itself comes first, then all its descendants, since findChildren searches
    // recursively. The lines follow child order, so two widgets match only if their inner widgets
    // were also created in the same order.
    QList<QWidget*> widgets{widget};
    widgets += widget->findChildren<QWidget*>();
    QStringList state;
    // qAsConst keeps the range loop from detaching the shared list and copying it.
    for (QWidget* w : qAsConst(widgets)) {
        QString line = QLatin1String(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName()
            + QStringLiteral(" sheet: ") + w->styleSheet();
        // The cast also takes in subclasses of QLabel. The flags are written as numbers: a
        // wrapping label with left and vertically centred alignment gives " wrap 1 alignment 129",
        // from 0x1 and 0x80.
        if (auto* label = qobject_cast<QLabel*>(w))
            line += QStringLiteral(" wrap %1 alignment %2")
                        .arg(label->wordWrap())
                        .arg(int(label->alignment()));
        // Only the presence of a session is recorded, not which one, so a keyboard that was never
        // handed its session stands out from one that was.
        if (auto* keyboard = qobject_cast<BaseKeyboard*>(w))
            line += keyboard->sessionManager() ? QStringLiteral(" with session")
                                               : QStringLiteral(" without session");
        state << line;
    }
    return state;
}

}  // namespace

// Qt Test finds the private slots by name and runs each one between init() and cleanup(), once for
// each row where a slot with the same name and the suffix _data supplies rows. A new test must
// therefore be declared under private slots, and its data slot must keep that suffix.
class TestComponents : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void modelShape();
    void standardLists_data();
    void standardLists();
    void entryData();
    void presenceRules();
    void providersScreenEntries();
    void familiesCarryTheSubclassId();
    void projectScreens();
    void barcodeHandlerOnlyOnPopupsLayer();
    void popupWidgetsOfTheProject();
    void screenComponentTexts_data();
    void screenComponentTexts();
    void screenComponentIcons();
    void addTable_data();
    void addTable();
    void numberedNamesAreNotReused();
    void providerCells();
    void parameterFields();
    void parameterFieldFromTheDialog();
    void parameterFieldAsksTheValueDialogs_data();
    void parameterFieldAsksTheValueDialogs();
    void barcodeHandlerIsAddedOnce();
    void popupWidgetEntryAddsPopup();
    void doubleClickOnPlacedWidget();
    void rootsAndUnknownClassesAddNothing();
    void refusedWidgetIsDropped();
    void numberAtTheIntMaximumAddsNothing_data();
    void numberAtTheIntMaximumAddsNothing();
    void treeEntriesMatchTheFactory_data();
    void treeEntriesMatchTheFactory();

private:
    // Holds the session, the project and the directory of the running test. It is made anew in
    // init() and dropped in cleanup(). Editors are local to the test functions, so they are gone
    // before the session they point to.
    std::unique_ptr<KioskFixture> fixture;
};

void TestComponents::init()
{
    // Every test function and every data row starts from a new fixture, so a project cleared or
    // filled with screens in one row can't leak into the next.
    fixture = std::make_unique<KioskFixture>();
    // This only names the project directory inside the fixture's own directory. Tests that depend
    // on a saved form write the file themselves, because the tree treats a form that exists on
    // disk differently from one that doesn't.
    fixture->project.setProjectDir(fixture->dir.path() + QStringLiteral("/project"));
    RecordingPanel::install();
}

void TestComponents::cleanup()
{
    // The order is the reverse of init(): the panel hook goes first, then the fixture.
    RecordingPanel::uninstall();
    fixture.reset();
    // Objects released with deleteLater() would otherwise wait for an event loop that doesn't run
    // between tests. Deferred deletions have to be named explicitly to be delivered here, and
    // doing it after the reset also catches those posted while the fixture was being destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Pins the layout that the other tests and their helpers rely on: two root items, placed widgets
// below the first and available components below the second, in a single column.
void TestComponents::modelShape()
{
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    addLabel(editor.get(), QStringLiteral("lbPaymentStatus"), 1, 1, 5, 5);
    QStandardItemModel* model = editor->componentsModel();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->columnCount(), 1);
    QCOMPARE(model->horizontalHeaderItem(0)->text(), QStringLiteral("Screen components"));
    QCOMPARE(model->item(0)->text(), QStringLiteral("Screen components"));
    // The entry type tells the four sorts of item apart: 1 and 2 are the two roots, 3 is a placed
    // widget and 4, checked in entryData(), is an available component.
    QCOMPARE(model->item(0)->data(WidgetEditor::EntryTypeRole).toInt(), 1);
    QCOMPARE(model->item(1)->text(), QStringLiteral("Available components"));
    QCOMPARE(model->item(1)->data(WidgetEditor::EntryTypeRole).toInt(), 2);
    QCOMPARE(model->item(0)->rowCount(), 1);
    QStandardItem* placed = model->item(0)->child(0);
    QCOMPARE(placed->data(WidgetEditor::EntryTypeRole).toInt(), 3);
    // The object role holds different things by entry type. For a placed widget it is the widget
    // pointer, for an available component it is the name as a string, so a reader of this role has
    // to look at the type first.
    QCOMPARE(placed->data(WidgetEditor::EntryObjectRole).value<QWidget*>(), editor->widgets().first());
    // A placed entry has no class role at all, since its widget can be asked for its class. Only
    // available entries need to carry the class to be made.
    QVERIFY(!placed->data(WidgetEditor::EntryClassRole).isValid());
    // The role numbers are fixed as well as their names. Custom roles start above Qt::UserRole,
    // which is 256, so the first is 256 + 1 = 257 and the screen index is 256 + 10 = 266.
    QCOMPARE(int(WidgetEditor::EntryTypeRole), 257);
    QCOMPARE(int(WidgetEditor::EntryObjectRole), 258);
    QCOMPARE(int(WidgetEditor::EntryClassRole), 259);
    QCOMPARE(int(WidgetEditor::EntryKindRole), 260);
    QCOMPARE(int(WidgetEditor::EntryScreenIndexRole), 266);
    // Without a standard list the common components start at row 0.
    QCOMPARE(availableNames(editor.get()), kCommon);
}

// One row for each view id, with the names in tree order and without the common components, which
// the test appends. The comparison is of whole lists, so a missing, extra or moved entry fails its
// row.
void TestComponents::standardLists_data()
{
    QTest::addColumn<QString>("viewId");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("customDeadScreenView")
        << QStringLiteral("customDeadScreenView") << split("customDeadScreenViewSystemMessageLabel");
    QTest::newRow("terminalInformationView")
        << QStringLiteral("terminalInformationView")
        << split("informationViewTabButton informationViewCloseButton informationViewButtonPaySearch "
                 "informationViewTextBrowser informationViewHeaderLabel informationViewPartHeaderLabel");
    // providerWidget stands here three times because the tree offers three entries under that one
    // name. They differ in kind and text, which providersScreenEntries() checks.
    QTest::newRow("providersView")
        << QStringLiteral("providersView")
        << split("providersViewBorderBox providerWidget providerWidget providerWidget btnProvidersWidgetNext "
                 "btnProvidersWidgetPrev btnProvidersWidgetPagePrev btnProvidersWidgetMainPage "
                 "btnProvidersWidgetPayPack btnProvidersWidgetInformation btnProvidersWidgetPaySearch "
                 "btnProvidersWidgetSearch providersViewPluginContainer");
    QTest::newRow("providersSearchView")
        << QStringLiteral("providersSearchView")
        << split("providersSearchViewLineEdit providersSearchViewKeyboard providersSearchViewResultTable "
                 "providersSearchViewNotFoundLabel providersSearchViewBarcodeLabel "
                 "btnProvidersSearchWidgetButtonClose btnProvidersSearchWidgetButtonNext "
                 "btnProvidersSearchWidgetButtonPrev");
    // These sixteen names are also the 16 in the count that presenceRules() expects for this view,
    // so the two have to change together.
    QTest::newRow("paySearchView")
        << QStringLiteral("paySearchView")
        << split(
               "paySearchViewCloseButton paySearchViewSearchButton paySearchViewDigitalKeyboard "
               "paySearchViewFullKeyboard paySearchViewResultList paySearchViewDtStart paySearchViewDtFinish "
               "paySearchViewCodeLineEdit paySearchViewCheckNumberEdit paySearchViewSummEdit "
               "paySearchViewLabelHeader paySearchViewLabelDtFrom paySearchViewLabelDtTo "
               "paySearchViewLabelSumm "
               "paySearchViewLabelCode paySearchViewLabelCheckNumber");
    QTest::newRow("providerParametersView")
        << QStringLiteral("providerParametersView")
        << split("boxProviderParameter btnProviderParametersBack btnProviderParametersNext "
                 "btnProviderParametersPrev btnProviderParametersMainPage btnProviderParametersPay "
                 "btnProviderParametersComissionInfo leProviderParameters dkbProviderParameters "
                 "listWidgetProviderParameters fkbProviderParameters lblProviderParametersProvider "
                 "lblProviderParametersParameter imageBtnProviderParameters");
    QTest::newRow("messagesView")
        << QStringLiteral("messagesView")
        << split("messageBorderBox btnMessagesBoxNo btnMessagesBoxYes btnMessagesBoxOk "
                 "lblMessageBoxMessage lblMessageBoxTimer");
    QTest::newRow("paymentView")
        << QStringLiteral("paymentView")
        << split("paymentBox btnPaymentBack btnTestPayment btnPaymentScreenEdit btnPaymentComissionInfo "
                 "btnPaymentPay paymentSummLineFisexSumm paymentSummLineInputSumm paymentSummLineComission "
                 "paymentSummLineToPay paymentSummLineCache lblPaymentCheckNumber lbPaymentWidgetHeader "
                 "lbPaymentStatus lbPaymentCode paymentImageButton");
    QTest::newRow("paymentPayboxView")
        << QStringLiteral("paymentPayboxView")
        << split("paymentPayboxBox paymentPayboxHeaderIniLabel btnPaymentPayboxBack btnPaymentPayboxShowPack "
                 "btnTestPaymentPaybox btnPaymentPayboxComissionInfo btnPaymentPayboxPay "
                 "paymentPayboxViewCancelPaysButton paymentPayboxSummLineFisexSumm "
                 "paymentPayboxSummLineInputSumm "
                 "paymentPayboxSummLineComission paymentPayboxSummLineToPay paymentPayboxSummLineCache "
                 "lbPaymentPayboxStatus paymentPayboxViewList");
    QTest::newRow("changeProviderView")
        << QStringLiteral("changeProviderView")
        << split("changeProviderBox lblChangeProvider btnChangeProviderOk btnChangeProviderCancel "
                 "changeProviderSCrollableList");
    QTest::newRow("checksView") << QStringLiteral("checksView")
                                << split("checksViewTextBrowser checksViewCloseButton checksViewStatusLabel");
    // The uneven spellings, such as payPack next to paypack and payPay, are the names the tree
    // really gives. They are compared character by character, so tidying one here makes the row
    // fail.
    QTest::newRow("payPackView")
        << QStringLiteral("payPackView")
        << split("payPackTable payPayRemoveAllButton payPayRemoveSingleButton payPayChangeButton "
                 "payPayAddButton "
                 "payPayDetailsButton payPackCloseButton payPackInputCacheButton payPayButton "
                 "payPayUseCachButton "
                 "payPayUpButton payPayDownButton payPackComissionInfoButton payPackCountLAbel "
                 "paypackHeaderIniLabel paypackInputSummIniLabel");
    QTest::newRow("payPackItemView")
        << QStringLiteral("payPackItemView")
        << split("payPackItemBox payPackItemSelectBox paypackItemProviderNameLabel paypackItemSummLabel "
                 "paypackItemComissionLabel paypackItemSummWithoutComissionLabel paypackItemAccountLabel "
                 "paypackItemCommissionSummLine paypackItemNumberSummLine paypackItemPaySummLine "
                 "paypackItemInputSummLine paypackItemEditButton paypackItemUseCacheButton "
                 "paypackItemDeleteButton paypackItemProviderImageButton");
    QTest::newRow("firstScreenView") << QStringLiteral("firstScreenView")
                                     << split("firstScreenRefButton firstScreenPayPackButton");
    QTest::newRow("inputSummView")
        << QStringLiteral("inputSummView")
        << split("inputSummBox inputSummProviderImage inputSummAdd50 inputSummAdd100 inputSummAdd500 "
                 "inputSummAdd1000 inputSummButtonCancel inputSummButtonOk inputSummHeaderLabel1 "
                 "inputSummHeaderLabel2 inputSummCommissionLabel inputSummDgtKeyboard inputSummLineEdit "
                 "inputExtSummLineEdit");
    QTest::newRow("providerQuickSearchView")
        << QStringLiteral("providerQuickSearchView")
        << split("dkbProviderQuickSearch leProviderQuickSearch providerQuickSearchViewResultTable "
                 "providerQuickSearchViewButtonClose providerQuickSearchViewButtonNext "
                 "providerQuickSearchViewButtonPrev providerQuickSearchViewHeaderLabel "
                 "providerQuickSearchViewNotfoundLabel");
    QTest::newRow("customDigitalKeyboardView")
        << QStringLiteral("customDigitalKeyboardView") << split("customDigitalKeyboardButton");
    QTest::newRow("customFullKeyboardView")
        << QStringLiteral("customFullKeyboardView") << split("customFullKeyboardButton");
    QTest::newRow("onlineCheckView") << QStringLiteral("onlineCheckView")
                                     << split("onlineCheckViewHeaderLabel onlineCheckViewResultLabel "
                                              "onlineCheckViewTimeoutLabel onlineCheckViewNextButton");
    QTest::newRow("comissionInfoView") << QStringLiteral("comissionInfoView")
                                       << split("comissionInfoViewHeaderLabel comissionInfoViewCloseButton "
                                                "comissionInfoViewTextBrowser");
    QTest::newRow("paymentDetailView")
        << QStringLiteral("paymentDetailView")
        << split("payDetailViewTextBrowser payDetailViewPayButton payDetailViewEditButton "
                 "payDetailViewCancelButton payDetailViewToPackButton payDetailViewHeaderLabel");
    // A view with an empty list still shows the common components, so this row expects the bare
    // common list.
    QTest::newRow("popupsView") << QStringLiteral("popupsView") << QStringList();
    QTest::newRow("providerPluginScreenView") << QStringLiteral("providerPluginScreenView") << QStringList();
    // The view id is matched with regard to case: checksView has three components of its own,
    // while ChecksView is an unknown id and gets none.
    QTest::newRow("case matters") << QStringLiteral("ChecksView") << QStringList();
}

// Sets the view on an empty form and reads back the available entries. For checksView that means 3
// names of its own followed by the 8 common ones, 11 in all, with the view's own part first.
void TestComponents::standardLists()
{
    QFETCH(QString, viewId);
    QFETCH(QStringList, names);
    // Without a project, per-project entries stay out.
    fixture->session.setCurrentProject(nullptr);
    // The project is cleared before the editor is made, so nothing the editor does while it is set
    // up can see one.
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    editor->widgetsController()->setViewId(viewId);
    QCOMPARE(availableNames(editor.get()), names + kCommon);
}

// Checks what an available entry carries, over the view's own components and the common ones
// alike, because the loop runs through every child of the root.
void TestComponents::entryData()
{
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    editor->widgetsController()->setViewId(QStringLiteral("providersSearchView"));
    QStandardItem* root = availableRoot(editor.get());
    const WidgetNames registry;
    for (int i = 0; i < root->rowCount(); ++i) {
        QStandardItem* item = root->child(i);
        const QString name = item->data(WidgetEditor::EntryObjectRole).toString();
        QCOMPARE(item->data(WidgetEditor::EntryTypeRole).toInt(), 4);
        QVERIFY2(!item->icon().isNull(), qPrintable(name));
        // Available components form a flat list, so no entry has children of its own.
        QVERIFY(!item->hasChildren());
        // A provider table takes its text from its kind, not from the name registry. The search
        // result table has kind 0, so it reads "Group or provider" although it has a registered
        // name like the others.
        if (item->data(WidgetEditor::EntryClassRole).toString() == QLatin1String("ProvidersTableWidget"))
            QCOMPARE(item->text(), QStringLiteral("Group or provider"));
        else
            QCOMPARE(item->text(), registry.description(name));
        QCOMPARE(item->data(WidgetEditor::EntryKindRole).toInt(), 0);
        // The screen index role is left unset, not set to 0, for entries that don't stand for a
        // screen of the project.
        QVERIFY(!item->data(WidgetEditor::EntryScreenIndexRole).isValid());
    }
    // Rows 0 and 1 are the line edit and the keyboard that open the list of this view, so their
    // classes can be checked by position.
    QCOMPARE(root->child(0)->data(WidgetEditor::EntryClassRole).toString(), QStringLiteral("LineEdit"));
    QCOMPARE(root->child(1)->data(WidgetEditor::EntryClassRole).toString(), QStringLiteral("KeyboardFull"));
}

// A component that can be placed once leaves the list when a widget with its name is on the form,
// while repeatable ones stay. No project is set, which keeps the count free of per-project
// entries.
void TestComponents::presenceRules()
{
    fixture->session.setCurrentProject(nullptr);
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    editor->widgetsController()->setViewId(QStringLiteral("paySearchView"));
    const QStringList before = availableNames(editor.get());
    QCOMPARE(before.size(), 16 + 8);
    // A plain label is enough to hide the entry of a button: what counts is the object name of the
    // placed widget, not its class.
    addLabel(editor.get(), QStringLiteral("paySearchViewCloseButton"), 1, 1, 5, 5);
    // The expected list is the earlier one less a single name, so this also proves that the
    // remaining entries keep their order.
    QStringList expected = before;
    expected.removeOne(QStringLiteral("paySearchViewCloseButton"));
    QCOMPARE(availableNames(editor.get()), expected);
    // The first screen's entries stay after they are placed.
    editor->widgetsController()->setViewId(QStringLiteral("firstScreenView"));
    addLabel(editor.get(), QStringLiteral("firstScreenRefButton"), 10, 1, 15, 5);
    addLabel(editor.get(), QStringLiteral("firstScreenPayPackButton"), 20, 1, 25, 5);
    // Both entries are still at the head of the list, in order, although widgets with exactly
    // these names are now placed.
    QCOMPARE(availableNames(editor.get()).mid(0, 2), split("firstScreenRefButton firstScreenPayPackButton"));
}

// Covers the mix of rules on one view: of the five names placed, three stay on offer and two
// disappear.
void TestComponents::providersScreenEntries()
{
    auto editor = makeEditor(&fixture->session, QStringLiteral("providers_form.pmf"));
    editor->widgetsController()->setViewId(QStringLiteral("providersView"));
    // All five labels share one rectangle. The form accepts overlapping widgets, so the test needs
    // no separate places for them.
    for (const char* name : {"providersViewBorderBox", "providerWidget", "btnProvidersWidgetSearch",
                             "providersViewPluginContainer", "btnProvidersWidgetNext"})
        addLabel(editor.get(), QLatin1String(name), 1, 1, 5, 5);
    const QStringList names = availableNames(editor.get());
    // The border box comes first and the three provider entries follow in rows 1 to 3, even though
    // widgets named providersViewBorderBox and providerWidget are already on the form.
    QCOMPARE(names.mid(0, 4), split("providersViewBorderBox providerWidget providerWidget providerWidget"));
    QVERIFY(names.contains(QStringLiteral("btnProvidersWidgetSearch")));
    QVERIFY(!names.contains(QStringLiteral("providersViewPluginContainer")));
    QVERIFY(!names.contains(QStringLiteral("btnProvidersWidgetNext")));
    QStandardItem* root = availableRoot(editor.get());
    QCOMPARE(root->child(1)->text(), QStringLiteral("Group or provider"));
    QCOMPARE(root->child(2)->text(), QStringLiteral("Provider"));
    QCOMPARE(root->child(3)->text(), QStringLiteral("Group"));
    // Row 1 + kind holds the entry of that kind: row 1 has kind 0, row 2 has kind 1 and row 3 has
    // kind 2. As the three share their name and class, the kind is what a caller must use to pick
    // one, as providerCells() does.
    for (int kind = 0; kind < 3; ++kind)
        QCOMPARE(root->child(1 + kind)->data(WidgetEditor::EntryKindRole).toInt(), kind);
    QCOMPARE(root->child(0)->data(WidgetEditor::EntryClassRole).toString(), QStringLiteral("GroupBox"));
}

// With a subclass id set, the navigation buttons are offered under their name plus that id, and
// the presence rule then looks for the full name. Other entries, such as the plug-in container,
// keep their plain name.
void TestComponents::familiesCarryTheSubclassId()
{
    auto editor = makeEditor(&fixture->session, QStringLiteral("custom_root_screen.pmf"));
    editor->widgetsController()->setViewId(QStringLiteral("providersView"));
    editor->setSubclassId(QStringLiteral("RootScreen"));
    // A widget with the plain name hides nothing; the full name does.
    addLabel(editor.get(), QStringLiteral("btnProvidersWidgetNext"), 1, 1, 5, 5);
    addLabel(editor.get(), QStringLiteral("btnProvidersWidgetPrevRootScreen"), 10, 1, 15, 5);
    const QStringList names = availableNames(editor.get());
    // Rows 0 to 3 are the border box and the three provider entries, so the buttons start at 4.
    // The previous-page button is normally at 6 in the plain list; with the Prev button hidden by
    // its placed label it moves up to 5.
    QCOMPARE(names.at(4), QStringLiteral("btnProvidersWidgetNextRootScreen"));
    QCOMPARE(names.at(5), QStringLiteral("btnProvidersWidgetPagePrevRootScreen"));
    QVERIFY(!names.contains(QStringLiteral("btnProvidersWidgetPrevRootScreen")));
    QVERIFY(names.contains(QStringLiteral("providersViewPluginContainer")));
    // The text is looked up under the plain name and the id is added after a space, since the name
    // with the id isn't the one used for the description.
    QCOMPARE(availableRoot(editor.get())->child(4)->text(),
             WidgetNames().description(QStringLiteral("btnProvidersWidgetNext"))
                 + QStringLiteral(" RootScreen"));
}

// Screens defined in the project add entries of their own to certain views. The entry's text
// equals its name, and the screen's number travels in the screen index role so that a double-click
// knows which screen is meant.
void TestComponents::projectScreens()
{
    // The screens are written with 3/B ahead of 1/A, and the tree is expected to show A before B,
    // so the entries don't simply follow the order given here.
    fixture->project.providerQuickSearchScreens = {{3, QStringLiteral("B")}, {1, QStringLiteral("A")}};
    fixture->project.customDkbScreens = {{2, QStringLiteral("D")}};
    fixture->project.customFkbScreens = {{4, QStringLiteral("F")}};
    // Builds a new editor for each query, so one view can't influence the next, and returns only
    // the entries of the wanted class. A class without entries gives an empty list and not an
    // error.
    const auto entries = [&](const QString& viewId, const QString& className) {
        auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
        editor->widgetsController()->setViewId(viewId);
        QStringList out;
        QStandardItem* root = availableRoot(editor.get());
        for (int i = 0; i < root->rowCount(); ++i) {
            QStandardItem* item = root->child(i);
            if (item->data(WidgetEditor::EntryClassRole).toString() != className)
                continue;
            // Packs an entry as name=text:index:kind, for instance "Full keyboard-F=Full
            // keyboard-F:4:0" for screen 4. The two strings are put in by a single call, so a
            // percent sign in a screen name can't be taken for one of their markers.
            out.append(QStringLiteral("%1=%2:%3:%4")
                           .arg(item->data(WidgetEditor::EntryObjectRole).toString(), item->text())
                           .arg(item->data(WidgetEditor::EntryScreenIndexRole).toInt())
                           .arg(item->data(WidgetEditor::EntryKindRole).toInt()));
        }
        return out;
    };
    QCOMPARE(entries(QStringLiteral("providersView"), QStringLiteral("ProviderQuickSearchWidget")),
             (QStringList{QStringLiteral("Provider quick search -A=Provider quick search -A:1:0"),
                          QStringLiteral("Provider quick search -B=Provider quick search -B:3:0")}));
    QCOMPARE(entries(QStringLiteral("providersSearchView"), QStringLiteral("CustomFullKeyboard")),
             QStringList{QStringLiteral("Full keyboard-F=Full keyboard-F:4:0")});
    QCOMPARE(entries(QStringLiteral("providerParametersView"), QStringLiteral("CustomDigitalKeyboard")),
             QStringList{QStringLiteral("Digital keyboard-D=Digital keyboard-D:2:0")});
    // One view can offer both sorts of custom keyboard, so the parameters view is asked for the
    // full one as well as the digital one.
    QCOMPARE(entries(QStringLiteral("providerParametersView"), QStringLiteral("CustomFullKeyboard")).size(),
             1);
    QCOMPARE(entries(QStringLiteral("inputSummView"), QStringLiteral("CustomDigitalKeyboard")).size(), 1);
    // The per-project entries of the providers search screen follow its keyboard.
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    editor->widgetsController()->setViewId(QStringLiteral("providersSearchView"));
    // Index 2 comes right after the line edit at 0 and the standard keyboard at 1. The entry is
    // inserted inside the view's own list and not appended behind it.
    QCOMPARE(availableNames(editor.get()).at(2), QStringLiteral("Full keyboard-F"));
}

// The form's file name alone decides whether the barcode handler is offered. The directory in
// these paths plays no part, and the comparison respects case, so Popups_form.pmf doesn't count as
// the popups layer.
void TestComponents::barcodeHandlerOnlyOnPopupsLayer()
{
    auto popups = makeEditor(&fixture->session, QStringLiteral("/x/popups_form.pmf"));
    QCOMPARE(availableNames(popups.get()),
             kCommon + QStringList{QStringLiteral("commonBarcodeHandlerWidget")});
    auto other = makeEditor(&fixture->session, QStringLiteral("/x/Popups_form.pmf"));
    QCOMPARE(availableNames(other.get()), kCommon);
    // The handler can be on the form once, and the usual rule applies: any placed widget with its
    // name takes the entry away.
    addLabel(popups.get(), QStringLiteral("commonBarcodeHandlerWidget"), 1, 1, 5, 5);
    QCOMPARE(availableNames(popups.get()), kCommon);
}

// Popup entries are offered only when several conditions hold together: there is a current
// project, the form exists on disk, and it isn't itself a popup form. Each condition is broken in
// turn below.
void TestComponents::popupWidgetsOfTheProject()
{
    fixture->project.popupScreens = {{5, QStringLiteral("B")}, {2, QStringLiteral("A")}};
    const QString saved = fixture->dir.path() + QStringLiteral("/project/providers_form.pmf");
    // The file has to exist before the tree is read. Its content doesn't matter here, so an empty
    // JSON object will do.
    TestFiles::writeFile(saved, "{}");
    auto editor = makeEditor(&fixture->session, saved);
    QStandardItem* root = availableRoot(editor.get());
    // Eight common components come first, so the popups of the project take rows 8 and 9, again
    // with A, number 2, before B, number 5.
    QCOMPARE(root->rowCount(), 8 + 2);
    QCOMPARE(root->child(8)->data(WidgetEditor::EntryObjectRole).toString(), QStringLiteral("Top widget -A"));
    QCOMPARE(root->child(8)->data(WidgetEditor::EntryScreenIndexRole).toInt(), 2);
    QCOMPARE(root->child(9)->data(WidgetEditor::EntryObjectRole).toString(), QStringLiteral("Top widget -B"));
    QCOMPARE(root->child(9)->data(WidgetEditor::EntryScreenIndexRole).toInt(), 5);
    QCOMPARE(root->child(9)->data(WidgetEditor::EntryClassRole).toString(), QStringLiteral("PopupWidget"));

    // A form inside the popupWidgets folder gets no popup entries, so one popup can't be put into
    // another. The folder is created first because the file is written into it.
    QVERIFY(QDir().mkpath(fixture->dir.path() + QStringLiteral("/project/popupWidgets")));
    const QString inside = fixture->dir.path() + QStringLiteral("/project/popupWidgets/popupWidget_2.pmf");
    TestFiles::writeFile(inside, "{}");
    auto insideEditor = makeEditor(&fixture->session, inside);
    QCOMPARE(availableNames(insideEditor.get()), kCommon);
    // This path is in the project directory but nothing was written there, which is enough to
    // withhold the popup entries.
    auto unsaved = makeEditor(&fixture->session, fixture->dir.path() + QStringLiteral("/project/new.pmf"));
    QCOMPARE(availableNames(unsaved.get()), kCommon);
    // The first editor did offer popups a moment ago. Reading its tree again without a project
    // shows that the condition is checked anew and not remembered from when the form was opened.
    fixture->session.setCurrentProject(nullptr);
    QCOMPARE(availableNames(editor.get()), kCommon);
}

// The detail column serves two classes: for a parameter field it is the provider parameter, for a
// keyboard key its caption. The kind column is used by provider tables alone and is 0 elsewhere.
void TestComponents::screenComponentTexts_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("text");
    const WidgetNames registry;
    // The word comes from the kind and the number from the digits at the end of the object name:
    // kind 1 and providerWidget3 make "Provider 3".
    QTest::newRow("provider 3") << QStringLiteral("ProvidersTableWidget") << QStringLiteral("providerWidget3")
                                << 1 << QString() << QStringLiteral("Provider 3");
    // Kind 0 shows no number, even though the name ends in one.
    QTest::newRow("kind 0 number 0") << QStringLiteral("ProvidersTableWidget")
                                     << QStringLiteral("providerWidget0") << 0 << QString()
                                     << QStringLiteral("Group or provider");
    // Kinds beyond 0, 1 and 2 are accepted by the table and shown as "unknown" instead of failing.
    QTest::newRow("kind 5") << QStringLiteral("ProvidersTableWidget") << QStringLiteral("providerWidget0")
                            << 5 << QString() << QStringLiteral("unknown");
    // The number is found behind further letters too, and with both its digits: kind 2 gives
    // "Group" and the end of the name gives 12.
    QTest::newRow("group 12") << QStringLiteral("ProvidersTableWidget")
                              << QStringLiteral("providerWidgetGroup12") << 2 << QString()
                              << QStringLiteral("Group 12");
    QTest::newRow("field with parameter")
        << QStringLiteral("ParameterLineEdit") << QStringLiteral("inputSummLineEdit") << 0
        << QStringLiteral("account")
        << registry.description(QStringLiteral("inputSummLineEdit")) + QStringLiteral(" - account");
    QTest::newRow("field without parameter")
        << QStringLiteral("ParameterLineEdit") << QStringLiteral("inputSummLineEdit") << 0 << QString()
        << registry.description(QStringLiteral("inputSummLineEdit"));
    // Unlike a parameter field, which drops the separator when it has no parameter, a key keeps "
    // - " with nothing after it. The trailing space in the expected text is therefore significant.
    QTest::newRow("key with empty caption")
        << QStringLiteral("DigitalKeyboardButton") << QStringLiteral("kbDigitalKeyboardButton1") << 0
        << QString() << QStringLiteral("Digital keyboard button - ");
    QTest::newRow("key with caption")
        << QStringLiteral("DigitalKeyboardButton") << QStringLiteral("kbDigitalKeyboardButton1") << 0
        << QStringLiteral("7") << QStringLiteral("Digital keyboard button - 7");
    QTest::newRow("label") << QStringLiteral("TextLabel") << QStringLiteral("lbPaymentStatus") << 0
                           << QString() << registry.description(QStringLiteral("lbPaymentStatus"));
}

void TestComponents::screenComponentTexts()
{
    QFETCH(QString, className);
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QString, detail);
    QFETCH(QString, text);
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    // The widget is fully set up before it is placed, so the text is built from its final kind,
    // parameter or caption. At most one of the three casts below applies to a row, and the label
    // row needs none.
    QWidget* widget = formWidget(&fixture->session, className, name);
    if (auto* table = qobject_cast<ProvidersTableWidget*>(widget))
        table->setKind(kind);
    if (auto* field = qobject_cast<ParameterLineEdit*>(widget))
        field->setProviderParameter(detail);
    if (auto* key = qobject_cast<DigitalKeyboardButton*>(widget))
        key->setText(detail);
    QVERIFY(editor->addWidget(1, 1, 10, 10, 0, widget, false));
    QCOMPARE(editor->componentsModel()->item(0)->child(0)->text(), text);
}

// Checks which placed entries show an icon. Icons have no equality operator, so the last check
// renders two of them at 16 pixels and compares the images.
void TestComponents::screenComponentIcons()
{
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    // A failing QVERIFY inside the lambda leaves only the lambda, so the test would run on with a
    // widget missing. The row count after the calls catches that before the entries are read by
    // position.
    const auto place = [&](const QString& className, const QString& name) {
        QWidget* widget = formWidget(&fixture->session, className, name);
        QVERIFY(editor->addWidget(1, 1, 10, 10, 0, widget, false));
    };
    place(QStringLiteral("LinkButton"), QStringLiteral("firstScreenRefButton0"));
    place(QStringLiteral("PopupWidget"), QStringLiteral("aPopupWidget0"));
    place(QStringLiteral("TextLabel"), QStringLiteral("providerWidgetLabel"));
    place(QStringLiteral("PushButton"), QStringLiteral("b"));
    // The handler is placed without any name, so its icon can only come from its class.
    place(QStringLiteral("BarcodeHandlerWidget"), QString());
    QStandardItem* placed = editor->componentsModel()->item(0);
    QCOMPARE(placed->rowCount(), 5);
    // A link button and a popup have no icon, and the entry is still listed.
    QVERIFY(placed->child(0)->icon().isNull());
    QVERIFY(placed->child(1)->icon().isNull());
    QVERIFY(!placed->child(2)->icon().isNull());
    QVERIFY(!placed->child(3)->icon().isNull());
    QVERIFY(!placed->child(4)->icon().isNull());
    // The name's own icon wins over the class's: a label named like a provider table.
    QCOMPARE(placed->child(2)->icon().pixmap(16).toImage(),
             QIcon(QStringLiteral("://resources/components/2x2_grid.png")).pixmap(16).toImage());
}

// One row for each sort of widget a double-click can make. The place column reads
// "rectangle|z|required", so "1,1,10,10|0|0" is the default rectangle at depth 0 for a widget that
// isn't required.
void TestComponents::addTable_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("viewId");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("text");
    const WidgetNames registry;
    const QString f = QStringLiteral("providers_form.pmf");
    // The dash marks rows whose text isn't checked. An empty string couldn't serve for this, as it
    // would be a text to compare with.
    const QString none = QStringLiteral("-");
    // Freely placeable components are named after the form: base name of the file, then the class,
    // then a number. providers_form.pmf, GifImage and 0 give providers_formGifImage0.
    QTest::newRow("gif") << f << QString() << "commonCustomGif"
                         << "GifImage"
                         << "providers_formGifImage0"
                         << "1,1,10,10|0|0" << none;
    QTest::newRow("swf") << f << QString() << "commonCustomSwf"
                         << "SwfWidget"
                         << "providers_formSwfWidget0"
                         << "1,1,10,10|0|0" << none;
    QTest::newRow("ini label") << f << QString() << "commonIniLabel"
                               << "IniLabel"
                               << "providers_formIniLabel0"
                               << "1,1,10,10|0|0"
                               << "Ini label";
    // The same class as in the row above behaves differently under a standard name: the widget
    // keeps that name without a number, goes to its registered position on a 50 by 50 grid and
    // starts with its registered description.
    QTest::newRow("standard ini label")
        << "payPackView.pmf"
        << "payPackView"
        << "paypackHeaderIniLabel"
        << "IniLabel"
        << "paypackHeaderIniLabel"
        << rect(WidgetNames::defaultPosition(50, 50, QStringLiteral("paypackHeaderIniLabel"), QString()))
            + QStringLiteral("|%1|%2")
                  .arg(
                      WidgetNames::defaultPosition(50, 50, QStringLiteral("paypackHeaderIniLabel"), QString())
                          .z)
                  .arg(
                      WidgetNames::defaultPosition(50, 50, QStringLiteral("paypackHeaderIniLabel"), QString())
                              .required
                          ? 1
                          : 0)
        << registry.description(QStringLiteral("paypackHeaderIniLabel"));
    QTest::newRow("custom label") << f << QString() << "commonCustomLabel"
                                  << "TextLabel"
                                  << "providers_formTextLabel0"
                                  << "1,1,10,10|0|0"
                                  << "Text";
    // This entry belongs to the standard list of its view, yet it is added like a custom label,
    // with a name after the form, the default place and the text "Text".
    QTest::newRow("message label is free") << "message_form.pmf"
                                           << "messagesView"
                                           << "lblMessageBoxMessage"
                                           << "TextLabel"
                                           << "message_formTextLabel0"
                                           << "1,1,10,10|0|0"
                                           << "Text";
    QTest::newRow("image") << f << QString() << "commonCustomImage"
                           << "CustomImage"
                           << "providers_formCustomImage0"
                           << "1,1,10,10|0|0" << none;
    QTest::newRow("language button") << f << QString() << "commonLanguageButton"
                                     << "LanguageButton"
                                     << "providers_formLanguageButton0"
                                     << "1,1,10,10|0|0" << none;
    QTest::newRow("sound") << f << QString() << "commonSoundFilePlayer"
                           << "SoundFilePlayer"
                           << "providers_formSoundFilePlayer0"
                           << "1,1,10,10|0|0" << none;
    QTest::newRow("status") << f << QString() << "commonConnectionStatusWidget"
                            << "ConnectionStatusWidget"
                            << "providers_formConnectionStatusWidget0"
                            << "1,1,10,10|0|0" << none;
    // Expected places come from the same registry the tree uses. These rows prove that the tree
    // takes the registered position, depth and required flag for the name; the numbers themselves
    // aren't fixed here.
    const auto standard = [](const char* name) {
        const WidgetPlacement p = WidgetNames::defaultPosition(50, 50, QLatin1String(name), QString());
        return rect(p) + QStringLiteral("|%1|%2").arg(p.z).arg(p.required ? 1 : 0);
    };
    QTest::newRow("standard label") << "payment_form.pmf"
                                    << "paymentView"
                                    << "lbPaymentStatus"
                                    << "TextLabel"
                                    << "lbPaymentStatus" << standard("lbPaymentStatus")
                                    << registry.description(QStringLiteral("lbPaymentStatus"));
    QTest::newRow("push button") << "checksView.pmf"
                                 << "checksView"
                                 << "checksViewCloseButton"
                                 << "PushButton"
                                 << "checksViewCloseButton" << standard("checksViewCloseButton")
                                 << registry.description(QStringLiteral("checksViewCloseButton"));
    // A button that may be placed repeatedly gets a number from the start, while its position is
    // still the one registered for the name without the number.
    QTest::newRow("search button") << f << "providersView"
                                   << "btnProvidersWidgetSearch"
                                   << "ProviderSearchButton"
                                   << "btnProvidersWidgetSearch0" << standard("btnProvidersWidgetSearch")
                                   << registry.description(QStringLiteral("btnProvidersWidgetSearch"));
    // Here the place is written out, and the description is looked up with the number included,
    // unlike the search and link buttons, whose text comes from the plain name.
    QTest::newRow("tab button") << "terminalInformationView.pmf"
                                << "terminalInformationView"
                                << "informationViewTabButton"
                                << "InformationTabButton"
                                << "informationViewTabButton0"
                                << "1,19,10,28|0|1"
                                << registry.description(QStringLiteral("informationViewTabButton0"));
    QTest::newRow("link button") << "first.pmf"
                                 << "firstScreenView"
                                 << "firstScreenRefButton"
                                 << "LinkButton"
                                 << "firstScreenRefButton0"
                                 << "1,5,5,10|0|0"
                                 << registry.description(QStringLiteral("firstScreenRefButton"));
    QTest::newRow("sum line") << "payment_form.pmf"
                              << "paymentView"
                              << "paymentSummLineCache"
                              << "SummLine"
                              << "paymentSummLineCache" << standard("paymentSummLineCache")
                              << registry.description(QStringLiteral("paymentSummLineCache"));
    QTest::newRow("list") << "paySearchView.pmf"
                          << "paySearchView"
                          << "paySearchViewResultList"
                          << "ListWidget"
                          << "paySearchViewResultList" << standard("paySearchViewResultList") << none;
    QTest::newRow("keyboard") << "paySearchView.pmf"
                              << "paySearchView"
                              << "paySearchViewDigitalKeyboard"
                              << "KeyboardDigital"
                              << "paySearchViewDigitalKeyboard" << standard("paySearchViewDigitalKeyboard")
                              << none;
    QTest::newRow("full keyboard") << "paySearchView.pmf"
                                   << "paySearchView"
                                   << "paySearchViewFullKeyboard"
                                   << "KeyboardFull"
                                   << "paySearchViewFullKeyboard" << standard("paySearchViewFullKeyboard")
                                   << none;
    QTest::newRow("date") << "paySearchView.pmf"
                          << "paySearchView"
                          << "paySearchViewDtStart"
                          << "DateTimeEdit"
                          << "paySearchViewDtStart" << standard("paySearchViewDtStart") << none;
    QTest::newRow("line edit") << "paySearchView.pmf"
                               << "paySearchView"
                               << "paySearchViewSummEdit"
                               << "LineEdit"
                               << "paySearchViewSummEdit" << standard("paySearchViewSummEdit") << none;
    QTest::newRow("tool button") << "payment_form.pmf"
                                 << "paymentView"
                                 << "paymentImageButton"
                                 << "ToolButton"
                                 << "paymentImageButton" << standard("paymentImageButton") << none;
    QTest::newRow("browser") << "checksView.pmf"
                             << "checksView"
                             << "checksViewTextBrowser"
                             << "TextBrowser"
                             << "checksViewTextBrowser" << standard("checksViewTextBrowser") << none;
    QTest::newRow("paybox table") << "payPackView.pmf"
                                  << "payPackView"
                                  << "payPackTable"
                                  << "PayPackTableWidget"
                                  << "payPackTable" << standard("payPackTable") << none;
    QTest::newRow("scrollable list") << "changeProvider.pmf"
                                     << "changeProviderView"
                                     << "changeProviderSCrollableList"
                                     << "ScrollableList"
                                     << "changeProviderSCrollableList"
                                     << standard("changeProviderSCrollableList") << none;
    QTest::newRow("plug-in container")
        << f << "providersView"
        << "providersViewPluginContainer"
        << "PluginViewContainer"
        << "providersViewPluginContainer" << standard("providersViewPluginContainer") << none;
    QTest::newRow("search table") << "providers_search_form.pmf"
                                  << "providersSearchView"
                                  << "providersSearchViewResultTable"
                                  << "ProvidersTableWidget"
                                  << "providersSearchViewResultTable"
                                  << standard("providersSearchViewResultTable") << none;
    QTest::newRow("input field") << "inputSummView.pmf"
                                 << "inputSummView"
                                 << "inputSummLineEdit"
                                 << "ParameterLineEdit"
                                 << "inputSummLineEdit" << standard("inputSummLineEdit") << none;
    // The name is built from the form, so the file's own _2 stays in it and the running number
    // follows the class: customDigitalKeyboard_2, DigitalKeyboardButton, 0. The position still
    // comes from the name of the entry.
    QTest::newRow("digital key") << "customDigitalKeyboard_2.pmf"
                                 << "customDigitalKeyboardView"
                                 << "customDigitalKeyboardButton"
                                 << "DigitalKeyboardButton"
                                 << "customDigitalKeyboard_2DigitalKeyboardButton0"
                                 << standard("customDigitalKeyboardButton") << none;
    QTest::newRow("full key") << "customFullKeyboard_1.pmf"
                              << "customFullKeyboardView"
                              << "customFullKeyboardButton"
                              << "FullKeyboardButton"
                              << "customFullKeyboard_1FullKeyboardButton0"
                              << standard("customFullKeyboardButton") << none;
    QTest::newRow("group box") << "payment_form.pmf"
                               << "paymentView"
                               << "paymentBox"
                               << "GroupBox"
                               << "paymentBox" << standard("paymentBox") << none;
}

// Double-clicks one entry on an empty form and compares everything about the new widget with the
// row: class, name, place, text and the set-up that some classes get.
void TestComponents::addTable()
{
    QFETCH(QString, fileName);
    QFETCH(QString, viewId);
    QFETCH(QString, entry);
    QFETCH(QString, className);
    QFETCH(QString, name);
    QFETCH(QString, place);
    QFETCH(QString, text);
    auto editor = makeEditor(&fixture->session, fileName);
    editor->widgetsController()->setViewId(viewId);
    // The view id has to be set before the lookup, as most entries exist only for their view. The
    // index is good for a single use, because the double-click rebuilds the model it points into.
    const QModelIndex index = availableEntry(editor.get(), entry, className);
    QVERIFY2(index.isValid(), qPrintable(entry));
    // Both spies are in place before the double-click and must stay at zero: the adding itself
    // emits neither an edit snapshot nor a change of components, so the caller of this slot can't
    // wait for either signal.
    QSignalSpy snapshots(editor.get(), &WidgetEditor::editAction);
    QSignalSpy changed(editor.get(), &WidgetEditor::componentsChanged);
    editor->componentsTreeDoubleClicked(index);
    QCOMPARE(editor->widgets().size(), 1);
    QWidget* widget = editor->widgets().first();
    QCOMPARE(BaseWidgetsController::formClassName(widget), className);
    QCOMPARE(widget->objectName(), name);
    const WidgetPlacement p = editor->widgetsController()->widgetPlacement(widget);
    QCOMPARE(rect(p) + QStringLiteral("|%1|%2").arg(p.z).arg(p.required ? 1 : 0), place);
    if (text != QLatin1String("-")) {
        // Text widgets are reached through their common base with a run-time cast, and the null
        // check turns a row that expects text from a widget without any into a failure.
        auto* textWidget = dynamic_cast<BaseTextWidget*>(widget);
        QVERIFY(textWidget);
        QCOMPARE(textWidget->localizedText(), text);
    }
    // A group box is made together with an inner widget whose name is the box's own plus "Inner",
    // and that name must follow the final name of the box.
    if (auto* group = qobject_cast<GroupBox*>(widget))
        QVERIFY(group->findChild<QWidget*>(name + QStringLiteral("Inner")));
    // The tree sets five rows for a page when it adds a list.
    if (auto* list = qobject_cast<ListWidget*>(widget))
        QCOMPARE(list->rowOnPage(), 5);
    QCOMPARE(snapshots.count(), 0);
    QCOMPARE(changed.count(), 0);
    // A widget added from the tree isn't selected afterwards.
    QVERIFY(editor->selectedWidgets().isEmpty());
    // The tree lists the new widget.
    QCOMPARE(editor->componentsModel()->item(0)->rowCount(), 1);
}

void TestComponents::numberedNamesAreNotReused()
{
    // The prompt is installed for the length of the test, so the question asked on removal gets a
    // scripted answer and doesn't block the run.
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installed(&prompt);
    auto editor = makeEditor(&fixture->session, QStringLiteral("providers_form.pmf"));
    // The entry is looked up again on each call, because an index from before the last
    // double-click belongs to items that have been replaced.
    const auto addGif = [&]() {
        editor->componentsTreeDoubleClicked(
            availableEntry(editor.get(), QStringLiteral("commonCustomGif"), QStringLiteral("GifImage")));
    };
    addGif();
    addGif();
    QCOMPARE(editor->widgets().last()->objectName(), QStringLiteral("providers_formGifImage1"));
    editor->setWidgetSelected(editor->widgets().first(), true);
    // The answer must be queued before the action is triggered, since the question is asked and
    // answered inside that call.
    prompt.answerButton(QMessageBox::Yes);
    editor->on_actionActRemoveWidget_triggered();
    // The form held images 0 and 1, and 0 has just been removed. Filling the gap would give 0, and
    // counting the one widget left would give 1, which is taken. The expected 2 shows that
    // numbering goes on past the highest number present.
    addGif();
    QCOMPARE(editor->widgets().last()->objectName(), QStringLiteral("providers_formGifImage2"));

    // Group boxes: the first keeps the plain name.
    editor->widgetsController()->setViewId(QStringLiteral("paymentView"));
    // The first box is named paymentBox and counts as number 0, so the second becomes paymentBox1.
    // The entry must still be there for the second round, which makes group boxes repeatable.
    for (int i = 0; i < 2; ++i)
        editor->componentsTreeDoubleClicked(
            availableEntry(editor.get(), QStringLiteral("paymentBox"), QStringLiteral("GroupBox")));
    QWidget* second = editor->widgets().last();
    QCOMPARE(second->objectName(), QStringLiteral("paymentBox1"));
    QVERIFY(second->findChild<QWidget*>(QStringLiteral("paymentBox1Inner")));
}

// Provider cells are numbered, and the number also shifts the place: the rectangle starts as
// 1,1,13,13 and its second and fourth values grow by the number, so cell 2 is at 1,3,13,15.
void TestComponents::providerCells()
{
    auto editor = makeEditor(&fixture->session, QStringLiteral("providers_form.pmf"));
    editor->widgetsController()->setViewId(QStringLiteral("providersView"));
    // The kind is passed to the lookup because three entries share this name and class. Without it
    // the wanted one couldn't be told apart.
    const auto addCell = [&](int kind) {
        editor->componentsTreeDoubleClicked(availableEntry(editor.get(), QStringLiteral("providerWidget"),
                                                           QStringLiteral("ProvidersTableWidget"), kind));
        return qobject_cast<ProvidersTableWidget*>(editor->widgets().last());
    };
    ProvidersTableWidget* first = addCell(0);
    QCOMPARE(first->objectName(), QStringLiteral("providerWidget0"));
    QCOMPARE(rectOf(editor.get(), first), QStringLiteral("1,1,13,13"));
    // Cell 0 on an empty form is marked as required. The cell added next to an existing table,
    // further down, isn't.
    QVERIFY(editor->widgetsController()->widgetPlacement(first).required);

    auto standard = makeEditor(&fixture->session, QStringLiteral("providers_form.pmf"));
    standard->widgetsController()->setViewId(QStringLiteral("providersView"));
    // A table named without a number stands for number 0, so the next cell is providerWidget1, one
    // step along at 1,2,13,14.
    auto* table = new ProvidersTableWidget(&fixture->session, QStringLiteral("providerWidget"));
    table->setObjectName(QStringLiteral("providerWidget"));
    QVERIFY(standard->addWidget(1, 1, 49, 43, 0, table, false));
    standard->componentsTreeDoubleClicked(availableEntry(standard.get(), QStringLiteral("providerWidget"),
                                                         QStringLiteral("ProvidersTableWidget"), 1));
    auto* added = qobject_cast<ProvidersTableWidget*>(standard->widgets().last());
    QCOMPARE(added->objectName(), QStringLiteral("providerWidget1"));
    QCOMPARE(rectOf(standard.get(), added), QStringLiteral("1,2,13,14"));
    QVERIFY(!standard->widgetsController()->widgetPlacement(added).required);
    // The new cell takes the kind of the entry that was clicked and is reduced to a single row and
    // column.
    QCOMPARE(added->kind(), 1);
    QCOMPARE(added->rowCount(), 1);
    QCOMPARE(added->colCount(), 1);

    auto root = makeEditor(&fixture->session, QStringLiteral("custom_root_screen.pmf"));
    root->widgetsController()->setViewId(QStringLiteral("providersView"));
    root->setSubclassId(QStringLiteral("RootScreen"));
    // With a subclass id the number follows the id, and the search for used numbers has to include
    // it: providerWidgetRootScreen0 and 1 are present, so the third cell gets 2.
    for (int n = 0; n < 2; ++n) {
        const QString name = QStringLiteral("providerWidgetRootScreen%1").arg(n);
        auto* cell = new ProvidersTableWidget(&fixture->session, name);
        cell->setObjectName(name);
        QVERIFY(root->addWidget(1, 1, 13, 13, 0, cell, false));
    }
    root->componentsTreeDoubleClicked(availableEntry(root.get(), QStringLiteral("providerWidget"),
                                                     QStringLiteral("ProvidersTableWidget"), 2));
    QCOMPARE(root->widgets().last()->objectName(), QStringLiteral("providerWidgetRootScreen2"));
    QCOMPARE(rectOf(root.get(), root->widgets().last()), QStringLiteral("1,3,13,15"));
}

// No provider is set on these editors, so a parameter field is added at once, without asking, and
// starts with an empty parameter. Its name joins the entry, the form's base name and a number with
// underscores.
void TestComponents::parameterFields()
{
    auto editor = makeEditor(&fixture->session, QStringLiteral("provider_parameters_form.pmf"));
    editor->widgetsController()->setViewId(QStringLiteral("providerParametersView"));
    const auto addField = [&]() {
        editor->componentsTreeDoubleClicked(availableEntry(
            editor.get(), QStringLiteral("leProviderParameters"), QStringLiteral("ParameterLineEdit")));
        return qobject_cast<ParameterLineEdit*>(editor->widgets().last());
    };
    ParameterLineEdit* field = addField();
    QCOMPARE(field->objectName(), QStringLiteral("leProviderParameters_provider_parameters_form_0"));
    QCOMPARE(rectOf(editor.get(), field), QStringLiteral("15,10,48,16"));
    QVERIFY(field->providerParameter().isEmpty());

    auto standard = makeEditor(&fixture->session, QStringLiteral("provider_parameters_form.pmf"));
    // The ready-made view, built here from two empty lists, already uses number 0, so a field
    // added to it afterwards gets number 1.
    standard->createProviderParametersView(QStringList(), QStringList());
    standard->componentsTreeDoubleClicked(availableEntry(
        standard.get(), QStringLiteral("leProviderParameters"), QStringLiteral("ParameterLineEdit")));
    QCOMPARE(standard->widgets().last()->objectName(),
             QStringLiteral("leProviderParameters_provider_parameters_form_1"));
}

void TestComponents::parameterFieldFromTheDialog()
{
    auto editor = makeEditor(&fixture->session, QStringLiteral("provider_parameters_form.pmf"));
    editor->widgetsController()->setViewId(QStringLiteral("providerParametersView"));
    // A provider id makes the double-click ask which parameter the field belongs to, which is the
    // one difference from parameterFields().
    editor->setProviderId(7);
    QString caption;
    // The handler is registered beforehand because the double-click doesn't return while the
    // dialog is open. It runs during that call, so capturing the local caption by reference is
    // sound.
    ModalDriver::onModal(QString(), [&caption](QDialog* dialog) {
        // The text of all labels is gathered, so the check doesn't depend on which label holds the
        // request. The phrase is compared as the dialog spells it.
        const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
        for (QLabel* label : labels)
            caption += label->text();
        dialog->reject();
    });
    editor->componentsTreeDoubleClicked(availableEntry(editor.get(), QStringLiteral("leProviderParameters"),
                                                       QStringLiteral("ParameterLineEdit")));
    // Rejecting the dialog cancels the adding: no field with an empty parameter is left behind.
    QVERIFY(editor->widgets().isEmpty());
    QVERIFY2(caption.contains(QStringLiteral("Select provider parameter reletion this component")),
             qPrintable(caption));
    // The model was rebuilt all the same.
    QVERIFY(availableEntry(editor.get(), QStringLiteral("leProviderParameters"),
                           QStringLiteral("ParameterLineEdit"))
                .isValid());
}

void TestComponents::parameterFieldAsksTheValueDialogs_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::newRow("picked") << true;
    QTest::newRow("cancelled") << false;
}

// Runs the same question through the replaceable dialog interface, without a real window, and
// checks both what is asked and what is done with the answer.
void TestComponents::parameterFieldAsksTheValueDialogs()
{
    QFETCH(bool, accepted);
    ScriptedValueDialogs dialogs;
    ScriptedValueDialogs::Installer installed(&dialogs);
    // The answer is scripted before the double-click, since the request is made and answered
    // within it.
    if (accepted)
        dialogs.answerText(QStringLiteral("account->region"));
    else
        dialogs.answerCancel();
    auto editor = makeEditor(&fixture->session, QStringLiteral("provider_parameters_form.pmf"));
    editor->widgetsController()->setViewId(QStringLiteral("providerParametersView"));
    editor->setProviderId(7);
    editor->componentsTreeDoubleClicked(availableEntry(editor.get(), QStringLiteral("leProviderParameters"),
                                                       QStringLiteral("ParameterLineEdit")));
    // Exactly one question is asked, for the provider parameter, and it carries the id of the
    // editor's provider, so the dialog can offer the right choices.
    QCOMPARE(dialogs.requests.size(), 1);
    QCOMPARE(dialogs.requests.first().kind, ScriptedValueDialogs::Kind::ProviderParameter);
    QCOMPARE(dialogs.requests.first().providerId, qint64(7));
    // A cancelled question leaves the form empty, and the checks below need a field, so this row
    // ends here.
    if (!accepted) {
        QVERIFY(editor->widgets().isEmpty());
        return;
    }
    QCOMPARE(editor->widgets().size(), 1);
    auto* field = qobject_cast<ParameterLineEdit*>(editor->widgets().first());
    QVERIFY(field);
    QCOMPARE(field->objectName(), QStringLiteral("leProviderParameters_provider_parameters_form_0"));
    // The answer is stored whole, arrow included; it isn't split into its two parts. Name and
    // rectangle are the same as for a field added without a question.
    QCOMPARE(field->providerParameter(), QStringLiteral("account->region"));
    QCOMPARE(rectOf(editor.get(), field), QStringLiteral("15,10,48,16"));
}

// The handler keeps its plain name without a number and gets the default rectangle. Since a widget
// with that name is now placed, its entry disappears, and it can't be added a second time from the
// tree.
void TestComponents::barcodeHandlerIsAddedOnce()
{
    auto editor = makeEditor(&fixture->session, QStringLiteral("popups_form.pmf"));
    editor->componentsTreeDoubleClicked(availableEntry(
        editor.get(), QStringLiteral("commonBarcodeHandlerWidget"), QStringLiteral("BarcodeHandlerWidget")));
    QCOMPARE(editor->widgets().size(), 1);
    QWidget* handler = editor->widgets().first();
    QVERIFY(qobject_cast<BarcodeHandlerWidget*>(handler));
    QCOMPARE(handler->objectName(), QStringLiteral("commonBarcodeHandlerWidget"));
    QCOMPARE(rectOf(editor.get(), handler), QStringLiteral("1,1,10,10"));
    QVERIFY(!availableNames(editor.get()).contains(QStringLiteral("commonBarcodeHandlerWidget")));
}

void TestComponents::popupWidgetEntryAddsPopup()
{
    fixture->project.popupScreens = {{5, QStringLiteral("B")}, {2, QStringLiteral("A")}};
    const QString saved = fixture->dir.path() + QStringLiteral("/project/providers_form.pmf");
    // Without the file on disk the tree would offer no popups and the lookup below would find
    // nothing.
    TestFiles::writeFile(saved, "{}");
    auto editor = makeEditor(&fixture->session, saved);
    editor->componentsTreeDoubleClicked(
        availableEntry(editor.get(), QStringLiteral("Top widget -B"), QStringLiteral("PopupWidget")));
    QCOMPARE(editor->widgets().size(), 1);
    auto* popup = qobject_cast<PopupWidget*>(editor->widgets().first());
    QVERIFY(popup);
    QCOMPARE(popup->objectName(), QStringLiteral("providers_formPopupWidget0"));
    // The popup is tied to its screen by the project's number for B, which is 5, and not by its
    // row in the tree or the number in its own name, which is 0.
    QCOMPARE(popup->wgtIndex(), 5);
    QCOMPARE(rectOf(editor.get(), popup), QStringLiteral("1,1,10,10"));
}

// A double-click on an entry that is already on the form selects its widget and adds nothing.
// Three widgets are selected beforehand to show that the selection is replaced, not extended or
// toggled.
void TestComponents::doubleClickOnPlacedWidget()
{
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    QWidget* a = addLabel(editor.get(), QStringLiteral("a"), 1, 1, 5, 5);
    QWidget* b = addLabel(editor.get(), QStringLiteral("b"), 10, 1, 15, 5);
    QWidget* c = addLabel(editor.get(), QStringLiteral("c"), 20, 1, 25, 5);
    for (QWidget* w : {a, b, c})
        editor->setWidgetSelected(w, true);
    QStandardItemModel* model = editor->componentsModel();
    // Child 1 is the entry of b, as placed widgets are listed in the order they were added. The
    // pointer is kept so that a rebuild of the model would be noticed.
    QStandardItem* entry = model->item(0)->child(1);
    // The spy is created after the three selections above, so it counts only the signals of the
    // double-click: first one with an empty list as the old selection is cleared, then one with b.
    QSignalSpy selections(editor.get(), &WidgetEditor::userSelectetWidgets);
    editor->componentsTreeDoubleClicked(entry->index());
    QCOMPARE(editor->selectedWidgets(), QList<QWidget*>{b});
    QCOMPARE(selections.count(), 2);
    QVERIFY(selections.first().first().value<QList<QWidget*>>().isEmpty());
    // The model was not rebuilt: the entry still stands.
    QCOMPARE(model->item(0)->child(1), entry);
    // The properties panel made last has been given the new selection too, so the panel and the
    // editor agree.
    QCOMPARE(RecordingPanel::made().last()->selection, QList<QWidget*>{b});
}

void TestComponents::rootsAndUnknownClassesAddNothing()
{
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    QStandardItemModel* model = editor->componentsModel();
    QStandardItem* root = model->item(1);
    // A click on a root is ignored completely. The unchanged pointer of the second root shows that
    // the model wasn't even rebuilt.
    editor->componentsTreeDoubleClicked(model->item(0)->index());
    QCOMPARE(model->item(1), root);
    editor->componentsTreeDoubleClicked(root->index());
    QCOMPARE(model->item(1), root);
    int row = root->rowCount();
    // Adds an entry by hand with a class that no widget has, which reaches the case where the
    // class is unknown when the double-click tries to make it.
    QStandardItem* odd = editor->addComponentItem(row, root, QString(), QStringLiteral("x"),
                                                  QStringLiteral("NoSuchWidget"), 0);
    // After this call root and odd are no longer items of the model, so the pointer to the root
    // may be compared below but must not be used.
    editor->componentsTreeDoubleClicked(odd->index());
    QVERIFY(editor->widgets().isEmpty());
    // The model was rebuilt.
    QVERIFY(model->item(1) != root);
}

void TestComponents::refusedWidgetIsDropped()
{
    auto editor = makeEditor(&fixture->session, QStringLiteral("providers_form.pmf"));
    editor->widgetsController()->setViewId(QStringLiteral("providersView"));
    // Number 48 is the highest present, so the next cell gets 49 and its second value becomes 1 +
    // 49 = 50. With 50 rows counted from 0 the last one is 49, so the form has to refuse it.
    auto* table = new ProvidersTableWidget(&fixture->session, QStringLiteral("providerWidget48"));
    table->setObjectName(QStringLiteral("providerWidget48"));
    QVERIFY(editor->addWidget(1, 1, 13, 13, 0, table, false));
    // Counted before the double-click among all children of the editor. The same count afterwards
    // shows that the refused cell isn't left behind as a hidden child, which the list of placed
    // widgets alone wouldn't reveal.
    const int before = editor->findChildren<ProvidersTableWidget*>().size();
    editor->componentsTreeDoubleClicked(availableEntry(editor.get(), QStringLiteral("providerWidget"),
                                                       QStringLiteral("ProvidersTableWidget"), 0));
    // The cell of number 49 would start in row 50: refused and deleted at once.
    QCOMPARE(editor->widgets().size(), 1);
    QCOMPARE(editor->findChildren<ProvidersTableWidget*>().size(), before);
    QCOMPARE(editor->componentsModel()->item(0)->rowCount(), 1);
}

// 2147483647 is the largest 32-bit int, so no next number exists. The rows cover both ways of
// naming: a number after the form's name and class, and a number after the plain name of a group
// box.
void TestComponents::numberAtTheIntMaximumAddsNothing_data()
{
    QTest::addColumn<QString>("viewId");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("present");
    QTest::newRow("numbered after the form") << QString() << "commonCustomGif"
                                             << "GifImage"
                                             << "providers_formGifImage2147483647";
    QTest::newRow("group box") << "paymentView"
                               << "paymentBox"
                               << "GroupBox"
                               << "paymentBox2147483647";
}

void TestComponents::numberAtTheIntMaximumAddsNothing()
{
    QFETCH(QString, viewId);
    QFETCH(QString, entry);
    QFETCH(QString, className);
    QFETCH(QString, present);
    auto editor = makeEditor(&fixture->session, QStringLiteral("providers_form.pmf"));
    // The image is a common component and needs no view, so its row leaves the id empty.
    if (!viewId.isEmpty())
        editor->widgetsController()->setViewId(viewId);
    // A label carries the name in both rows. The search for used numbers goes by object names, so
    // the widget's real class doesn't matter.
    addLabel(editor.get(), present, 1, 1, 5, 5);
    const QModelIndex index = availableEntry(editor.get(), entry, className);
    QVERIFY(index.isValid());
    editor->componentsTreeDoubleClicked(index);
    // The one widget is the label from above. The entry was found and clicked, but adding one to
    // the number would overflow, so nothing is made.
    QCOMPARE(editor->widgets().size(), 1);
}

void TestComponents::treeEntriesMatchTheFactory_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("screenIndex");
    QTest::addColumn<QVariantMap>("setUp");  // the keys the tree's line sets beyond the class's own
    QTest::addColumn<QString>("text");  // the start text the line gives; null for none
    const WidgetNames registry;
    // What one class is tried with: the entry name, the project screen it stands for or 0, the
    // properties the tree sets by itself and the start text.
    struct Line
    {
        QString entry;
        int screenIndex;
        QVariantMap setUp;
        QString text;
    };
    // For classes whose start text is the registered description of the entry's own name, so the
    // name needs to be written only once.
    const auto described = [&registry](const char* entry) {
        return Line{QLatin1String(entry), 0, {}, registry.description(QLatin1String(entry))};
    };
    // Only classes that the tree treats in a special way are listed. An empty initializer for the
    // text gives a null string, which the test reads as "no start text", whereas an empty but
    // non-null string would be set on the widget.
    const QHash<QString, Line> lines{
        {QStringLiteral("TextLabel"), {QStringLiteral("commonCustomLabel"), 0, {}, QStringLiteral("Text")}},
        {QStringLiteral("IniLabel"), {QStringLiteral("commonIniLabel"), 0, {}, QStringLiteral("Ini label")}},
        {QStringLiteral("PushButton"), described("checksViewCloseButton")},
        {QStringLiteral("LinkButton"), described("firstScreenRefButton")},
        {QStringLiteral("ProviderSearchButton"), described("btnProvidersWidgetSearch")},
        {QStringLiteral("SummLine"), described("paymentSummLineCache")},
        {QStringLiteral("InformationTabButton"),
         {QStringLiteral("informationViewTabButton"),
          0,
          {},
          registry.description(QStringLiteral("informationViewTabButton0"))}},
        {QStringLiteral("ListWidget"),
         {QStringLiteral("paySearchViewResultList"), 0, {{"rowOnPage", 5}}, {}}},
        {QStringLiteral("ProviderQuickSearchWidget"),
         {QStringLiteral("Search-A"), 3, {{"widgetIndex", 3}}, {}}},
        {QStringLiteral("PopupWidget"), {QStringLiteral("Top widget -A"), 2, {{"wgtIndex", 2}}, {}}},
        {QStringLiteral("CustomDigitalKeyboard"),
         {QStringLiteral("Digital keyboard-A"), 4, {{"keyboardIndex", 4}}, {}}},
        {QStringLiteral("CustomFullKeyboard"),
         {QStringLiteral("Full keyboard-A"), 4, {{"keyboardIndex", 4}}, {}}},
        {QStringLiteral("GroupBox"), {QStringLiteral("paymentBox"), 0, {}, {}}},
        {QStringLiteral("BarcodeHandlerWidget"), {QStringLiteral("commonBarcodeHandlerWidget"), 0, {}, {}}},
    };
    // Every class that a form can hold, also one that no list offers.
    for (const QString& className : WidgetFactory::classNames()) {
        // Other classes get an entry made up from "common" and the class name, so GifImage is
        // tried as commonGifImage, with no set-up and no text expected. A class added to the
        // factory is thus tested without a change here.
        const Line line
            = lines.value(className, Line{QStringLiteral("common") + className, 0, {}, QString()});
        QTest::newRow(qPrintable(className))
            << className << line.entry << 0 << line.screenIndex << line.setUp << line.text;
    }
    // The two entries with rules of their own.
    QTest::newRow("provider cell") << "ProvidersTableWidget"
                                   << "providerWidget" << 2 << 0
                                   << QVariantMap{{"kind", 2}, {"rowCount", 1}, {"colCount", 1}} << QString();
    QTest::newRow("parameter field") << "ParameterLineEdit"
                                     << "leProviderParameters" << 0 << 0 << QVariantMap() << QString();
}

// Compares a widget added from the tree in two ways: its saved form must equal that of a plainly
// created widget plus the tree's set-up, and its live state must equal that of a widget loaded
// from the saved form.
void TestComponents::treeEntriesMatchTheFactory()
{
    QFETCH(QString, className);
    QFETCH(QString, entry);
    QFETCH(int, kind);
    QFETCH(int, screenIndex);
    QFETCH(QVariantMap, setUp);
    QFETCH(QString, text);
    // The skin is loaded before any widget exists and gives labels and buttons styles of their
    // own, so a widget that misses its styling on one path shows a different style sheet in the
    // final comparison.
    QVERIFY(fixture->loadSkin(
        {{QStringLiteral("Labels"), KioskFixture::textStyle(QStringLiteral("#123456"), 14)},
         {QStringLiteral("Buttons"), KioskFixture::textStyle(QStringLiteral("#654321"), 12)}}));
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    QStandardItem* root = availableRoot(editor.get());
    int row = root->rowCount();
    // The entry is added by hand below the available components, so classes that no list offers on
    // this form can be double-clicked like the rest.
    QStandardItem* item = editor->addComponentItem(row, root, QString(), entry, className, kind);
    // The role is set only for a real screen number. Other entries stay without it, as in the
    // lists the tree builds itself.
    if (screenIndex > 0)
        item->setData(screenIndex, WidgetEditor::EntryScreenIndexRole);
    editor->componentsTreeDoubleClicked(item->index());
    QCOMPARE(editor->widgets().size(), 1);
    QWidget* added = editor->widgets().first();
    QCOMPARE(BaseWidgetsController::formClassName(added), className);
    // The placement is saved as it would be in a form: position values at the top and the widget's
    // own properties under "wgt". The record serves twice, for the comparison of properties and
    // for loading the second widget.
    const QVariantMap record = editor->widgetsController()->widgetPlacement(added).saveToMap();

    // The entry is that of a widget made from the class and the new name alone, with the
    // tree's set-up on top.
    std::unique_ptr<QWidget> plain(WidgetFactory::create(
        &fixture->session,
        {{QStringLiteral("className"), className}, {QStringLiteral("objectName"), added->objectName()}}));
    QVERIFY(plain);
    if (!text.isNull()) {
        auto* textWidget = dynamic_cast<BaseTextWidget*>(plain.get());
        QVERIFY(textWidget);
        textWidget->setLocalizedText(text);
    }
    // The set-up is laid over the written properties, so a key such as rowOnPage replaces the
    // value a new widget has by default. Anything else the tree changed would show up as a
    // difference.
    QVariantMap expected = WidgetFactory::write(plain.get());
    for (auto it = setUp.cbegin(); it != setUp.cend(); ++it)
        expected.insert(it.key(), it.value());
    QCOMPARE(json(record.value(QStringLiteral("wgt")).toMap()), json(expected));

    // The widget is the one that loading its entry makes, placed alike on a like form.
    auto other = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    WidgetPlacement loaded;
    loaded.loadFromMap(&fixture->session, record, true);
    QVERIFY(loaded.widget);
    QVERIFY(other->addWidget(loaded, loaded.widget));
    // Called for provider tables alone, and before the live states are read, so whatever it
    // changes in the loaded table is part of the comparison.
    if (className == QLatin1String("ProvidersTableWidget"))
        other->doWidgetsTest();
    QCOMPARE(liveState(added), liveState(loaded.widget));
}

// Runs all tests of the class and returns Qt Test's result, which is 0 when nothing failed. The
// arguments are handed on, so single tests can be chosen on the command line. The caller must
// already have created the QApplication, as the tests make widgets.
int runComponentsTests(int argc, char** argv)
{
    TestComponents test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_components.moc"
