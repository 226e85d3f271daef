#include "propertyeditor.h"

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

// The property keys of the grid rows.
const QString kFormItemX = QStringLiteral("formItemX");
const QString kFormItemY = QStringLiteral("formItemY");
const QString kFormItemW = QStringLiteral("formItemW");
const QString kFormItemH = QStringLiteral("formItemH");

// The range of the grid rows.
constexpr int kGridMinimum = -1;
constexpr int kGridMaximum = 1280;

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
    for (QWidget* widget : widgets) {
        if (widget) {
            present << widget;
            selectedWidgets << QPointer<QWidget>(widget);
        }
    }
    model = new QStandardItemModel(this);
    if (!present.isEmpty()) {
        currentWidget = present.first();
        sameClass = true;
        if (present.size() > 1) {
            const QString first = kioskClassName(present.first());
            for (QWidget* widget : qAsConst(present)) {
                if (kioskClassName(widget) != first) {
                    sameClass = false;
                    break;
                }
            }
        }
        ui->propertiesView->setModel(model);
        ui->propertiesView->horizontalHeader()->setStretchLastSection(true);
        ui->propertiesView->verticalHeader()->hide();
        updateProperties(currentWidget);
    }
    ui->animationItemEditor->hide();
    if (currentWidget)
        loadAnimationProperties();
}

PropertyEditor::~PropertyEditor()
{
    delete ui;
}

quint8 PropertyEditor::typeCode(const QString& className)
{
    static const QHash<QString, quint8> codes{
        {QStringLiteral("TextLabel"), 1},
        {QStringLiteral("PushButton"), 2},
        {QStringLiteral("ProvidersTableWidget"), 3},
        {QStringLiteral("GroupBox"), 5},
        {QStringLiteral("ParameterLineEdit"), 6},
        {QStringLiteral("KeyboardDigital"), 7},
        {QStringLiteral("KeyboardFull"), 8},
        {QStringLiteral("ToolButton"), 9},
        {QStringLiteral("SummLine"), 10},
        {QStringLiteral("CustomImage"), 11},
        {QStringLiteral("ScrollableList"), 12},
        {QStringLiteral("TextBrowser"), 13},
        {QStringLiteral("ListWidget"), 14},
        {QStringLiteral("LinkButton"), 15},
        {QStringLiteral("PayPackTableWidget"), 16},
        {QStringLiteral("LanguageButton"), 17},
        {QStringLiteral("DigitalKeyboardButton"), 18},
        {QStringLiteral("CustomDigitalKeyboard"), 19},
        {QStringLiteral("CustomFullKeyboard"), 20},
        {QStringLiteral("FullKeyboardButton"), 21},
        {QStringLiteral("ProviderSearchButton"), 22},
        {QStringLiteral("LineEdit"), 23},
        {QStringLiteral("DateChooseWidget"), 24},
        {QStringLiteral("BackgroundWidget"), 25},
        {QStringLiteral("GifImage"), 26},
        {QStringLiteral("SwfWidget"), 27},
        {QStringLiteral("InformationTabButton"), 28},
        {QStringLiteral("IniLabel"), 29},
        {QStringLiteral("SoundFilePlayer"), 30},
        {QStringLiteral("PluginViewContainer"), 31},
        {QStringLiteral("PopupWidget"), 32},
        {QStringLiteral("ConnectionStatusWidget"), 33},
    };
    return codes.value(className, 0);
}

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
    return source ? source() : nullptr;
}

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
    model->clear();
    shownValues.clear();
    ui->tabWidget->setCurrentIndex(0);
    const WidgetNames names;
    setWindowTitle(
        QStringLiteral("%1 (%2)").arg(names.description(widget->objectName()), widget->objectName()));
    prepareProperties();
}

void PropertyEditor::prepareProperties()
{
    widgetType = typeCode(kioskClassName(currentWidget.data()));
    prepareForFormInfo();
    if (sameClass) {
        switch (widgetType) {
        case 1:
            prepareForLabel();
            break;
        case 2:
            prepareForButton();
            break;
        case 3:
            prepareForProviderTableWidget();
            break;
        case 6:
            prepareForParameterLineEdit();
            break;
        case 9:
            prepareForToolButton();
            break;
        case 10:
            prepareForSummLine();
            break;
        case 12:
            prepareForScrollableList();
            break;
        case 13:
            prepareForTextBrowser();
            break;
        case 14:
            prepareForListWidget();
            break;
        case 15:
            prepareForLinkButton();
            break;
        case 16:
            prepareForPayPackTable();
            break;
        case 17:
            prepareForLanguageButton();
            break;
        case 18:
            prepareForCustomDigitalKeyboardButton();
            break;
        case 21:
            prepareForCustomFullKeyboardButton();
            break;
        case 22:
            prepareForProviderSearchButton();
            break;
        case 23:
            prepareForLineEdit();
            break;
        case 26:
            addGifFileRow();
            break;
        case 27:
            prepareForSwfWidget();
            break;
        case 28:
            prepareForInformationTabButton();
            break;
        case 29:
            prepareForIniLabel();
            break;
        case 30:
            addSoundFileRow();
            break;
        case 31:
            prepareForPluginViewContainer();
            break;
        case 32:
            prepareForPopupWidget();
            break;
        case 33:
            prepareForConnStatusWidget();
            break;
        default:
            break;
        }
        if (const auto* scaled = dynamic_cast<BaseTextScaleWidget*>(currentWidget.data()))
            addBoolRow(tr("auto size text"), QStringLiteral("autoSizeText"), scaled->autoSizeText());
        if (session && session->currentTheme() && widgetType != 19 && widgetType != 20)
            prepareStyleRow();
    }
    model->setHorizontalHeaderLabels({tr("property"), tr("value")});
    ui->propertiesView->resizeRowsToContents();
}

void PropertyEditor::prepareForFormInfo()
{
    if (selectedWidgets.size() == 1) {
        addTextRow(tr("name"), QStringLiteral("objectName"), currentWidget->objectName(), false);
        // No edit renames the widget: the name is shown read-only.
        if (auto* field = ui->propertiesView->indexWidget(model->index(model->rowCount() - 1, 1))
                              ->findChild<QLineEdit*>())
            field->setReadOnly(true);
    }
    addIntRow(tr("X"), kFormItemX, placement.x, kGridMinimum, kGridMaximum);
    addIntRow(tr("Y"), kFormItemY, placement.y, kGridMinimum, kGridMaximum);
    addIntRow(tr("Width"), kFormItemW, placement.x1 - placement.x, kGridMinimum, kGridMaximum);
    addIntRow(tr("Height"), kFormItemH, placement.y1 - placement.y, kGridMinimum, kGridMaximum);
}

void PropertyEditor::prepareStyleRow()
{
    TerminalTheme* theme = session->currentTheme();
    QString shown;
    bool first = true;
    for (QWidget* widget : liveWidgets()) {
        const QString name = theme->widgetCustomStyle(widget->objectName(), true);
        if (first) {
            shown = name;
            first = false;
        } else if (name != shown) {
            shown = tr("different styles");
        }
    }
    addExternalRow(tr("Style"), QStringLiteral("wgt-style"), shown.isEmpty() ? tr("default style") : shown,
                   ValueDialogs::current()->canPickCustomStyle());
}

void PropertyEditor::loadAnimationProperties()
{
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
    return model->rowCount() - 1;
}

void PropertyEditor::placeCell(int row, QWidget* cell)
{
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
    ui->propertiesView->resizeRowToContents(row);
    if (!accept)
        return;
    // Leaving a cell unchanged reports what it showed: nothing to apply.
    const auto shown = shownValues.constFind(row);
    if (shown != shownValues.constEnd() && shown.value() == values)
        return;
    shownValues.insert(row, values);
    emit editStarted();
    if (processForFormInfo(prop, values))
        return;
    applyForClass(prop, values);
    const bool autoSize = prop.key() == QLatin1String("autoSizeText") && values.size() == 1;
    for (QWidget* widget : liveWidgets()) {
        auto* scaled = dynamic_cast<BaseTextScaleWidget*>(widget);
        if (!scaled)
            continue;
        if (autoSize)
            scaled->setAutoSizeText(values.first().value().toBool());
        scaled->scaleText(session);
    }
}

void PropertyEditor::applyForClass(const WidgetProperty& prop, const QList<WidgetPropertyValue>& values)
{
    switch (widgetType) {
    case 1:
        processForLabel(prop, values);
        break;
    case 2:
        processForButton(prop, values);
        break;
    case 3:
        processForProviderTableWidget(prop, values);
        break;
    case 6:
        processForParameterLineEdit(prop, values);
        break;
    case 9:
        processForToolButton(prop, values);
        break;
    case 10:
        processForSummLine(prop, values);
        break;
    case 12:
        processForSCrollableList(prop, values);
        break;
    case 13:
        processForTextBrowser(prop, values);
        break;
    case 14:
        processForListWidget(prop, values);
        break;
    case 15:
        processForLinkButton(prop, values);
        break;
    case 16:
        processForPayPackTable(prop, values);
        break;
    case 17:
        processForLanguageButton(prop, values);
        break;
    case 18:
        processForCustomDigitalKeyboardButton(prop, values);
        break;
    case 21:
        processForCustomFullKeyboardButton(prop, values);
        break;
    case 22:
        processForProviderSearchButton(prop, values);
        break;
    case 23:
        processForLineEdit(prop, values);
        break;
    case 27:
        processForSwfWidget(prop, values);
        break;
    case 28:
        processInformationTabButton(prop, values);
        break;
    case 29:
        processForIniLabel(prop, values);
        break;
    case 31:
        processForPluginViewContainer(prop, values);
        break;
    case 32:
        processForPopupWidget(prop, values);
        break;
    case 33:
        processForConnStatusWidget(prop, values);
        break;
    default:
        break;
    }
}

bool PropertyEditor::processForFormInfo(WidgetProperty prop, QList<WidgetPropertyValue> values)
{
    const int v = values.isEmpty() ? 0 : values.first().value().toInt();
    const QString key = prop.key();
    if (key == kFormItemX) {
        placement.x1 += v - placement.x;
        placement.x = v;
    } else if (key == kFormItemY) {
        placement.y1 += v - placement.y;
        placement.y = v;
    } else if (key == kFormItemW) {
        placement.x1 = placement.x + v;
    } else if (key == kFormItemH) {
        placement.y1 = placement.y + v;
    } else {
        return false;
    }
    emit editFormInfo(key, v);
    return true;
}

void PropertyEditor::on_tabWidget_currentChanged(int)
{ }
