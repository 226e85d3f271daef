/*
 * Shows the properties of the selected widgets as a two-column table and applies the user's edits.
 * The constructor builds the rows through updateProperties() and prepareProperties(): common rows
 * first, then those that classTable() gives for the class. Each cell reports to processEdit(),
 * which drops unchanged values, handles the grid position itself and passes other keys to the
 * class's applier. Cells are known by their row number, which is also the key of shownValues, so
 * the table and that record must change together. showPlacement() works the other way and brings a
 * widget's new position into the cells.
 */
#include "propertyeditor.h"
#include "propertyrowkeys.h"

#include "basetextscalewidget.h"
#include "boolitemeditor.h"
#include "comboboxedititem.h"
#include "externaldialogitem.h"
#include "formproject.h"
#include "intvalueitem.h"
#include "kioskwidgetutils.h"
#include "sessionmanager.h"
#include "terminaltheme.h"
#include "textedititem.h"
#include "ui_propertyeditor.h"
#include "valuedialogs.h"
#include "widgetnames.h"
#include "widgetscontroller.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QStandardItem>
#include <QtDebug>

namespace {

// The range of the grid rows.
constexpr int kGridMinimum = -1;
constexpr int kGridMaximum = 1280;

// One source shared by all editors; being a local static, it exists from the first call, whatever
// the order of initialisation.
std::function<ServerFilesContainer*()>& serverFilesSource()
{
    static std::function<ServerFilesContainer*()> source;
    return source;
}

}  // namespace

PropertyEditor::PropertyEditor(SessionManager* sessionManager, const QList<QWidget*>& widgets,
                               const WidgetPlacement& selectionPlacement, qint64 screenProviderId,
                               WidgetsController* formController, QWidget* parent)
    : PropertyEditorInterface(parent)
    , ui(new Ui::PropertyEditor)
    , session(sessionManager)
    , placement(selectionPlacement)
    , providerId(screenProviderId)
    , controller(formController)
{
    WidgetProperty::registerMetaTypes();
    ui->setupUi(this);
    // A null entry selects nothing: the panel works on the widgets there are.
    QList<QWidget*> present;
    // The pointers kept for later are QPointers, since a widget may be destroyed while the panel
    // is open; the plain list serves the constructor alone.
    for (QWidget* widget : widgets) {
        if (widget) {
            present << widget;
            selectedWidgets << QPointer<QWidget>(widget);
        }
    }
    model = new QStandardItemModel(this);
    if (!present.isEmpty()) {
        // The first widget stands for the whole selection: its class picks the rows and its values
        // are shown in them.
        currentWidget = present.first();
        sameClass = true;
        if (present.size() > 1) {
            // Two TextLabels keep sameClass true, while a TextLabel and a PushButton clear it, and
            // then only the position rows are built.
            const QString first = kioskClassName(present.first());
            for (QWidget* widget : qAsConst(present)) {
                if (kioskClassName(widget) != first) {
                    sameClass = false;
                    break;
                }
            }
        }
        // The view has to have the model before the rows are built, because setIndexWidget()
        // ignores an index of a model that is not the view's.
        ui->propertiesView->setModel(model);
        ui->propertiesView->horizontalHeader()->setStretchLastSection(true);
        ui->propertiesView->verticalHeader()->hide();
        updateProperties(currentWidget);
    }
    // Hidden first, so that it stays hidden with an empty selection; loadAnimationProperties()
    // shows it again when a theme is open.
    ui->animationItemEditor->hide();
    if (currentWidget)
        loadAnimationProperties();
}

PropertyEditor::~PropertyEditor()
{
    delete ui;
}

// The table is static, so the entry pointers handed out by classEntry() and kept in classRows stay
// valid. Codes must be unique and not 0, which typeCode() returns for an unknown class, and
// prepareProperties() tests 19 and 20 by number.
const QVector<PropertyEditor::ClassEntry>& PropertyEditor::classTable()
{
    // The classes the panel knows: the rows each adds and the slot that applies their
    // edits. A class without rows of its own gets only the common rows; one without an
    // applier ignores every edit but the common ones.
    static const QVector<ClassEntry> table{
        {"TextLabel", 1, &PropertyEditor::prepareForLabel, &PropertyEditor::processForLabel},
        {"PushButton", 2, &PropertyEditor::prepareForButton, &PropertyEditor::processForButton},
        {"ProvidersTableWidget", 3, &PropertyEditor::prepareForProviderTableWidget,
         &PropertyEditor::processForProviderTableWidget},
        {"GroupBox", 5, nullptr, nullptr},
        {"ParameterLineEdit", 6, &PropertyEditor::prepareForParameterLineEdit,
         &PropertyEditor::processForParameterLineEdit},
        {"KeyboardDigital", 7, nullptr, nullptr},
        {"KeyboardFull", 8, nullptr, nullptr},
        {"ToolButton", 9, &PropertyEditor::prepareForToolButton, &PropertyEditor::processForToolButton},
        {"SummLine", 10, &PropertyEditor::prepareForSummLine, &PropertyEditor::processForSummLine},
        {"CustomImage", 11, nullptr, nullptr},
        {"ScrollableList", 12, &PropertyEditor::prepareForScrollableList,
         &PropertyEditor::processForSCrollableList},
        {"TextBrowser", 13, &PropertyEditor::prepareForTextBrowser, &PropertyEditor::processForTextBrowser},
        {"ListWidget", 14, &PropertyEditor::prepareForListWidget, &PropertyEditor::processForListWidget},
        {"LinkButton", 15, &PropertyEditor::prepareForLinkButton, &PropertyEditor::processForLinkButton},
        {"PayPackTableWidget", 16, &PropertyEditor::prepareForPayPackTable,
         &PropertyEditor::processForPayPackTable},
        {"LanguageButton", 17, &PropertyEditor::prepareForLanguageButton,
         &PropertyEditor::processForLanguageButton},
        {"DigitalKeyboardButton", 18, &PropertyEditor::prepareForCustomDigitalKeyboardButton,
         &PropertyEditor::processForCustomDigitalKeyboardButton},
        {"CustomDigitalKeyboard", 19, nullptr, nullptr},
        {"CustomFullKeyboard", 20, nullptr, nullptr},
        {"FullKeyboardButton", 21, &PropertyEditor::prepareForCustomFullKeyboardButton,
         &PropertyEditor::processForCustomFullKeyboardButton},
        {"ProviderSearchButton", 22, &PropertyEditor::prepareForProviderSearchButton,
         &PropertyEditor::processForProviderSearchButton},
        {"LineEdit", 23, &PropertyEditor::prepareForLineEdit, &PropertyEditor::processForLineEdit},
        {"DateChooseWidget", 24, nullptr, nullptr},
        {"BackgroundWidget", 25, nullptr, nullptr},
        {"GifImage", 26, &PropertyEditor::addGifFileRow, nullptr},
        {"SwfWidget", 27, &PropertyEditor::prepareForSwfWidget, &PropertyEditor::processForSwfWidget},
        {"InformationTabButton", 28, &PropertyEditor::prepareForInformationTabButton,
         &PropertyEditor::processInformationTabButton},
        {"IniLabel", 29, &PropertyEditor::prepareForIniLabel, &PropertyEditor::processForIniLabel},
        {"SoundFilePlayer", 30, &PropertyEditor::addSoundFileRow, nullptr},
        {"PluginViewContainer", 31, &PropertyEditor::prepareForPluginViewContainer,
         &PropertyEditor::processForPluginViewContainer},
        {"PopupWidget", 32, &PropertyEditor::prepareForPopupWidget, &PropertyEditor::processForPopupWidget},
        {"ConnectionStatusWidget", 33, &PropertyEditor::prepareForConnStatusWidget,
         &PropertyEditor::processForConnStatusWidget},
    };
    return table;
}

const PropertyEditor::ClassEntry* PropertyEditor::classEntry(const QString& className)
{
    for (const ClassEntry& entry : classTable()) {
        if (className == QLatin1String(entry.className))
            return &entry;
    }
    return nullptr;
}

quint8 PropertyEditor::typeCode(const QString& className)
{
    const ClassEntry* entry = classEntry(className);
    return entry ? entry->code : 0;
}

// Undoes what addTextRow() does for display: a backslash followed by "n" becomes one line break.
// This also lets the user type a break into a one-line field.
QString PropertyEditor::restoreLineBreaks(const QString& text)
{
    QString result = text;
    result.replace(QLatin1String("\\n"), QStringLiteral("\n"));
    return result;
}

void PropertyEditor::setServerFilesSource(std::function<ServerFilesContainer*()> source)
{
    serverFilesSource() = std::move(source);
}

ServerFilesContainer* PropertyEditor::serverFiles()
{
    const auto& source = serverFilesSource();
    // Null when no source was set or an empty function was given, so callers have to check.
    return source ? source() : nullptr;
}

// A destroyed widget's QPointer turns null and is skipped, so the result can be shorter than
// selectedWidgets, even empty; the order of selection stays.
QList<QWidget*> PropertyEditor::liveWidgets() const
{
    QList<QWidget*> widgets;
    for (const QPointer<QWidget>& widget : selectedWidgets) {
        if (widget)
            widgets << widget.data();
    }
    return widgets;
}

// ---- the table ----

void PropertyEditor::updateProperties(QWidget* widget)
{
    // Row numbers start again from 0, so the record of shown values has to be emptied with the
    // model; an old entry could make a real edit look unchanged.
    model->clear();
    shownValues.clear();
    ui->tabWidget->setCurrentIndex(0);
    const WidgetNames names;
    // Both values go into one arg() call, so a "%2" inside the description is not replaced by the
    // object name.
    setWindowTitle(
        QStringLiteral("%1 (%2)").arg(names.description(widget->objectName()), widget->objectName()));
    prepareProperties();
}

void PropertyEditor::prepareProperties()
{
    // Set before any row is made, because the steps below and later applyForClass() depend on it;
    // null for a class the table does not know.
    classRows = classEntry(kioskClassName(currentWidget.data()));
    widgetType = classRows ? classRows->code : 0;
    prepareForFormInfo();
    if (sameClass) {
        if (classRows && classRows->prepareRows)
            (this->*classRows->prepareRows)();
        // The cast gives null for a widget without text scaling, and the row is then left out.
        // With several widgets the state shown is that of the first.
        if (const auto* scaled = dynamic_cast<BaseTextScaleWidget*>(currentWidget.data()))
            addBoolRow(tr("auto size text"), RowKey::autoSizeText, scaled->autoSizeText());
        // Codes 19 and 20 are CustomDigitalKeyboard and CustomFullKeyboard, which get no style
        // row.
        if (session && session->currentTheme() && widgetType != 19 && widgetType != 20)
            prepareStyleRow();
    }
    // Set again on each build, since clearing the model removes the header items as well.
    model->setHorizontalHeaderLabels({tr("property"), tr("value")});
    ui->propertiesView->resizeRowsToContents();
}

void PropertyEditor::prepareForFormInfo()
{
    // One name cannot stand for several widgets, so a larger selection has no such row.
    if (selectedWidgets.size() == 1) {
        addTextRow(tr("name"), RowKey::objectName, currentWidget->objectName(), false);
        // No edit renames the widget: the name is shown read-only.
        if (auto* field = ui->propertiesView->indexWidget(model->index(model->rowCount() - 1, 1))
                              ->findChild<QLineEdit*>())
            field->setReadOnly(true);
    }
    // showPlacement() finds the cells from here, so X, Y, Width and Height must stay four
    // neighbouring rows in this order. With the name row above, gridRow is 1, otherwise 0.
    gridRow = model->rowCount();
    addIntRow(tr("X"), RowKey::formItemX, placement.x, kGridMinimum, kGridMaximum);
    addIntRow(tr("Y"), RowKey::formItemY, placement.y, kGridMinimum, kGridMaximum);
    // The placement holds edges, not sizes: x 10 and x1 50 are shown as width 40.
    addIntRow(tr("Width"), RowKey::formItemW, placement.x1 - placement.x, kGridMinimum, kGridMaximum);
    addIntRow(tr("Height"), RowKey::formItemH, placement.y1 - placement.y, kGridMinimum, kGridMaximum);
}

void PropertyEditor::prepareStyleRow()
{
    TerminalTheme* theme = session->currentTheme();
    QString shown;
    bool first = true;
    for (QWidget* widget : liveWidgets()) {
        const QString name = theme->widgetCustomStyle(widget->objectName(), true);
        // A flag marks the first widget, because an empty name is a real value here: it means the
        // default style. Names "", "" show "default style", while "" and "a" show "different
        // styles".
        if (first) {
            shown = name;
            first = false;
        } else if (name != shown) {
            shown = tr("different styles");
        }
    }
    addExternalRow(tr("Style"), RowKey::style, shown.isEmpty() ? tr("default style") : shown,
                   ValueDialogs::current()->canPickCustomStyle());
}

void PropertyEditor::loadAnimationProperties()
{
    // Animations need an open theme; without one a label takes the editor's place.
    if (session && session->currentTheme()) {
        ui->lbNoThemeForAnimations->hide();
        ui->animationItemEditor->show();
        ui->animationItemEditor->setWidget(session, currentWidget.data());
        qDebug() << "ANIMATION FOR WIDGET";
    } else {
        ui->lbNoThemeForAnimations->show();
        ui->animationItemEditor->hide();
    }
}

// ---- row helpers ----

int PropertyEditor::appendRow(const QString& title)
{
    model->appendRow({new QStandardItem(title), new QStandardItem()});
    // The cell carries this number for its whole life and reports edits with it, so rows may be
    // added at the end but not inserted or removed while cells exist.
    return model->rowCount() - 1;
}

void PropertyEditor::placeCell(int row, QWidget* cell)
{
    // The view takes ownership of the cell and deletes it when the row goes or the model is
    // cleared.
    ui->propertiesView->setIndexWidget(model->index(row, 1), cell);
}

void PropertyEditor::addTextRow(const QString& title, const QString& key, const QString& value,
                                bool translated)
{
    QString shownTitle = title;
    if (translated) {
        const FormProject* project = session ? session->currentProject() : nullptr;
        shownTitle
            += QStringLiteral(" (%1)").arg(project ? project->currentLocale() : QLocale::system().name());
    }
    // A line break is shown as a backslash and "n". The record below keeps this shown form,
    // because the cell reports what it shows; with the raw text, leaving a cell with a break would
    // count as an edit.
    QString shown = value;
    shown.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    const int row = appendRow(shownTitle);
    const QList<WidgetPropertyValue> values{WidgetPropertyValue(QString(), QString(), shown)};
    shownValues.insert(row, values);
    auto* cell = new TextEditItem(WidgetProperty(key), values, row);
    connect(cell, &TextEditItem::editFinish, this, &PropertyEditor::processEdit);
    placeCell(row, cell);
}

void PropertyEditor::addIntRow(const QString& title, const QString& key, int value, int minimum, int maximum)
{
    const int row = appendRow(title);
    const QList<WidgetPropertyValue> values{WidgetPropertyValue(QString(), QString(), value)};
    // The spin box shows the value within its range; that is what leaving it reports.
    shownValues.insert(row, {WidgetPropertyValue(QString(), QString(), qBound(minimum, value, maximum))});
    // The cell gets the unlimited value and the record the limited one. A width of 1500 with a
    // maximum of 1280 is recorded as 1280, so leaving the cell untouched does not change the
    // widget.
    auto* cell = new IntValueItem(WidgetProperty(key), values, row, minimum, maximum);
    connect(cell, &IntValueItem::editFinish, this, &PropertyEditor::processEdit);
    placeCell(row, cell);
}

void PropertyEditor::addBoolRow(const QString& title, const QString& key, bool value)
{
    const int row = appendRow(title);
    const QList<WidgetPropertyValue> values{WidgetPropertyValue(QString(), QString(), value)};
    shownValues.insert(row, values);
    auto* cell = new BoolItemEditor(WidgetProperty(key), values, row);
    connect(cell, &BoolItemEditor::editFinish, this, &PropertyEditor::processEdit);
    placeCell(row, cell);
}

void PropertyEditor::addComboRow(const QString& title, const QString& key,
                                 const QList<WidgetPropertyValue>& choices,
                                 const WidgetPropertyValue& current)
{
    const int row = appendRow(title);
    // What the cell reports for the entry it starts on: the first whose data equals the
    // current value, as the cell matches it; none when no data matches.
    WidgetPropertyValue shown;
    // The key is taken from the matching choice and not from the current value, whose key may
    // differ though the data is equal; otherwise the first report would look like an edit.
    for (const WidgetPropertyValue& choice : choices) {
        if (choice.value() == current.value()) {
            shown = WidgetPropertyValue(choice.key(), QString(), choice.value());
            break;
        }
    }
    shownValues.insert(row, {shown});
    auto* cell = new ComboboxEditItem(WidgetProperty(key), choices, current, row);
    connect(cell, &ComboboxEditItem::editFinish, this, &PropertyEditor::processEdit);
    placeCell(row, cell);
}

// Nothing goes into shownValues, because this cell does not report through processEdit(): its
// buttons lead to showExternalDialog() and resetFromExternalDialog(). The cell is returned so that
// the caller can adjust it further.
ExternalDialogItem* PropertyEditor::addExternalRow(const QString& title, const QString& key,
                                                   const QString& text, bool dialogAvailable)
{
    const int row = appendRow(title);
    auto* cell = new ExternalDialogItem(key);
    connect(cell, &ExternalDialogItem::needDialog, this, &PropertyEditor::showExternalDialog);
    connect(cell, &ExternalDialogItem::needReset, this, &PropertyEditor::resetFromExternalDialog);
    cell->setText(text);
    cell->setDialogEnabled(dialogAvailable);
    placeCell(row, cell);
    return cell;
}

// ---- edits ----

void PropertyEditor::resizeRow(int row, int height)
{
    ui->propertiesView->setRowHeight(row, height);
}

void PropertyEditor::processEdit(int row, bool accept, WidgetProperty prop, QList<WidgetPropertyValue> values)
{
    // Done even for a rejected edit, as the cell's height may have changed while it was being
    // edited.
    ui->propertiesView->resizeRowToContents(row);
    if (!accept)
        return;
    // Leaving a cell unchanged reports what it showed: nothing to apply.
    const auto shown = shownValues.constFind(row);
    if (shown != shownValues.constEnd() && shown.value() == values)
        return;
    // Recorded before applying, so a second report of the same value is dropped. After "Pay" is
    // changed to "Pay now", typing "Pay" again differs from the record and counts as a new edit.
    shownValues.insert(row, values);
    // Emitted before anything is changed, so a listener can still see the state before the edit.
    emit editStarted();
    if (processForFormInfo(prop, values))
        return;
    // Runs before the scaling below, so that the text is fitted to the values just applied.
    applyForClass(prop, values);
    const bool autoSize = prop.key() == RowKey::autoSizeText && values.size() == 1;
    for (QWidget* widget : liveWidgets()) {
        auto* scaled = dynamic_cast<BaseTextScaleWidget*>(widget);
        if (!scaled)
            continue;
        // The switch has to be set before scaleText(), which would otherwise run with the old
        // setting.
        if (autoSize)
            scaled->setAutoSizeText(values.first().value().toBool());
        scaled->scaleText(session);
    }
}

void PropertyEditor::applyForClass(const WidgetProperty& prop, const QList<WidgetPropertyValue>& values)
{
    // classRows belongs to the first widget, which is enough: a selection of mixed classes has
    // only position rows, and their keys do not get this far.
    if (classRows && classRows->apply)
        (this->*classRows->apply)(prop, values);
}

bool PropertyEditor::processForFormInfo(WidgetProperty prop, QList<WidgetPropertyValue> values)
{
    const int v = values.isEmpty() ? 0 : values.first().value().toInt();
    const QString key = prop.key();
    if (key == RowKey::formItemX) {
        // Moving keeps the size, so the far edge shifts by the same distance, and this must happen
        // before x is overwritten. With x 10 and x1 50, a new X of 20 makes x1 60 and the width
        // stays 40.
        placement.x1 += v - placement.x;
        placement.x = v;
    } else if (key == RowKey::formItemY) {
        placement.y1 += v - placement.y;
        placement.y = v;
    } else if (key == RowKey::formItemW) {
        // A new size moves the far edge alone: x 20 and a width of 30 give x1 50.
        placement.x1 = placement.x + v;
    } else if (key == RowKey::formItemH) {
        placement.y1 = placement.y + v;
    } else {
        // Not a position key: nothing was changed or emitted, and processEdit() goes on to the
        // class's applier.
        return false;
    }
    emit editFormInfo(key, v);
    return true;
}

void PropertyEditor::showPlacement(QWidget* widget, const WidgetPlacement& changed)
{
    // The position rows describe a single widget here, so news about another one, or with several
    // selected, is ignored. gridRow is negative while no rows have been built.
    if (!widget || widget != currentWidget || selectedWidgets.size() != 1 || gridRow < 0)
        return;
    placement.x = changed.x;
    placement.y = changed.y;
    placement.x1 = changed.x1;
    placement.y1 = changed.y1;
    // In the order of the rows: edges 5, 5, 25, 15 become X 5, Y 5, width 20 and height 10.
    const int values[] = {placement.x, placement.y, placement.x1 - placement.x, placement.y1 - placement.y};
    for (int i = 0; i < 4; ++i) {
        auto* cell
            = qobject_cast<IntValueItem*>(ui->propertiesView->indexWidget(model->index(gridRow + i, 1)));
        if (!cell)
            continue;
        // Leaving the cell as it now shows is no edit.
        shownValues.insert(gridRow + i,
                           {WidgetPropertyValue(QString(), QString(), cell->setValue(values[i]))});
    }
}

void PropertyEditor::on_tabWidget_currentChanged(int)
{ }
