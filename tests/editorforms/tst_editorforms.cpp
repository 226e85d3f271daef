// The widget trees of the editor forms: object names, kinds, sizes, texts, layouts and
// connections, one table row per fact.

#include "animationreferenceitemeditor.h"
#include "boolitemeditor.h"
#include "comboboxedititem.h"
#include "externaldialogitem.h"
#include "favoritestableqsseditor.h"
#include "formhosts.h"
#include "inilabelvalueeditor.h"
#include "intvalueitem.h"
#include "kioskfixture.h"
#include "multiselecteditor.h"
#include "multiselectitem.h"
#include "paddingeditor.h"
#include "popupwidgetshowsettingsdialog.h"
#include "qssaligneditor.h"
#include "standardqsseditor.h"
#include "textediteditdialog.h"
#include "textedititem.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QtTest>

#include <functional>
#include <memory>

// Checks the structure of each editor form through a data table. tree_data() adds rows of form,
// object, kind of fact and expected text, and Qt Test then calls tree() once per row. tree() has
// Forms::make() build the form, looks the object up by its object name, and compares the text from
// fact() with the expected one. Form, session and style record are rebuilt for every row, so a row
// that clicks a button or shows a dialog cannot affect the next.
PELMARK_USE_NAMESPACE

namespace {

// The forms, made fresh for every row; the style panel needs a session with a skin.
struct Forms
{
    // Declared before the form on purpose: members are destroyed in reverse order, so the form
    // goes first, while the session whose address some constructors receive still exists.
    KioskFixture kiosk;
    // Handed by address to StandardQssEditor, so it must live as long as the form and cannot be a
    // local of make().
    WidgetStyle record;
    // The forms are built without a parent, so this pointer is what deletes them.
    std::unique_ptr<QWidget> form;

    // Maps the form name of a table row to a constructor call. Some names differ from the class
    // built: "PropertyEditor" gives a PropertyEditorHost and "ExistsStyleDialogDialog" an
    // ExistsStyleHost. An unknown name returns null, which tree() turns into a failed row. The
    // result stays owned by this struct, so callers must not delete it. A new form needs a branch
    // here and a rows() block in tree_data() with the same spelling.
    QWidget* make(const QString& name)
    {
        // Done before any constructor runs and for every form name, so that no branch below has to
        // care whether its form needs the skin.
        if (!kiosk.theme)
            kiosk.loadSkin({});
        const WidgetProperty property(QStringLiteral("p"));
        // Must hold at least one value, because the ComboboxEditItem branch calls values.first().
        const QList<WidgetPropertyValue> values{WidgetPropertyValue(QString(), QString(), 1)};
        QWidget* w = nullptr;
        if (name == QLatin1String("TextEditItem"))
            w = new TextEditItem(property, values, 0);
        else if (name == QLatin1String("IntValueItem"))
            w = new IntValueItem(property, values, 0, 0, 10);
        else if (name == QLatin1String("ComboboxEditItem"))
            w = new ComboboxEditItem(property, values, values.first(), 0);
        else if (name == QLatin1String("BoolItemEditor"))
            w = new BoolItemEditor(property, values, 0);
        else if (name == QLatin1String("MultiselectItem"))
            w = new MultiselectItem(property, values, 0);
        else if (name == QLatin1String("MultiselectEditor"))
            w = new MultiselectEditor(property, values);
        else if (name == QLatin1String("ExternalDialogItem"))
            w = new ExternalDialogItem(QStringLiteral("k"));
        else if (name == QLatin1String("AnimationReferenceItemEditor"))
            w = new AnimationReferenceItemEditor;
        else if (name == QLatin1String("PropertyEditor"))
            w = new PropertyEditorHost;
        else if (name == QLatin1String("ExistsStyleDialogDialog"))
            w = new ExistsStyleHost;
        else if (name == QLatin1String("PaddingEditor"))
            w = new PaddingEditor(WidgetPadding());
        else if (name == QLatin1String("PopupWidgetShowSettingsDialog"))
            w = new PopupWidgetShowSettingsDialog(PopupShowSettings());
        else if (name == QLatin1String("IniLabelValueEditor"))
            w = new IniLabelValueEditor(&kiosk.session, false, false, false, QString());
        else if (name == QLatin1String("TextEditEditDialog"))
            w = new TextEditEditDialog(QString());
        else if (name == QLatin1String("StandardQssEditor"))
            w = new StandardQssEditor(&kiosk.session, nullptr, &record, QStringLiteral("d"), -1);
        else if (name == QLatin1String("QssAlignEditor"))
            w = new QssAlignEditor;
        else if (name == QLatin1String("FavoritesTableQssEditor"))
            w = new FavoritesTableQssEditor(0);
        // Takes ownership and deletes the form of an earlier call, so a pointer returned before is
        // dangling after the next make(). For an unknown name it just leaves the member empty.
        form.reset(w);
        return w;
    }
};

// Writes the horizontal policy first, then the vertical one, by their enumerator names: a button
// of fixed width that grows in height gives "Fixed/Expanding".
QString policyText(const QSizePolicy& policy)
{
    const QMetaEnum e = QMetaEnum::fromType<QSizePolicy::Policy>();
    return QString::fromLatin1(e.valueToKey(policy.horizontalPolicy())) + QLatin1Char('/')
        + QString::fromLatin1(e.valueToKey(policy.verticalPolicy()));
}

// The layout that holds the object (a widget or a layout), searched below the form.
QLayout* holder(QWidget* form, QObject* object)
{
    // A widget's QObject parent is the widget around it, not the layout that places it, so
    // parent() cannot answer this and the items of the layouts have to be scanned.
    for (QLayout* layout : form->findChildren<QLayout*>()) {
        // Looks at direct items only. Nested layouts are visited on their own because
        // findChildren() is recursive, so the answer is the innermost layout: sbPropertyEditor in
        // IntValueItem yields horizontalLayout, not horizontalLayout_2.
        for (int i = 0; i < layout->count(); ++i) {
            // An item holds a widget, a layout or a spacer, and the accessors that don't apply
            // return null. The object must therefore not be null, or a spacer would match it.
            QLayoutItem* item = layout->itemAt(i);
            if (item->widget() == object || item->layout() == object)
                return layout;
        }
    }
    // Reached for an object that no layout places, such as the form itself or its outermost
    // layout.
    return nullptr;
}

// Gives "row,column,rowSpan,columnSpan", counted from zero within the innermost grid. "0,0,3,1"
// for lbBgImagePreview means the top left cell, stretched over three rows and one column.
QString cellText(QWidget* form, QObject* object)
{
    // The cast also accepts null, so an object in no layout and one in a box layout both end up as
    // "<no grid>".
    auto* grid = qobject_cast<QGridLayout*>(holder(form, object));
    if (!grid)
        return QStringLiteral("<no grid>");
    // getItemPosition() wants the item's index, which holder() does not return, so the items are
    // walked a second time.
    for (int i = 0; i < grid->count(); ++i) {
        QLayoutItem* item = grid->itemAt(i);
        if (item->widget() == object || item->layout() == object) {
            int row, column, rowSpan, columnSpan;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            return QStringLiteral("%1,%2,%3,%4").arg(row).arg(column).arg(rowSpan).arg(columnSpan);
        }
    }
    // holder() chose this grid because the object is among its items, so the loop has already
    // returned; this line only completes the function.
    return QString();
}

// One fact of an object as text.
QString fact(QWidget* form, QObject* object, const QString& what)
{
    // Either cast may give null. The "size", "policy" and "shown" facts use the widget and
    // "margins" uses the layout without a check, so a table row must ask them only of an object of
    // that kind. A word with no branch of its own is read as a Qt property further down.
    auto* widget = qobject_cast<QWidget*>(object);
    auto* layout = qobject_cast<QLayout*>(object);
    if (what == QLatin1String("class")) {
        QString name = QString::fromLatin1(object->metaObject()->className());
        // A form that is a dialog is reported by its base class, which is why the PaddingEditor
        // row expects "QDialog". Child objects keep their own class name, as animationItemEditor
        // shows.
        if (object == form && qobject_cast<QDialog*>(object))
            name = QStringLiteral("QDialog");
        return name;
    }
    // The form has not been shown in such a row, so this is the size it has straight after
    // construction.
    if (what == QLatin1String("size"))
        return QStringLiteral("%1x%2").arg(widget->width()).arg(widget->height());
    if (what == QLatin1String("policy"))
        return policyText(widget->sizePolicy());
    // The order is left, top, right, bottom, so "10,0,0,0" is an indent of 10 on the left only.
    if (what == QLatin1String("margins")) {
        const QMargins m = layout->contentsMargins();
        return QStringLiteral("%1,%2,%3,%4").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom());
    }
    // An object without a holder and a holder without an object name both give an empty string.
    if (what == QLatin1String("in")) {
        QLayout* parent = holder(form, object);
        return parent ? parent->objectName() : QString();
    }
    if (what == QLatin1String("cell"))
        return cellText(form, object);
    // Order counts as well as wording: the texts are joined by index, so moving an entry in the
    // combo box fails the row.
    if (what == QLatin1String("items")) {
        auto* combo = qobject_cast<QComboBox*>(object);
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts.join(QLatin1Char('|'));
    }
    // isVisible() would be false for every child here, since the form is not on screen. isHidden()
    // tells whether the child itself was hidden, which singles out lbImage in ExternalDialogItem.
    if (what == QLatin1String("shown"))
        return widget->isHidden() ? QStringLiteral("hidden") : QStringLiteral("shown");
    if (what == QLatin1String("click")) {
        auto* dialog = qobject_cast<QDialog*>(form);
        // The dialog has to be visible before the click, because its visibility afterwards is what
        // tells whether the button closed it. show() returns at once, unlike exec(), so the click
        // can follow directly.
        dialog->show();
        qobject_cast<QAbstractButton*>(object)->click();
        // Must be tested before the result: a dialog that was never finished has result 0, which
        // equals Rejected, and would otherwise pass for "rejected".
        if (dialog->isVisible())
            return QStringLiteral("open");
        return dialog->result() == QDialog::Accepted ? QStringLiteral("accepted")
                                                     : QStringLiteral("rejected");
    }
    // Reads a declared or dynamic property by name. A misspelt word gives an invalid variant, and
    // the marker text below then shows up in the failure message in place of an empty string.
    const QVariant value = object->property(what.toLatin1().constData());
    if (!value.isValid())
        return QStringLiteral("<no property %1>").arg(what);
    // Needed because a QSize variant has no text form and toString() would give an empty string.
    if (value.userType() == QMetaType::QSize)
        return QStringLiteral("%1x%2").arg(value.toSize().width()).arg(value.toSize().height());
    // Works for labels only, because of the cast. Values other than AlignCenter come out in
    // hexadecimal without a prefix, so flags of 0x81 read "81".
    if (what == QLatin1String("alignment")) {
        const int flags = int(qobject_cast<QLabel*>(object)->alignment());
        return flags == int(Qt::AlignCenter) ? QStringLiteral("center") : QString::number(flags, 16);
    }
    if (value.userType() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Only the presence of a picture is reported, here and for icons below; a different image in
    // the same place still passes.
    if (value.userType() == QMetaType::QPixmap)
        return value.value<QPixmap>().isNull() ? QStringLiteral("no pixmap") : QStringLiteral("pixmap");
    if (value.userType() == QMetaType::QIcon)
        return value.value<QIcon>().isNull() ? QStringLiteral("no icon") : QStringLiteral("icon");
    // Covers values that convert to a number but not to text. Plain integers convert to both and
    // fall through to toString(), with the same decimal result.
    if (value.canConvert<int>() && !value.canConvert<QString>())
        return QString::number(value.toInt());
    // Doubles land here too, such as the "99.99" maximum of sbEditBorderRadius. A type without a
    // text conversion gives an empty string, so an expected "" would not reveal it.
    return value.toString();
}

}  // namespace

// Holds no members, so rows can share nothing through the test object.
class TestEditorForms : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs this with tree() by the "_data" suffix and runs it first; renaming one slot
    // without the other would leave tree() without its rows.
    void tree_data();
    void tree();
};

void TestEditorForms::tree_data()
{
    // Column names and types must match the QFETCH lines in tree(), and their order must match the
    // order in which the row lambda streams its values.
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("object");  // empty: the form itself
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");
    // Numbers the rows so that each tag is unique and can be found in the table. The eight
    // TextEditItem rows take 1 to 8, so the next tag is "9 IntValueItem  size", with two blanks
    // around the empty object name. Inserting a row shifts all later numbers.
    int n = 0;
    const auto row = [&n](const char* form, const char* object, const char* what, const QString& expected) {
        QTest::addRow("%d %s %s %s", ++n, form, object, what)
            << QString::fromLatin1(form) << QString::fromLatin1(object) << QString::fromLatin1(what)
            << expected;
    };
    // Each inner triple is object, fact, expected text. The expected text is decoded as UTF-8,
    // while names and fact words are taken as Latin-1.
    const auto rows = [&row](const char* form, std::initializer_list<std::array<const char*, 3>> list) {
        for (const auto& r : list)
            row(form, r[0], r[1], QString::fromUtf8(r[2]));
    };

    // The first argument must be spelt as in Forms::make(); it selects the constructor and does
    // not have to be the class name.
    rows("TextEditItem",
         {{"", "objectName", "TextEditItem"},
          {"", "size", "354x120"},
          {"", "windowTitle", "Form"},
          {"verticalLayout", "spacing", "0"},
          {"verticalLayout", "margins", "0,0,0,0"},
          {"leTextEditItem", "class", "QLineEdit"},
          {"leTextEditItem", "policy", "Expanding/Expanding"},
          {"leTextEditItem", "in", "verticalLayout"}});
    // Two layouts are nested here: the spin box sits in horizontalLayout, which itself sits in
    // horizontalLayout_2, the one whose margins are checked.
    rows("IntValueItem",
         {{"", "size", "265x76"},
          {"", "windowTitle", "Form"},
          {"horizontalLayout_2", "spacing", "0"},
          {"horizontalLayout_2", "margins", "0,0,0,0"},
          {"horizontalLayout", "in", "horizontalLayout_2"},
          {"sbPropertyEditor", "class", "QSpinBox"},
          {"sbPropertyEditor", "policy", "Expanding/Expanding"},
          {"sbPropertyEditor", "in", "horizontalLayout"}});
    rows("ComboboxEditItem",
         {{"", "size", "250x50"},
          {"verticalLayout", "spacing", "0"},
          {"verticalLayout", "margins", "0,0,0,0"},
          {"comboBox", "class", "QComboBox"},
          {"comboBox", "policy", "Expanding/Expanding"}});
    rows("BoolItemEditor",
         {{"", "size", "215x44"},
          {"horizontalLayout", "spacing", "0"},
          {"horizontalLayout", "margins", "10,0,0,0"},
          {"cbBoolItem", "class", "QCheckBox"},
          {"cbBoolItem", "text", ""},
          {"cbBoolItem", "policy", "Expanding/Expanding"}});
    // Style sheets are compared character by character, blanks included, so reformatting one in
    // the form fails its row even if it looks the same on screen.
    rows("MultiselectItem",
         {{"", "size", "203x89"},
          {"", "policy", "Expanding/Expanding"},
          {"", "windowTitle", "Form"},
          {"verticalLayout", "spacing", "0"},
          {"verticalLayout", "margins", "0,0,0,0"},
          {"horizontalLayout", "spacing", "3"},
          {"horizontalLayout", "margins", "0,0,0,0"},
          {"horizontalLayout", "in", "verticalLayout"},
          {"lePropertyValue", "class", "QLineEdit"},
          {"lePropertyValue", "readOnly", "true"},
          {"lePropertyValue", "styleSheet", "#lePropertyValue{border : 0px}"},
          {"lePropertyValue", "policy", "Expanding/Expanding"},
          {"tbPropertyEdit", "class", "QToolButton"},
          {"tbPropertyEdit", "text", "..."},
          {"tbPropertyEdit", "toolButtonStyle", "1"},
          {"tbPropertyEdit", "policy", "Fixed/Expanding"}});
    // The empty text and the pixmap of lbAccept belong together: a QLabel shows one or the other,
    // and setting a pixmap clears the text.
    rows("MultiselectEditor",
         {{"", "size", "273x403"},
          {"", "policy", "Expanding/Expanding"},
          {"horizontalLayout", "in", "verticalLayout"},
          {"lbAccept", "class", "QLabel"},
          {"lbAccept", "text", ""},
          {"lbAccept", "pixmap", "pixmap"},
          {"lbAccept", "in", "horizontalLayout"},
          {"lbReject", "pixmap", "pixmap"},
          {"tvMultiSelect", "class", "QTableView"},
          {"tvMultiSelect", "styleSheet", "#tvMultiSelect{\n\tborder: 0px;\n}"},
          {"tvMultiSelect", "selectionMode", "0"},
          {"tvMultiSelect", "showGrid", "false"},
          {"tvMultiSelect", "in", "verticalLayout"}});
    rows("ExternalDialogItem",
         {{"", "size", "161x43"},
          {"", "windowTitle", "Form"},
          {"horizontalLayout", "spacing", "0"},
          {"horizontalLayout", "margins", "0,0,0,0"},
          {"lbImage", "class", "QLabel"},
          {"lbImage", "text", "..."},
          {"lbImage", "shown", "hidden"},
          {"lineEdit", "class", "QLineEdit"},
          {"lineEdit", "readOnly", "true"},
          {"lineEdit", "policy", "Expanding/Expanding"},
          {"tbReset", "class", "QToolButton"},
          {"tbReset", "text", "..."},
          {"tbReset", "icon", "icon"},
          {"tbReset", "policy", "Fixed/Expanding"},
          {"toolButton", "class", "QToolButton"},
          {"toolButton", "icon", "icon"},
          {"toolButton", "policy", "Fixed/Expanding"}});
    // The combo boxes span columns 1 and 2, except cbOnTimer, which keeps to column 1 to leave
    // column 2 of its row to teTimerInterval.
    rows("AnimationReferenceItemEditor",
         {{"", "size", "248x216"},
          {"", "windowTitle", "Form"},
          {"gridLayout", "in", "verticalLayout"},
          {"label", "text", "On show"},
          {"label", "cell", "0,0,1,1"},
          {"cbOnShow", "cell", "0,1,1,2"},
          {"label_2", "text", "On hide"},
          {"cbOnHide", "cell", "1,1,1,2"},
          {"label_3", "text", "Action(click)"},
          {"cbOnClick", "cell", "2,1,1,2"},
          {"label_4", "text", "By timer"},
          {"label_4", "cell", "3,0,1,1"},
          {"cbOnTimer", "cell", "3,1,1,1"},
          {"teTimerInterval", "class", "QTimeEdit"},
          {"teTimerInterval", "cell", "3,2,1,1"},
          {"teTimerInterval", "policy", "Maximum/Fixed"}});
    // Objects on the tab pages are found like any others, since both the name lookup and the
    // layout search go down through all levels.
    rows("PropertyEditor",
         {{"", "objectName", "PropertyEditor"},
          {"", "size", "218x480"},
          {"", "windowTitle", ""},
          {"tabWidget", "class", "QTabWidget"},
          {"tabWidget", "minimumSize", "1x1"},
          {"tabWidget", "currentIndex", "0"},
          {"propertiesView", "class", "QTableView"},
          {"propertiesView", "in", "verticalLayout_2"},
          {"animationItemEditor", "class", "AnimationReferenceItemEditor"},
          {"animationItemEditor", "in", "verticalLayout_6"},
          {"lbNoThemeForAnimations", "alignment", "center"}});
    // Clicking pbOk is expected to leave this dialog open, while pbCancel closes it as rejected.
    rows("ExistsStyleDialogDialog",
         {{"", "class", "QDialog"},
          {"", "size", "563x398"},
          {"", "windowTitle", "Exists styles"},
          {"tableView", "in", "verticalLayout"},
          {"cbApplyToAllInForm", "checked", "false"},
          {"cbApplyToAll", "checked", "false"},
          {"pbCancel", "in", "horizontalLayout"},
          {"pbOk", "click", "open"},
          {"pbCancel", "click", "rejected"}});
    // The check box spans both columns and parts the common value in row 0 from the four sides in
    // rows 2 to 5. The two click rows each get a new dialog, so accepting in one does not
    // influence the other.
    rows("PaddingEditor",
         {{"", "class", "QDialog"},
          {"", "size", "268x283"},
          {"", "windowTitle", "Dialog"},
          {"gridLayout", "in", "verticalLayout"},
          {"label", "text", "Common"},
          {"label", "cell", "0,0,1,1"},
          {"sbCommon", "cell", "0,1,1,1"},
          {"cbCustomPadding", "text", "Custom padding"},
          {"cbCustomPadding", "cell", "1,0,1,2"},
          {"label_2", "text", "Left"},
          {"sbLeft", "cell", "2,1,1,1"},
          {"label_3", "text", "Right"},
          {"sbRight", "cell", "3,1,1,1"},
          {"label_4", "text", "Top"},
          {"sbTop", "cell", "4,1,1,1"},
          {"label_5", "text", "Bottom"},
          {"sbBottom", "cell", "5,1,1,1"},
          {"pbCancel", "text", "Cancel"},
          {"pbOk", "text", "Ok"},
          {"pbOk", "in", "horizontalLayout"},
          {"pbOk", "click", "accepted"},
          {"pbCancel", "click", "rejected"}});
    // Wording is matched exactly, so an edit to a label or a combo box entry in the form has to be
    // repeated here.
    rows("PopupWidgetShowSettingsDialog",
         {{"", "class", "QDialog"},
          {"", "size", "387x423"},
          {"", "windowTitle", "Top widget show settings"},
          {"gridLayout", "in", "verticalLayout"},
          {"label", "text", "Pays in paybox"},
          {"label", "cell", "0,0,1,1"},
          {"cbPayboxCount", "cell", "0,1,1,1"},
          {"cbPayboxCount", "policy", "Expanding/Fixed"},
          {"cbPayboxCount", "items", "Not used|No pays|Pay exists"},
          {"label_2", "text", "Inpus summ"},
          {"cbInputSumm", "cell", "1,1,1,1"},
          {"cbInputSumm", "policy", "Expanding/Fixed"},
          {"cbInputSumm", "items", "Not used|Equals 0|More then 0"},
          {"label_3", "text", "Odd"},
          {"cbOdd", "cell", "2,1,1,1"},
          {"cbOdd", "items", "Not used|Equals 0|More then 0"},
          {"label_4", "text", "If used on virtual top scrren be hidden on this screens:"},
          {"label_4", "in", "verticalLayout"},
          {"lvScreens", "class", "QListView"},
          {"lvScreens", "in", "verticalLayout"},
          {"pbCancel", "in", "horizontalLayout"},
          {"pbCancel", "text", "Cancel"},
          {"pbOk", "text", "Ok"},
          {"pbOk", "click", "accepted"},
          {"pbCancel", "click", "rejected"}});
    // The adjacent literals of the label_3 text are joined by the compiler into one string, so the
    // blanks at their ends are part of the expected text.
    rows("IniLabelValueEditor",
         {{"", "size", "618x544"},
          {"", "windowTitle", "Ini label settings"},
          {"label", "text", "Macroses"},
          {"cbMacros", "cell", "0,1,1,1"},
          {"cbMacros", "policy", "Expanding/Fixed"},
          {"pbAddMacros", "text", "Insert"},
          {"pbAddMacros", "cell", "0,2,1,1"},
          {"label_2", "text", "File references"},
          {"cbFileRefs", "cell", "1,1,1,1"},
          {"pbInsertFile", "text", "Insert"},
          {"pbInsertFile", "cell", "1,2,1,1"},
          {"cbHideZeroInputSumm", "text", "Hide label when current input summ is zero"},
          {"cbHideIfPayboxZero", "text", "Hide label when paybox pays count is zero"},
          {"cbHideIfMinimumSummIsNull", "text", "Hide if minimum pay for provider is zero"},
          {"label_3", "text",
           "Square qoutes [...] used for macros block. If macros block value not set or default, then block "
           "is "
           "hidden. Block can contains any text and one macros."},
          {"label_3", "styleSheet", "QLabel{\n\tcolor: rgb(255, 0, 0);\n}"},
          {"label_3", "wordWrap", "true"},
          {"label_3", "alignment", "center"},
          {"textEdit", "class", "QTextEdit"},
          {"textEdit", "in", "verticalLayout"},
          {"pbOk", "in", "horizontalLayout"},
          {"pbOk", "click", "accepted"},
          {"pbCancel", "click", "rejected"}});
    rows("TextEditEditDialog",
         {{"", "size", "390x517"},
          {"", "windowTitle", "Dialog"},
          {"textEdit", "class", "QTextEdit"},
          {"textEdit", "in", "verticalLayout"},
          {"horizontalLayout", "in", "verticalLayout"},
          {"pbCancel", "text", "Cancel"},
          {"pbOk", "text", "Ok"},
          {"pbOk", "click", "accepted"},
          {"pbCancel", "click", "rejected"}});
    // The text "d" of lbStyleDescrioption is the description that Forms::make() passes to the
    // constructor. Cells count within the nearest grid, so wgtTextColorPreview and
    // cbBackgroundStretch can both be at "3,0,1,2" without overlapping: they lie in different
    // grids. "0x30" is a size, width 0 and height 30, not a hexadecimal number.
    rows("StandardQssEditor",
         {{"", "objectName", "StandardQssEditor"},
          {"", "size", "336x568"},
          {"", "windowTitle", "Form"},
          {"verticalLayout", "spacing", "1"},
          {"verticalLayout", "margins", "1,1,1,1"},
          {"line", "class", "QFrame"},
          {"line", "frameShape", "4"},
          {"line", "lineWidth", "2"},
          {"line", "frameShadow", "32"},
          {"horizontalLayout", "spacing", "1"},
          {"tbCopyStyle", "toolTip", "Copy style part to clipboard"},
          {"tbCopyStyle", "text", "..."},
          {"tbCopyStyle", "icon", "icon"},
          {"tbCopyStyle", "in", "horizontalLayout"},
          {"tbPasteStyle", "toolTip", "Paste style part from clipboard"},
          {"tbPasteStyle", "icon", "icon"},
          {"lbStyleDescrioption", "text", "d"},
          {"lbStyleDescrioption", "wordWrap", "true"},
          {"lbStyleDescrioption", "alignment", "center"},
          {"lbStyleDescrioption", "policy", "Expanding/Preferred"},
          {"gridLayout", "sizeConstraint", "4"},
          {"wgtBgColorPreview", "cell", "1,0,1,2"},
          {"wgtBgColorPreview", "minimumSize", "50x50"},
          {"horizontalLayout_2", "margins", "0,9,9,9"},
          {"lbEditBgColor", "text", "Background"},
          {"tbEditBgColor", "text", "color"},
          {"tbEditBgColor", "policy", "Expanding/Fixed"},
          {"tbEditBgGradient", "text", "gradient"},
          {"pbRemoveBgColor", "text", "remove"},
          {"gbBackgroundImage", "cell", "2,0,1,2"},
          {"gbBackgroundImage", "title", "Background-image"},
          {"lbBgImagePreview", "text", "Image preview"},
          {"lbBgImagePreview", "maximumSize", "150x150"},
          {"lbBgImagePreview", "cell", "0,0,3,1"},
          {"tbEditBgImage", "class", "QToolButton"},
          {"tbEditBgImage", "text", "Browse"},
          {"tbEditBgImage", "cell", "0,1,1,1"},
          {"tbBrowseTextureImage", "class", "QPushButton"},
          {"tbBrowseTextureImage", "text", "Texture part"},
          {"tbBrowseTextureImage", "cell", "1,1,1,1"},
          {"pbRemoveImage", "text", "Remove"},
          {"pbRemoveImage", "cell", "2,1,1,1"},
          {"cbBackgroundStretch", "text", "Fit to border"},
          {"cbBackgroundStretch", "cell", "3,0,1,2"},
          {"backgroundAlignEditor", "class", "QssAlignEditor"},
          {"backgroundAlignEditor", "cell", "4,0,1,2"},
          {"backgroundAlignEditor", "minimumSize", "0x30"},
          {"backgroundAlignEditor", "policy", "Expanding/Expanding"},
          {"cbBackGroundRepeat", "text", "tiled"},
          {"cbBackGroundRepeat", "cell", "5,0,1,2"},
          {"wgtTextColorPreview", "cell", "3,0,1,2"},
          {"lbEditColor", "text", "Text color"},
          {"tbEditTextColor", "text", "color"},
          {"tbEditTextGradient", "text", "gradient"},
          {"lbEditFont", "text", "Font"},
          {"lbEditFont", "cell", "4,0,1,1"},
          {"tbEditFont", "text", "edit font"},
          {"tbEditFont", "cell", "4,1,1,1"},
          {"lbEditBorderWidth", "text", "Border(width)"},
          {"sbEditBorderWidth", "cell", "5,1,1,1"},
          {"sbEditBorderWidth", "maximum", "20"},
          {"sbEditBorderWidth", "minimum", "0"},
          {"lbEditBorderStyle", "text", "Border(style)"},
          {"cbEditBorderStyle", "cell", "6,1,1,1"},
          {"cbEditBorderStyle", "items",
           "None|Dotted|Dashes|Solid|Double|Dash-Dot|Dot-Dash-Dot|Groove|Ridge|Inset|Outset"},
          {"wgtBorderColorPreview", "cell", "8,0,1,2"},
          {"lbEditBorderColor", "text", "Border(color)"},
          {"tbEditBorderColor", "text", "color"},
          {"tbEditBorderGradient", "text", "gradient"},
          {"lbEditBorderRadius", "text", "Border(radius)"},
          {"sbEditBorderRadius", "cell", "9,1,1,1"},
          {"sbEditBorderRadius", "decimals", "2"},
          {"sbEditBorderRadius", "maximum", "99.99"}});
    // The same class is embedded in StandardQssEditor as backgroundAlignEditor; here it is built
    // alone, so its own default size and inner grid are checked.
    rows("QssAlignEditor",
         {{"", "size", "239x90"},
          {"", "windowTitle", "Form"},
          {"cbAlignLeft", "text", "left"},
          {"cbAlignLeft", "cell", "0,0,1,1"},
          {"cbAlignRight", "text", "right"},
          {"cbAlignRight", "cell", "0,1,1,1"},
          {"cbAlignTop", "text", "top"},
          {"cbAlignTop", "cell", "1,0,1,1"},
          {"cbAlignBottom", "text", "bottom"},
          {"cbAlignBottom", "cell", "1,1,1,1"},
          {"cbAlignVCenter", "text", "center"},
          {"cbAlignVCenter", "cell", "2,0,1,1"}});
    // Each image has one grid row, with its label in column 0 and its button in column 1.
    rows("FavoritesTableQssEditor",
         {{"", "size", "295x300"},
          {"", "windowTitle", "Form"},
          {"lbFavoritesQssEditorDescription", "in", "verticalLayout"},
          {"lbFavoritesQssEditorDescription", "wordWrap", "true"},
          {"lbFavoritesQssEditorDescription", "alignment", "center"},
          {"lbEditFavoritesNextImage", "cell", "0,0,1,1"},
          {"tbEditFavoritesNextImage", "cell", "0,1,1,1"},
          {"lbEditFavoritesPrevImage", "cell", "1,0,1,1"},
          {"tbEditFavoritesPrevImage", "cell", "1,1,1,1"},
          {"tbEditFavoritesPrevImage", "class", "QToolButton"}});
}

void TestEditorForms::tree()
{
    // QFETCH finds a column by the variable's name and needs the same type, so these four lines
    // change together with the addColumn() calls.
    QFETCH(QString, form);
    QFETCH(QString, object);
    QFETCH(QString, what);
    QFETCH(QString, expected);
    // A local, so the form and its session are destroyed at the end of the row, also when a failed
    // check returns early.
    Forms forms;
    QWidget* top = forms.make(form);
    // QVERIFY2 leaves the function on failure, and the message names the unknown form; the lookup
    // below can rely on a valid pointer.
    QVERIFY2(top, qPrintable(form));
    // Searches for QObject and not QWidget because many rows name a layout. The search is
    // recursive and returns a single match, so an object name should be unique within its form.
    QObject* target = object.isEmpty() ? static_cast<QObject*>(top) : top->findChild<QObject*>(object);
    QVERIFY2(target, qPrintable(object));
    // Both sides are text whatever the fact, so a mismatch prints the actual and the expected
    // value in the same notation the table uses.
    QCOMPARE(fact(top, target, what), expected);
}

// Supplies main() and creates the application object first, which must exist before any widget is
// constructed.
QTEST_MAIN(TestEditorForms)
#include "tst_editorforms.moc"
