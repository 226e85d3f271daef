/*
 * Edits the widget styles of a skin on private copies and writes them back only on save.
 * setSession() copies the theme's style maps and builds the tree; a click on a row stores its
 * category and its sub, custom or import key in the current... members, and reloadAreas() builds
 * from these a sample widget and the panels that edit the style record. The panels work through a
 * pointer into the editor's maps, so their edits are already in place when on_pbSave_clicked()
 * hands the maps to the saver. In select mode the same tree only serves to choose a custom style,
 * whose key selectedStyleKey() returns.
 */
#include "themeeditor.h"

#include "backgroundwidget.h"
#include "backgroundwidgetqsseditor.h"
#include "basetextscalewidget.h"
#include "filedescriptornamerefs.h"
#include "lineedit.h"
#include "lineeditdialog.h"
#include "listwidget.h"
#include "prompt.h"
#include "provideritemwidget.h"
#include "providerstablewidget.h"
#include "sessionmanager.h"
#include "standardqsseditor.h"
#include "summline.h"
#include "terminaltheme.h"
#include "textureeditor.h"
#include "themeeditorresources.h"
#include "themestylessaver.h"
#include "toolbutton.h"
#include "ui_themeeditor.h"
#include "widgetfactory.h"
#include "widgetnames.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QLineEdit>
#include <QResizeEvent>
#include <QStandardItemModel>

PELMARK_USE_NAMESPACE

namespace {

// Separates category and name in the keys of the sub and custom style maps. styleKey() spells the
// same characters in its pattern, and reloadThemeTree() splits by this constant, so the two must
// agree.
const QString kSeparator = QStringLiteral("/@/");
const QString kImport = QStringLiteral("Import");

// Makes "Buttons/@/Back" from "Buttons" and "Back". Both values go into one arg() call, so a name
// that itself holds "%1" is not substituted again.
QString styleKey(const QString& category, const QString& name)
{
    return QStringLiteral("%1/@/%2").arg(category, name);
}

// The eleven style categories in the order the custom styles are matched against them.
const QStringList& categories()
{
    static const QStringList list{
        QStringLiteral("Buttons"),     QStringLiteral("ProviderTables"), QStringLiteral("Labels"),
        QStringLiteral("Backgrounds"), QStringLiteral("Keyboards"),      QStringLiteral("CustomKbButton"),
        QStringLiteral("InputFields"), QStringLiteral("Containers"),     QStringLiteral("Images"),
        QStringLiteral("Lists"),       QStringLiteral("SummLines")};
    return list;
}

// One fixed child row: the text is a translation source, passed through tr() when the tree is
// built, and subStyle is the second half of the style key.
struct FixedEntry
{
    const char* text;
    const char* subStyle;
};

// One top-level row of the tree with its fixed children. The category is both the key of the main
// style and the first half of the keys of its sub and custom styles.
struct FixedRoot
{
    const char* text;
    const char* category;
    QList<FixedEntry> children;
};

// The fixed rows in display order. It must hold a root for each name in categories(), because
// reloadThemeTree() hangs custom styles under these roots without a null check.
const QList<FixedRoot>& fixedRoots()
{
    static const QList<FixedRoot> roots{
        {QT_TRANSLATE_NOOP("ThemeEditor", "Backgrounds"), "Backgrounds", {}},
        {QT_TRANSLATE_NOOP("ThemeEditor", "Containers"), "Containers", {}},
        {QT_TRANSLATE_NOOP("ThemeEditor", "Buttons"),
         "Buttons",
         {{QT_TRANSLATE_NOOP("ThemeEditor", "Button back"), "Back"},
          {QT_TRANSLATE_NOOP("ThemeEditor", "Button next"), "Next"},
          {QT_TRANSLATE_NOOP("ThemeEditor", "Button show paybox"), "ShowPaybox"},
          {QT_TRANSLATE_NOOP("ThemeEditor", "Button search provider"), "SearchProvider"},
          {QT_TRANSLATE_NOOP("ThemeEditor", "Button main page"), "MainPage"},
          {QT_TRANSLATE_NOOP("ThemeEditor", "Button next parameter"), "NextParameter"},
          {QT_TRANSLATE_NOOP("ThemeEditor", "Button prev parameter"), "PrevParameter"},
          {QT_TRANSLATE_NOOP("ThemeEditor", "Button add to paybox"), "ToPack"},
          {QT_TRANSLATE_NOOP("ThemeEditor", "Button pay"), "Pay"},
          {QT_TRANSLATE_NOOP("ThemeEditor", "Button list next"), "ListNext"},
          {QT_TRANSLATE_NOOP("ThemeEditor", "Button list previous"), "ListPrev"},
          {QT_TRANSLATE_NOOP("ThemeEditor", "InformationTabButton"), "InformationTab"}}},
        {QT_TRANSLATE_NOOP("ThemeEditor", "Image or movie"),
         "Images",
         {{QT_TRANSLATE_NOOP("ThemeEditor", "Provider image"), "ProviderImages"},
          {QT_TRANSLATE_NOOP("ThemeEditor", "Gif image"), "GifImages"},
          {QT_TRANSLATE_NOOP("ThemeEditor", "Swf movie"), "SwfWidget"}}},
        {QT_TRANSLATE_NOOP("ThemeEditor", "SummLines"), "SummLines", {}},
        {QT_TRANSLATE_NOOP("ThemeEditor", "Lists"), "Lists", {}},
        {QT_TRANSLATE_NOOP("ThemeEditor", "Keyboards"),
         "Keyboards",
         {{QT_TRANSLATE_NOOP("ThemeEditor", "Digital keyboard"), "Digital"},
          {QT_TRANSLATE_NOOP("ThemeEditor", "Full keyboard"), "Full"}}},
        {QT_TRANSLATE_NOOP("ThemeEditor", "Custom keyboard button"), "CustomKbButton", {}},
        {QT_TRANSLATE_NOOP("ThemeEditor", "Input field"), "InputFields", {}},
        {QT_TRANSLATE_NOOP("ThemeEditor", "Labels"), "Labels", {}},
        {QT_TRANSLATE_NOOP("ThemeEditor", "Providers table"), "ProviderTables", {}},
    };
    return roots;
}

// A role that is not set reads back as an empty string on a click, and findStyle() takes an empty
// key as "not this kind of style".
QStandardItem* treeItem(const QString& text, const QString& category, const QString& subStyle = QString())
{
    auto* item = new QStandardItem(text);
    item->setData(category, ThemeEditor::CategoryRole);
    if (!subStyle.isEmpty())
        item->setData(subStyle, ThemeEditor::SubStyleRole);
    return item;
}

// A kiosk widget of the class as a form load creates it: through the form runtime's
// factory, with the editor's session, so that the preview is the widget the kiosk shows.
// No form places the preview, so a text-scaling widget fits its text from the start.
QWidget* kioskWidget(SessionManager* session, const char* className, const QString& objectName)
{
    QWidget* widget = WidgetFactory::create(session,
                                            {{QStringLiteral("className"), QLatin1String(className)},
                                             {QStringLiteral("objectName"), objectName}});
    // The cast of a null widget gives null, so a failed creation passes through to buildPreview(),
    // which reports it.
    if (auto* scaling = dynamic_cast<BaseTextScaleWidget*>(widget))
        scaling->resumeFit();
    return widget;
}

// The sample contents of the previews that need more than their defaults.
void fillImagePreview(QWidget* widget)
{
    // Both image classes come through here; a widget that is not a ToolButton keeps its default
    // contents.
    if (auto* button = qobject_cast<ToolButton*>(widget))
        button->setImagePath(QStringLiteral(":/resources/sample-provider-logo.png"));
}

void fillListPreview(QWidget* widget)
{
    auto* list = qobject_cast<ListWidget*>(widget);
    if (!list)
        return;
    list->setButtonsPercentSize(25);
    // Three rows for the three sample values, so that they fill one page.
    list->setRowOnPage(3);
    list->setItems(
        QStringList{ThemeEditor::tr("Value 1"), ThemeEditor::tr("Value 2"), ThemeEditor::tr("Value 3")});
}

void fillSummLinePreview(QWidget* widget)
{
    auto* line = qobject_cast<SummLine*>(widget);
    if (!line)
        return;
    line->setAutoSizeText(false);
    line->setLocalizedText(ThemeEditor::tr("\xd0\xa1\xd1\x83\xd0\xbc\xd0\xbc\xd0\xb0"));
    line->setValueText(QStringLiteral("100 \u0440."));
}

void fillInputPreview(QWidget* widget)
{
    if (auto* edit = qobject_cast<LineEdit*>(widget))
        edit->lineEdit()->setText(QStringLiteral("79001234567"));
}

// Fills a table of two by two with the labels "Provider [0,0]" to "Provider [1,1]". The cells
// stand for no provider, hence the invalid index and the empty string, and their geometry is
// updated once, after the last cell is set.
void fillProvidersTablePreview(QWidget* widget)
{
    auto* table = qobject_cast<ProvidersTableWidget*>(widget);
    if (!table)
        return;
    table->setAutoSizeText(false);
    table->setColCount(2);
    table->setRowCount(2);
    table->resetTable(2, 2);
    for (int r = 0; r < 2; ++r) {
        for (int col = 0; col < 2; ++col) {
            if (ProviderItemWidget* item = table->setItem(
                    r, col, QModelIndex(), QString(), ThemeEditor::tr("Provider [%1,%2]").arg(r).arg(col)))
                item->setAutoSizeText(false);
        }
    }
    table->updateItemsGeometry();
}

}  // namespace

ThemeEditor::ThemeEditor(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::ThemeEditor)
    , model(new QStandardItemModel(this))
    , scene(new QGraphicsScene(this))
{
    initThemeEditorResources();
    ui->setupUi(this);
    // A fixed rectangle, since a scene without one grows with its items and never shrinks, which
    // would shift the scroll range from preview to preview. The geometries in buildPreview() all
    // lie inside it.
    scene->setSceneRect(0, 0, 1024, 1024);
    ui->splitter->setStretchFactor(0, 85);
    ui->splitter->setStretchFactor(1, 80);
    ui->splitter->setStretchFactor(2, 80);
    // Resizes of the view reach eventFilter(), which centres the preview again.
    ui->gwPreview->installEventFilter(this);
    // The view keeps the point centred by centerPreview() in the middle while it resizes.
    ui->gwPreview->setResizeAnchor(QGraphicsView::AnchorViewCenter);
    ui->gwPreview->setScene(scene);
    ui->tvThemeTree->setModel(model);
    ui->wgtNoStyle->hide();
    ui->gwPreview->hide();
    ui->pbCreateStyle->hide();
    ui->tbRemoveCustomStyle->hide();
}

ThemeEditor::~ThemeEditor()
{
    delete ui;
}

// Loads the theme into the editor and sets its mode: select mode hides saving, the panels' area
// and the create, copy and paste buttons, and shows the select button. Without a session or theme
// the style maps stay as they are and the tree is still built.
void ThemeEditor::setSession(SessionManager* sessionManager, bool selectMode)
{
    session = sessionManager;
    dialogMode = selectMode;
    ui->pbSave->setVisible(!selectMode);
    ui->saQssEditor->setVisible(!selectMode);
    ui->lbStyleProperties->setVisible(!selectMode);
    ui->pbSelect->setVisible(selectMode);
    setEditButtonsVisible(!selectMode);
    TerminalTheme* theme = session ? session->currentTheme() : nullptr;
    if (theme) {
        bool ok = false;
        // The skin's number is the name of the folder that holds the theme file: a file directly
        // in a folder "42" gives 42, and a folder name that is not a decimal number gives 0.
        qint64 id = QFileInfo(theme->fileName()).dir().dirName().toLongLong(&ok, 10);
        if (!ok)
            id = 0;
        ui->lbThemeFileName->setText(
            QStringLiteral("%1 %2").arg(id).arg(FileDescriptorNameRefs().displayName(id)));
        // The maps are copies, so edits do not reach the theme before a successful save.
        mainStyles = theme->mainStyles();
        subStyles = theme->subStyles();
        customStyles = theme->customStyles();
        importedStyles = theme->importedStyles();
    }
    reloadThemeTree();
}

// Gives for example "Buttons/@/Big" when the last clicked row is a custom style, and an empty
// string for main, sub and imported styles.
QString ThemeEditor::selectedStyleKey() const
{
    return currentCustomStyle.isEmpty() ? QString() : styleKey(currentCategory, currentCustomStyle);
}

// Rebuilds the whole tree from the fixed rows and the style maps. Clearing the model also drops
// the tree's selection, but the current... members stay, so a reloadAreas() that follows still
// works on the same style.
void ThemeEditor::reloadThemeTree()
{
    model->clear();
    QMap<QString, QStandardItem*> roots;
    QMap<QString, int> nextRow;
    for (const FixedRoot& fixed : fixedRoots()) {
        const QString category = QLatin1String(fixed.category);
        QStandardItem* root = treeItem(tr(fixed.text), category);
        model->appendRow(root);
        int row = 0;
        for (const FixedEntry& child : fixed.children)
            root->setChild(row++, 0, treeItem(tr(child.text), category, QLatin1String(child.subStyle)));
        roots.insert(category, root);
        // Custom styles continue after the fixed children: Buttons has twelve of them in rows 0 to
        // 11, so its first custom style goes to row 12.
        nextRow.insert(category, row);
    }
    QStandardItem* importRoot = nullptr;
    if (!importedStyles.isEmpty()) {
        importRoot = treeItem(tr("Imported from old format"), kImport);
        model->appendRow(importRoot);
        const WidgetNames names;
        int row = 0;
        for (auto it = importedStyles.cbegin(); it != importedStyles.cend(); ++it) {
            QString screen;
            // The call also fills screen. With a screen "A" and a description "B" the row reads
            // "A, B(import)"; with an empty screen the comma goes too.
            const QString description = names.description(it.key(), screen);
            const QString text
                = QStringLiteral("%1%2%3(import)")
                      .arg(screen, screen.isEmpty() ? QString() : QStringLiteral(", "), description);
            QStandardItem* item = treeItem(text, kImport);
            item->setData(it.key(), ImportKeyRole);
            importRoot->setChild(row++, 0, item);
        }
    }
    for (auto it = customStyles.cbegin(); it != customStyles.cend(); ++it) {
        const QStringList parts = it.key().split(kSeparator, Qt::KeepEmptyParts, Qt::CaseSensitive);
        // Only keys of exactly two parts with a known category get a row. "Buttons/@/Big" passes,
        // while "Buttons/@/A/@/B" gives three parts and is skipped. The category test also
        // guarantees that the root looked up below exists.
        if (parts.size() != 2 || !categories().contains(parts.at(0)))
            continue;
        QStandardItem* item = treeItem(parts.at(1) + tr("(custom)"), parts.at(0));
        item->setData(parts.at(1), CustomStyleRole);
        roots.value(parts.at(0))->setChild(nextRow[parts.at(0)]++, 0, item);
    }
    ui->tvThemeTree->expandAll();
    // Has to follow expandAll(), which would open the imported rows again.
    if (importRoot)
        ui->tvThemeTree->collapse(importRoot->index());
}

// Looks up with find() and not with operator[], which would add an empty record for each category
// merely looked at, and that record would then be saved. Null means that the category has no main
// style.
WidgetStyle* ThemeEditor::mainStyle(const QString& category)
{
    auto it = mainStyles.find(category);
    return it == mainStyles.end() ? nullptr : &it.value();
}

// The first key that is not empty picks the map, in the order sub, custom, import; with all three
// empty the main style is meant. The pointer leads into the map itself, so a change through it
// changes the editor's copy. It must not be used once the entry is removed.
WidgetStyle* ThemeEditor::findStyle(const QString& category, const QString& subStyle,
                                    const QString& customStyle, const QString& importKey)
{
    QMap<QString, WidgetStyle>* map = nullptr;
    QString key;
    if (!subStyle.isEmpty()) {
        map = &subStyles;
        key = styleKey(category, subStyle);
    } else if (!customStyle.isEmpty()) {
        map = &customStyles;
        key = styleKey(category, customStyle);
    } else if (!importKey.isEmpty()) {
        map = &importedStyles;
        key = importKey;
    } else {
        return mainStyle(category);
    }
    auto it = map->find(key);
    return it == map->end() ? nullptr : &it.value();
}

// Picks the map in the same order as findStyle(), but has no branch for imported styles, so
// callers check the category first. A record already stored under the key is replaced.
WidgetStyle* ThemeEditor::setStyle(const QString& category, const QString& subStyle,
                                   const QString& customStyle, const WidgetStyle& style)
{
    if (!subStyle.isEmpty())
        return &subStyles.insert(styleKey(category, subStyle), style).value();
    if (!customStyle.isEmpty())
        return &customStyles.insert(styleKey(category, customStyle), style).value();
    return setMainStyle(category, style);
}

WidgetStyle* ThemeEditor::setMainStyle(const QString& category, const WidgetStyle& style)
{
    return &mainStyles.insert(category, style).value();
}

void ThemeEditor::setEditButtonsVisible(bool visible)
{
    ui->tbCreateCustomStyle->setVisible(visible);
    ui->tbCopy->setVisible(visible);
    // Pasting is offered only once something was copied.
    ui->tbPaste->setVisible(visible && clipboardFilled);
}

void ThemeEditor::centerPreview()
{
    if (!previewWidget)
        return;
    const QRect g = previewWidget->geometry();
    // The proxy in the scene follows the widget's geometry, so these are scene coordinates: a
    // button of 150 by 80 at (512, 512) is centred on (587, 552).
    ui->gwPreview->centerOn(g.x() + g.width() / 2, g.y() + g.height() / 2);
}

bool ThemeEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->gwPreview && event->type() == QEvent::Resize)
        centerPreview();
    // The event is passed on, so the view still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void ThemeEditor::warn(const QString& text)
{
    Prompt::warning(this, tr("Warning"), text);
}

// Guards the slots that write a style. It warns and returns false both before the first click,
// when the category is empty, and for imported rows.
bool ThemeEditor::checkStyleCategory()
{
    if (categories().contains(currentCategory))
        return true;
    warn(tr("No selected style"));
    return false;
}

void ThemeEditor::on_tvThemeTree_activated(const QModelIndex&)
{ }

// Remembers which style the row stands for and shows it. All four values are read on each click,
// so a key left from the previous row can't win in findStyle().
void ThemeEditor::on_tvThemeTree_clicked(const QModelIndex& index)
{
    ui->tbRemoveCustomStyle->hide();
    if (!index.isValid()) {
        ui->pbCreateStyle->hide();
        return;
    }
    currentCategory = index.data(CategoryRole).toString();
    currentSubStyle = index.data(SubStyleRole).toString();
    currentCustomStyle = index.data(CustomStyleRole).toString();
    currentImportKey = index.data(ImportKeyRole).toString();
    ui->pbCreateStyle->show();
    ui->tbRemoveCustomStyle->setVisible(!currentCustomStyle.isEmpty());
    reloadAreas();
}

// Makes the sample widget for the current category and appends to editors the title and index of
// each panel it needs. Returns null, with no panels listed, for an unknown category or when the
// widget can't be made. The widget has no parent, as embedding it in a scene requires.
QWidget* ThemeEditor::buildPreview(QList<QPair<QString, int>>* editors)
{
    struct Preview
    {
        const char* className;  // nullptr: the background, which no form record makes
        const char* objectName;
        QRect geometry;
        void (*fill)(QWidget*);
    };
    const QString& c = currentCategory;
    const bool full = currentSubStyle == QLatin1String("Full");
    Preview preview{nullptr, nullptr, QRect(), nullptr};
    // No panel is listed for imported styles: they can be looked at and copied, not edited.
    if (c == kImport) {
        preview = {"TextLabel", "previewLabel", QRect(512, 512, 150, 150), nullptr};
    } else if (c == QLatin1String("Keyboards")) {
        // Anything but the full keyboard, the category's own row included, is shown as the digital
        // one.
        preview = full ? Preview{"KeyboardFull", "previewKeyboard", QRect(100, 100, 400, 200), nullptr}
                       : Preview{"KeyboardDigital", "previewKeyboard", QRect(200, 200, 200, 300), nullptr};
        *editors << qMakePair(tr("Keyboard buttons style"), -1);
    } else if (c == QLatin1String("Images")) {
        const bool provider = currentSubStyle == QLatin1String("ProviderImages");
        preview = {provider ? "ToolButton" : "CustomImage", "previewImage", QRect(400, 400, 250, 200),
                   fillImagePreview};
        *editors << qMakePair(tr("Image style"), -1);
    } else if (c == QLatin1String("Containers")) {
        preview = {"GroupBox", "previewContainer", QRect(300, 300, 400, 400), nullptr};
        *editors << qMakePair(tr("Container style"), -1);
    } else if (c == QLatin1String("CustomKbButton")) {
        preview = {"DigitalKeyboardButton", "previewKeyboardButton", QRect(100, 100, 200, 100), nullptr};
        *editors << qMakePair(tr("Keyboard button style"), -1);
    } else if (c == QLatin1String("InputFields")) {
        preview = {"LineEdit", "previewLineEdit", QRect(300, 300, 300, 150), fillInputPreview};
        *editors << qMakePair(tr("Input field style"), -1);
    } else if (c == QLatin1String("Backgrounds")) {
        preview = {nullptr, "previewBackground", QRect(200, 200, 400, 300), nullptr};
        *editors << qMakePair(tr("Background style"), -1);
    } else if (c == QLatin1String("Buttons")) {
        preview = {"PushButton", "previewButton", QRect(512, 512, 150, 80), nullptr};
        *editors << qMakePair(tr("Button style"), -1);
    } else if (c == QLatin1String("Labels")) {
        preview = {"TextLabel", "previewLabel", QRect(512, 512, 150, 80), nullptr};
        *editors << qMakePair(tr("Label style"), -1);
    } else if (c == QLatin1String("Lists")) {
        preview = {"ListWidget", "previewList", QRect(512, 512, 300, 300), fillListPreview};
        *editors << qMakePair(tr("List style"), -1) << qMakePair(tr("Element style"), 0)
                 << qMakePair(tr("Button up style"), 1) << qMakePair(tr("Button down style"), 2);
    } else if (c == QLatin1String("SummLines")) {
        preview = {"SummLine", "SummLinePreview", QRect(512, 512, 300, 150), fillSummLinePreview};
        *editors << qMakePair(tr("Element style"), 2) << qMakePair(tr("Description label style"), -1)
                 << qMakePair(tr("Value label style"), 0) << qMakePair(tr("Separator style"), 1);
    } else if (c == QLatin1String("ProviderTables")) {
        preview = {"ProvidersTableWidget", "providerWidget", QRect(200, 200, 300, 300),
                   fillProvidersTablePreview};
        *editors << qMakePair(tr("Provider buttons style"), -1);
    } else {
        return nullptr;
    }
    const QString objectName = QLatin1String(preview.objectName);
    QWidget* w
        = preview.className ? kioskWidget(session, preview.className, objectName) : new BackgroundWidget();
    if (!w) {
        qWarning().noquote() << "The preview of" << c << "could not be made";
        editors->clear();
        return nullptr;
    }
    if (preview.fill)
        preview.fill(w);
    // A background is made without a name, so it is set here; reloadAreas() passes the object name
    // to the theme when it builds the style sheet.
    w->setObjectName(objectName);
    w->setGeometry(preview.geometry);
    return w;
}

// Replaces the preview and the panels by those of the current style. It must run after each change
// of the current... members or of the record they name, as nothing else refreshes the two areas.
void ThemeEditor::reloadAreas()
{
    if (previewWidget)
        previewWidget->deleteLater();
    for (const QPointer<QWidget>& editor : qAsConst(styleEditors)) {
        if (editor)
            editor->deleteLater();
    }
    styleEditors.clear();
    // The notice is shown first and hidden only when a style is found, so the early returns below
    // leave it standing.
    ui->wgtNoStyle->show();
    ui->gwPreview->hide();

    QList<QPair<QString, int>> editors;
    QWidget* preview = buildPreview(&editors);
    if (!preview)
        return;
    previewWidget = preview;
    // The geometry is kept and set again, so that embedding can't move or resize the sample. From
    // addWidget() on the widget and its proxy live and die together, so deleting the old preview
    // above also clears it from the scene.
    const QRect geometry = preview->geometry();
    scene->addWidget(preview);
    preview->setGeometry(geometry);
    centerPreview();

    const bool imported = currentCategory == kImport;
    WidgetStyle* style = imported
        ? findStyle(currentCategory, QString(), QString(), currentImportKey)
        : findStyle(currentCategory, currentSubStyle, currentCustomStyle, QString());
    if (!style)
        return;
    if (auto* line = qobject_cast<SummLine*>(preview))
        line->clearInnerStyleSheets();
    if (!imported) {
        const bool background = currentCategory == QLatin1String("Backgrounds");
        // All panels share one preview and one style record and differ in title and index. A list,
        // for example, gets four: the list itself, its elements and the up and down buttons.
        for (const auto& editor : qAsConst(editors)) {
            StandardQssEditor* panel = background
                ? new BackgroundWidgetQssEditor(session, preview, style, editor.first, editor.second, this)
                : new StandardQssEditor(session, preview, style, editor.first, editor.second, this);
            styleEditors << panel;
            // The panel sets the edited record's sheet on the preview; its text fit follows.
            connect(panel, &StandardQssEditor::styleEdited, this,
                    [this, target = QPointer<QWidget>(preview), style] { fitPreview(target, *style); });
            // Above the closing spacer, so that the panels start at the top of the area.
            ui->verticalLayout_3->insertWidget(ui->verticalLayout_3->count() - 1, panel);
        }
    }
    ui->wgtNoStyle->hide();
    ui->gwPreview->show();

    TerminalTheme* theme = session ? session->currentTheme() : nullptr;
    if (!theme)
        return;
    // Provider tables are styled in run mode whatever the session says; other categories follow
    // the session.
    const bool runMode
        = currentCategory == QLatin1String("ProviderTables") || (session && session->isFormViewerRun());
    // The class name is asked of the widget itself, so it is that of the object really made, not
    // the name given to the factory.
    const QString sheet = theme->buildStyleSheet(
        runMode, preview->objectName(), QString::fromLatin1(preview->metaObject()->className()), *style);
    preview->setStyleSheet(sheet);
    fitPreview(preview, *style);
    static const QStringList logged{QStringLiteral("Backgrounds"),    QStringLiteral("Containers"),
                                    QStringLiteral("Images"),         QStringLiteral("Keyboards"),
                                    QStringLiteral("CustomKbButton"), QStringLiteral("InputFields"),
                                    QStringLiteral("ProviderTables")};
    if (logged.contains(currentCategory))
        qDebug().noquote() << "Preview style sheet:" << sheet;
}

// Fits the texts of the preview and of all widgets inside it to the style. Called after the first
// style sheet is set and again after each edit in a panel; without a theme or preview it does
// nothing.
void ThemeEditor::fitPreview(QWidget* preview, const WidgetStyle& style)
{
    TerminalTheme* theme = session ? session->currentTheme() : nullptr;
    if (!theme || !preview)
        return;
    // Comes before the refits, because refitText() is given only the session and not the style.
    theme->setShownStyle(preview, style);
    QList<QWidget*> widgets{preview};
    widgets << preview->findChildren<QWidget*>();
    for (QWidget* widget : qAsConst(widgets)) {
        if (auto* scaling = dynamic_cast<BaseTextScaleWidget*>(widget))
            scaling->refitText(session);
    }
}

void ThemeEditor::on_pbCreateStyle_clicked()
{
    if (!checkStyleCategory())
        return;
    // An empty record is enough: reloadAreas() then finds a style and shows the preview and panels
    // in place of the notice.
    setStyle(currentCategory, currentSubStyle, currentCustomStyle, WidgetStyle());
    reloadAreas();
}

void ThemeEditor::on_tbCreateCustomStyle_clicked()
{
    createCustomStyle(WidgetStyle());
}

// Asks for a name, stores the style under it in the current category and makes it the current
// style. The toolbar button passes an empty style, pasting passes the copied one; a cancelled
// dialog changes nothing.
void ThemeEditor::createCustomStyle(const WidgetStyle& style)
{
    if (!checkStyleCategory())
        return;
    LineEditDialog dialog(tr("Input name for new style"), QString(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.text();
    if (name.isEmpty()) {
        warn(tr("Name can't' be empty"));
        return;
    }
    // A name holding the key separator would give a key that the tree never shows.
    if (name.contains(kSeparator)) {
        warn(tr("The name can't hold \"/@/\""));
        return;
    }
    // The key includes the category, so the same name may be used once in each category.
    if (customStyles.contains(styleKey(currentCategory, name))) {
        warn(tr("This name already exists"));
        return;
    }
    // findStyle() tries the sub style first, so a sub style left here would be shown and edited in
    // place of the new one.
    currentSubStyle.clear();
    currentCustomStyle = name;
    setStyle(currentCategory, QString(), name, style);
    reloadThemeTree();
    reloadAreas();
}

void ThemeEditor::on_tbCopy_clicked()
{
    // Imported styles can be copied too. Copying one, clicking another row and pasting is how its
    // values get into an editable style.
    WidgetStyle* style = findStyle(currentCategory, currentSubStyle, currentCustomStyle, currentImportKey);
    if (!style) {
        warn(tr("No style to copy"));
        return;
    }
    // Copied by value, so later edits of the source, or its removal, don't change what is pasted.
    clipboardStyle = *style;
    clipboardFilled = true;
    ui->tbPaste->show();
}

void ThemeEditor::on_tbPaste_clicked()
{
    if (!checkStyleCategory())
        return;
    const QMessageBox::StandardButton answer
        = Prompt::question(this, tr("Warning"),
                           tr("For replace selected style press Yes, or press No for creating custom style"),
                           QMessageBox::Yes | QMessageBox::No);
    // Yes overwrites the selected record and rebuilds the panels from it, No keeps it and asks for
    // a new name; any other answer changes nothing.
    if (answer == QMessageBox::Yes) {
        setStyle(currentCategory, currentSubStyle, currentCustomStyle, clipboardStyle);
        reloadAreas();
    } else if (answer == QMessageBox::No) {
        createCustomStyle(clipboardStyle);
    }
}

void ThemeEditor::on_tbRemoveCustomStyle_clicked()
{
    if (Prompt::question(
            this, tr("Confirm"),
            tr("Remove selected custom style? Warning! All reference in scrren components on this "
               "style be removed"),
            QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    const QString key = styleKey(currentCategory, currentCustomStyle);
    // With no custom style selected the key ends in the separator, such as "Buttons/@/", and
    // normally matches nothing.
    if (!customStyles.contains(key))
        return;
    customStyles.remove(key);
    // The map no longer shows what was dropped, so the key is kept for the saver; the skin itself
    // stays unchanged until then.
    removedCustomStyles << key;
    reloadThemeTree();
    // The current name still points to the removed style, so no record is found and the notice
    // appears.
    reloadAreas();
}

void ThemeEditor::on_tbTextureEditor_clicked()
{
    TextureEditor editor(session, false, nullptr);
    editor.exec();
}

void ThemeEditor::on_pbSave_clicked()
{
    TerminalTheme* theme = session ? session->currentTheme() : nullptr;
    if (dialogMode || !theme)
        return;
    // A failed save leaves the skin as it was; the edits stay here for another try.
    ThemeStylesSaver saver(theme);
    // Imported styles are not passed on, since the editor never changes them.
    if (!saver.save({mainStyles, subStyles, customStyles, removedCustomStyles})) {
        warn(tr("The styles could not be saved.\n%1").arg(saver.errorString()));
        return;
    }
    emit themeSaved();
    close();
}

// In select mode the host is told and the widget does not close itself; otherwise it closes and
// the unsaved edits are not written.
void ThemeEditor::on_pbCancel_clicked()
{
    if (dialogMode)
        emit dialogCancel();
    else
        close();
}

// Accepts only one selected row that is a custom style. A main, sub or imported style has an empty
// custom name and is refused, so selectedStyleKey() is not empty when dialogAccepted() is emitted.
void ThemeEditor::on_pbSelect_clicked()
{
    const QModelIndexList rows = ui->tvThemeTree->selectionModel()->selectedRows(0);
    if (rows.isEmpty())
        warn(tr("No selected style"));
    else if (rows.size() > 1)
        warn(tr("Selected more then one style"));
    else if (currentCustomStyle.isEmpty())
        warn(tr("No selected custom style"));
    else
        emit dialogAccepted();
}
