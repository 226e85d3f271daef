// 1. The skin style editor over a skin of 600 styles (500 custom styles over the eleven
//    categories, 100 imported): building the tree (setSession on a new shown editor, nine
//    times in turn with the reference), then 100
//    clicks over every kind of entry with events processed after each. The reference
//    builds the same items and roles in a shown, expanded QTreeView of the editor's tree's
//    size, and per click (in turn with the editor's) selects the same entry in it and
//    builds the same kiosk widget on a scene in a view of the editor's preview's size, with
//    the same style panels (in a scroll area of the editor's panel area's size) and style
//    sheet, the previous ones deleted: both sides select, lay out and paint the same areas.
// 2. The texture editor over four 4096 x 4096 textures, one of them with 200 parts:
//    opening it shown, a selection dragged through 200 scene mouse moves five times, and
//    saving a 512 x 512 part five times. The reference shows QGraphicsPixmapItems in
//    tabbed views with the 200 part icons (opened first and kept beside the editor), moves
//    a QGraphicsRectItem 200 times in turn with each drag, and after each save of the
//    editor copies and saves the same part from the texture's QImage with one write of the
//    texture description.
// Times are the GUI thread's processor time (file writes included).

#include "abstractsettingsclass.h"
#include "backgroundwidget.h"
#include "backgroundwidgetqsseditor.h"
#include "customimage.h"
#include "digitalkeyboardbutton.h"
#include "filesafety.h"
#include "groupbox.h"
#include "keyboarddigital.h"
#include "keyboardfull.h"
#include "kioskfixture.h"
#include "kioskwidgetutils.h"
#include "lineedit.h"
#include "lineeditdialog.h"
#include "listwidget.h"
#include "provideritemwidget.h"
#include "providerstablewidget.h"
#include "pushbutton.h"
#include "standardqsseditor.h"
#include "summline.h"
#include "textlabel.h"
#include "textureeditor.h"
#include "textureeditorwidget.h"
#include "themeeditor.h"
#include "toolbutton.h"

#include "../support/benchclock.h"

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

PELMARK_USE_NAMESPACE

namespace {

constexpr int kClicks = 100;
constexpr int kMoves = 200;
constexpr int kParts = 200;
constexpr int kTextureSide = 4096;
constexpr int kSaves = 5;
constexpr int kDrags = 5;
constexpr int kTrees = 9;

const QStringList kCategories{
    QStringLiteral("Buttons"),     QStringLiteral("ProviderTables"), QStringLiteral("Labels"),
    QStringLiteral("Backgrounds"), QStringLiteral("Keyboards"),      QStringLiteral("CustomKbButton"),
    QStringLiteral("InputFields"), QStringLiteral("Containers"),     QStringLiteral("Images"),
    QStringLiteral("Lists"),       QStringLiteral("SummLines")};

// One turn of the event loop: the posted events and the deletions asked for with
// deleteLater (processEvents alone leaves those while no event loop runs).
void processEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

using benchclock::median;

double msSince(const benchclock::CpuTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

WidgetStyle sampleStyle(int i)
{
    WidgetStyle style;
    style.setColor(QColor::fromHsv(i % 360, 200, 200).name());
    style.setBgColor(QColor::fromHsv((i * 7) % 360, 100, 250).name());
    return style;
}

QJsonObject toObject(const QMap<QString, WidgetStyle>& styles)
{
    QJsonObject object;
    for (auto it = styles.cbegin(); it != styles.cend(); ++it)
        object.insert(it.key(), QJsonObject::fromVariantMap(WidgetStyle::toVariantMap(it.value())));
    return object;
}

// The skin of 600 styles in the folder.
bool writeSkin(const QString& folder)
{
    QMap<QString, WidgetStyle> custom;
    for (int i = 0; i < 500; ++i)
        custom.insert(QStringLiteral("%1/@/Style %2")
                          .arg(kCategories.at(i % kCategories.size()))
                          .arg(i, 3, 10, QLatin1Char('0')),
                      sampleStyle(i));
    QMap<QString, WidgetStyle> main;
    for (const QString& category : kCategories)
        main.insert(category, sampleStyle(category.size()));
    QMap<QString, WidgetStyle> imported;
    for (int i = 0; i < 100; ++i)
        imported.insert(QStringLiteral("lblImported%1").arg(i), sampleStyle(1000 + i));
    QJsonObject root;
    root.insert(QStringLiteral("mainStyles"), toObject(main));
    root.insert(QStringLiteral("subStyles"), QJsonObject());
    root.insert(QStringLiteral("customStyles"), toObject(custom));
    root.insert(QStringLiteral("widgetCustomStyles"), QJsonObject());
    QDir().mkpath(folder + QStringLiteral("/images"));
    return FileSafety::writeFileAtomic(folder + QStringLiteral("/styles"), QJsonDocument(root).toJson())
        && FileSafety::writeFileAtomic(folder + QStringLiteral("/style"),
                                       QJsonDocument(toObject(imported)).toJson());
}

// Every entry of the tree, roots and children, in tree order.
QList<QModelIndex> allEntries(QAbstractItemModel* model)
{
    QList<QModelIndex> entries;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex root = model->index(r, 0);
        entries << root;
        for (int c = 0; c < model->rowCount(root); ++c)
            entries << model->index(c, 0, root);
    }
    return entries;
}

// 100 entries over every kind: roots, fixed sub-styles, custom and imported entries.
QList<QModelIndex> clickPlan(QAbstractItemModel* model)
{
    QList<QModelIndex> fixed, custom, imported;
    for (const QModelIndex& index : allEntries(model)) {
        if (!index.data(ThemeEditor::ImportKeyRole).toString().isEmpty())
            imported << index;
        else if (!index.data(ThemeEditor::CustomStyleRole).toString().isEmpty())
            custom << index;
        else if (!index.parent().isValid() || !index.data(ThemeEditor::SubStyleRole).toString().isEmpty())
            fixed << index;
    }
    // The last ten clicks repeat the first ten, so that the two measure the same work.
    QList<QModelIndex> plan;
    for (int i = 0; plan.size() < kClicks - 10; ++i) {
        plan << fixed.at(i % fixed.size());
        if (plan.size() < kClicks - 10)
            plan << custom.at((i * 37) % custom.size());
        if (plan.size() < kClicks - 10 && i % 2 == 0)
            plan << imported.at((i * 13) % imported.size());
    }
    plan = plan.mid(0, kClicks - 10);
    plan << plan.mid(0, 10);
    return plan;
}

// The reference tree: the same texts and roles in a shown, expanded view.
QTreeView* bareTree(QAbstractItemModel* source, QStandardItemModel* model, const QSize& size)
{
    model->clear();
    for (int r = 0; r < source->rowCount(); ++r) {
        const QModelIndex root = source->index(r, 0);
        auto* item = new QStandardItem(root.data().toString());
        item->setData(root.data(ThemeEditor::CategoryRole), ThemeEditor::CategoryRole);
        for (int c = 0; c < source->rowCount(root); ++c) {
            const QModelIndex child = source->index(c, 0, root);
            auto* childItem = new QStandardItem(child.data().toString());
            for (int role = ThemeEditor::CategoryRole; role <= ThemeEditor::ImportKeyRole; ++role)
                childItem->setData(child.data(role), role);
            item->setChild(c, 0, childItem);
        }
        model->appendRow(item);
    }
    auto* tree = new QTreeView;
    tree->setModel(model);
    tree->expandAll();
    tree->resize(size);
    tree->show();
    return tree;
}

// The same kiosk widget as the editor's preview of the entry, with its panels' parts.
QWidget* barePreview(SessionManager* session, const QModelIndex& index, QList<int>* parts)
{
    const QString category = index.data(ThemeEditor::CategoryRole).toString();
    const QString sub = index.data(ThemeEditor::SubStyleRole).toString();
    *parts = {-1};
    QWidget* w = nullptr;
    if (category == QLatin1String("Import")) {
        parts->clear();
        w = new TextLabel(session, QStringLiteral("previewLabel"));
    } else if (category == QLatin1String("Keyboards")) {
        w = sub == QLatin1String("Full") ? static_cast<QWidget*>(new KeyboardFull()) : new KeyboardDigital();
    } else if (category == QLatin1String("Images")) {
        if (sub == QLatin1String("ProviderImages")) {
            auto* button = new ToolButton(QStringLiteral("previewImage"));
            button->setImagePath(QStringLiteral(":/resources/sample-provider-logo.png"));
            w = button;
        } else {
            w = new CustomImage(QStringLiteral("previewImage"));
        }
    } else if (category == QLatin1String("Containers")) {
        w = new GroupBox(QStringLiteral("previewContainerInner"));
    } else if (category == QLatin1String("CustomKbButton")) {
        w = new DigitalKeyboardButton(session, QStringLiteral("previewKeyboardButton"));
    } else if (category == QLatin1String("InputFields")) {
        auto* edit = new LineEdit(session, QStringLiteral("previewLineEdit"));
        edit->lineEdit()->setText(QStringLiteral("79001234567"));
        w = edit;
    } else if (category == QLatin1String("Backgrounds")) {
        w = new BackgroundWidget();
    } else if (category == QLatin1String("Buttons")) {
        w = new PushButton(session, QStringLiteral("previewButton"));
    } else if (category == QLatin1String("Labels")) {
        w = new TextLabel(session, QStringLiteral("previewLabel"));
    } else if (category == QLatin1String("Lists")) {
        auto* list = new ListWidget(session, QStringLiteral("previewList"));
        list->setButtonsPercentSize(25);
        list->setRowOnPage(3);
        list->setItems(
            QStringList{QStringLiteral("Value 1"), QStringLiteral("Value 2"), QStringLiteral("Value 3")});
        w = list;
        *parts = {-1, 0, 1, 2};
    } else if (category == QLatin1String("SummLines")) {
        auto* line = new SummLine(session, QStringLiteral("SummLinePreview"));
        line->setAutoSizeText(false);
        line->setLocalizedText(QStringLiteral("Summ"));
        line->setValueText(QStringLiteral("100"));
        line->clearInnerStyleSheets();
        w = line;
        *parts = {2, -1, 0, 1};
    } else {
        auto* table = new ProvidersTableWidget(session, QStringLiteral("providerWidget"));
        table->setAutoSizeText(false);
        table->setColCount(2);
        table->setRowCount(2);
        table->resetTable(2, 2);
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 2; ++c) {
                if (ProviderItemWidget* item = table->setItem(
                        r, c, QModelIndex(), QString(), QStringLiteral("Provider [%1,%2]").arg(r).arg(c)))
                    item->setAutoSizeText(false);
            }
        }
        table->updateItemsGeometry();
        w = table;
    }
    return w;
}

struct ClickTimes
{
    QVector<double> ms;
    double total() const { return std::accumulate(ms.cbegin(), ms.cend(), 0.0); }
    double first10() const { return std::accumulate(ms.cbegin(), ms.cbegin() + 10, 0.0); }
    double last10() const { return std::accumulate(ms.cend() - 10, ms.cend(), 0.0); }
};

// The record the editor shows for the entry, from the skin's maps.
WidgetStyle recordOf(TerminalTheme* theme, const QModelIndex& index)
{
    const QString category = index.data(ThemeEditor::CategoryRole).toString();
    const QString custom = index.data(ThemeEditor::CustomStyleRole).toString();
    const QString import = index.data(ThemeEditor::ImportKeyRole).toString();
    if (!import.isEmpty())
        return theme->importedStyles().value(import);
    if (!custom.isEmpty())
        return theme->customStyles().value(category + QStringLiteral("/@/") + custom);
    return theme->mainStyles().value(category);
}

void writeTextures(TerminalTheme* theme)
{
    QImage big(kTextureSide, kTextureSide, QImage::Format_RGB32);
    QPainter painter(&big);
    painter.fillRect(big.rect(), QColor(120, 90, 40));
    for (int i = 0; i < 64; ++i)
        painter.fillRect(i * 64, 0, 32, kTextureSide, QColor(140 + i, 100, 50));
    painter.end();
    TextureInfo& info = theme->textureInfo();
    for (int t = 0; t < 4; ++t) {
        const QString name = QStringLiteral("wood%1.png").arg(t);
        big.save(theme->texturePath() + name, "PNG");
        info.addFile(name);
    }
    TextureFile file = info.files().value(QStringLiteral("wood0.png"));
    QImage part(64, 64, QImage::Format_RGB32);
    for (int p = 0; p < kParts; ++p) {
        part.fill(QColor::fromHsv(p % 360, 200, 200));
        const QString partFile
            = QStringLiteral("texture_wood0_png_part%1.png").arg(p, 3, 10, QLatin1Char('0'));
        part.save(theme->imagesPath() + partFile, "PNG");
        file.addPart(QStringLiteral("part%1").arg(p, 3, 10, QLatin1Char('0')), partFile, (p % 60) * 64,
                     (p / 60) * 64, 64, 64);
    }
    info.updateFile(file);
    info.save();
}

void sceneMouse(QGraphicsScene* scene, QEvent::Type type, const QPointF& pos)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(pos);
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
    QCoreApplication::sendEvent(scene, &event);
}

void goal(QTextStream& out, const QString& name, double value, double limit)
{
    out << "goal " << name << ": " << QString::number(value, 'f', 2) << " (at most " << limit << ")\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings of a private place only: nothing reaches the user's or the system's folders.
    QTemporaryDir settingsDir;
    qputenv("XDG_CONFIG_HOME", settingsDir.path().toUtf8());
    qputenv("XDG_CONFIG_DIRS", settingsDir.path().toUtf8());
    qputenv("PELMARK_APP_DIR", settingsDir.path().toUtf8());
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkSkinEditorsBench"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
    QApplication app(argc, argv);
    QTextStream out(stdout);
    initKioskWidgetResources();

    KioskFixture kiosk;
    const QString skinFolder = kiosk.dir.path() + QStringLiteral("/-1");
    TerminalTheme theme;
    if (!writeSkin(skinFolder) || !theme.load(skinFolder + QStringLiteral("/skin.qrc"))) {
        out << "the skin could not be written or loaded\n";
        return 1;
    }
    kiosk.session.setCurrentTheme(&theme);

    // 1. The tree.
    // The GUI thread's processor time: the editors and the bare work do all their work in
    // it, and the other processes of a loaded machine count for neither.
    benchclock::CpuTimer timer;
    // The tree built kTrees times, each time by a new shown editor and bare in turn (which
    // goes first alternates); the goal is the median of the rounds' ratios. The bare side
    // copies the items and roles of the editor's tree; the last editor takes the clicks.
    ThemeEditor* editor = nullptr;
    QTreeView* tree = nullptr;
    QVector<double> treeTimes;
    QVector<double> bareTreeTimes;
    QVector<double> treeRatios;
    const auto editorTree = [&] {
        delete editor;
        editor = new ThemeEditor(nullptr);
        editor->resize(1200, 800);
        editor->show();
        QCoreApplication::processEvents();
        tree = editor->findChild<QTreeView*>(QStringLiteral("tvThemeTree"));
        timer.start();
        editor->setSession(&kiosk.session, false);
        QCoreApplication::processEvents();
        treeTimes << msSince(timer);
    };
    editorTree();
    const int entries = allEntries(tree->model()).size();
    QStandardItemModel bareModel;
    QTreeView* reference = nullptr;
    const auto bareTreeBuild = [&] {
        delete reference;
        bareModel.clear();
        timer.restart();
        reference = bareTree(tree->model(), &bareModel, tree->size());
        QCoreApplication::processEvents();
        bareTreeTimes << msSince(timer);
    };
    bareTreeBuild();
    treeRatios << treeTimes.last() / bareTreeTimes.last();
    for (int round = 1; round < kTrees; ++round) {
        benchclock::inTurn(round, editorTree, bareTreeBuild);
        treeRatios << treeTimes.last() / bareTreeTimes.last();
    }
    // The clicks go to the entries of the tree as it stands now.
    const QList<QModelIndex> shownPlan = clickPlan(tree->model());
    const double treeMs = median(treeTimes);
    const double bareTreeMs = median(bareTreeTimes);

    // The clicks, each followed or preceded (in turn) by the same click's bare work, so that
    // both meet the same load of the machine. The bare panels stand in a resizable scroll
    // area, as in the editor.
    QScrollArea panelArea;
    panelArea.setWidgetResizable(true);
    auto* panelHost = new QWidget;
    auto* panelLayout = new QVBoxLayout(panelHost);
    panelArea.setWidget(panelHost);
    panelArea.resize(editor->findChild<QScrollArea*>(QStringLiteral("saQssEditor"))->size());
    panelArea.show();
    QGraphicsScene bareScene(0, 0, 1024, 1024);
    QGraphicsView bareView(&bareScene);
    bareView.resize(editor->findChild<QGraphicsView*>(QStringLiteral("gwPreview"))->size());
    bareView.show();
    QPointer<QWidget> previous;
    QList<QPointer<QWidget>> previousPanels;
    QList<WidgetStyle> records;
    records.reserve(shownPlan.size());
    ClickTimes clicks;
    ClickTimes bareClicks;
    const auto editorClick = [&](const QModelIndex& index) {
        timer.restart();
        tree->setCurrentIndex(index);
        emit tree->clicked(index);
        processEvents();
        clicks.ms << msSince(timer);
    };
    const auto bareClick = [&](const QModelIndex& index) {
        timer.restart();
        const QModelIndex bareIndex = index.parent().isValid()
            ? bareModel.index(index.row(), 0, bareModel.index(index.parent().row(), 0))
            : bareModel.index(index.row(), 0);
        reference->setCurrentIndex(bareIndex);
        if (previous)
            previous->deleteLater();
        for (const QPointer<QWidget>& panel : qAsConst(previousPanels)) {
            if (panel)
                panel->deleteLater();
        }
        previousPanels.clear();
        QList<int> parts;
        QWidget* preview = barePreview(&kiosk.session, index, &parts);
        preview->setGeometry(200, 200, 300, 300);
        bareScene.addWidget(preview);
        records << recordOf(&theme, index);
        for (int part : qAsConst(parts)) {
            StandardQssEditor* panel
                = index.data(ThemeEditor::CategoryRole).toString() == QLatin1String("Backgrounds")
                ? new BackgroundWidgetQssEditor(&kiosk.session, preview, &records.last(), QString(), part,
                                                panelHost)
                : new StandardQssEditor(&kiosk.session, preview, &records.last(), QString(), part, panelHost);
            panelLayout->addWidget(panel);
            previousPanels << panel;
        }
        preview->setStyleSheet(theme.buildStyleSheet(false, preview->objectName(),
                                                     QString::fromLatin1(preview->metaObject()->className()),
                                                     records.last()));
        previous = preview;
        processEvents();
        bareClicks.ms << msSince(timer);
    };
    for (int i = 0; i < shownPlan.size(); ++i) {
        benchclock::inTurn(
            i, [&] { editorClick(shownPlan.at(i)); }, [&] { bareClick(shownPlan.at(i)); });
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int sceneItems
        = editor->findChild<QGraphicsView*>(QStringLiteral("gwPreview"))->scene()->items().size();
    const int panels = editor->findChildren<StandardQssEditor*>().size();
    delete editor;
    delete reference;
    delete previous;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // 2. The texture editor.
    writeTextures(&theme);
    // The same texture work bare: the tabs opened first, kept shown beside the editor for
    // the bare drags.
    timer.restart();
    QTabWidget tabs;
    QStandardItemModel icons;
    for (int t = 0; t < 4; ++t) {
        auto* tab = new QWidget;
        auto* layout = new QVBoxLayout(tab);
        auto* view = new QGraphicsView(new QGraphicsScene(tab));
        view->scene()->addItem(
            new QGraphicsPixmapItem(QPixmap(theme.texturePath() + QStringLiteral("wood%1.png").arg(t))));
        layout->addWidget(view);
        if (t == 0) {
            auto* list = new QListView;
            list->setModel(&icons);
            layout->addWidget(list);
            for (const TexturePart& part :
                 theme.textureInfo().files().value(QStringLiteral("wood0.png")).parts())
                icons.appendRow(new QStandardItem(QIcon(theme.imagesPath() + part.file()), part.name()));
        }
        tabs.addTab(tab, QStringLiteral("wood%1.png").arg(t));
    }
    tabs.resize(1000, 800);
    tabs.show();
    QCoreApplication::processEvents();
    const double bareOpenMs = msSince(timer);
    QGraphicsScene* bareTextureScene = tabs.widget(0)->findChild<QGraphicsView*>()->scene();
    timer.restart();
    auto* textures = new TextureEditor(&kiosk.session, false, nullptr);
    textures->resize(1000, 800);
    textures->show();
    QCoreApplication::processEvents();
    const double openMs = msSince(timer);
    auto* page = qobject_cast<TextureEditorWidget*>(textures->findChild<QTabWidget*>()->currentWidget());
    QGraphicsScene* scene = page->findChild<QGraphicsView*>()->scene();
    // The selection dragged in the editor and the rectangle moved bare take turns (which
    // goes first alternates); the goal is the median of the rounds' ratios. Every round
    // drags the same way: the last leaves the selection the first save takes.
    QVector<double> dragTimes;
    QVector<double> bareDragTimes;
    QVector<double> dragRatios;
    const auto editorDrag = [&] {
        timer.restart();
        sceneMouse(scene, QEvent::GraphicsSceneMousePress, QPointF(100, 100));
        for (int i = 1; i <= kMoves; ++i) {
            sceneMouse(scene, QEvent::GraphicsSceneMouseMove,
                       QPointF(100 + i * 512.0 / kMoves, 100 + i * 512.0 / kMoves));
            QCoreApplication::processEvents();
        }
        sceneMouse(scene, QEvent::GraphicsSceneMouseRelease, QPointF(612, 612));
        QCoreApplication::processEvents();
        dragTimes << msSince(timer);
    };
    const auto bareDrag = [&] {
        timer.restart();
        QGraphicsRectItem* rect
            = bareTextureScene->addRect(QRectF(100, 100, 1, 1), QPen(Qt::red, 2, Qt::DashLine));
        for (int i = 1; i <= kMoves; ++i) {
            rect->setRect(QRectF(100, 100, i * 512.0 / kMoves, i * 512.0 / kMoves));
            QCoreApplication::processEvents();
        }
        bareDragTimes << msSince(timer);
        delete rect;
        QCoreApplication::processEvents();
    };
    for (int round = 0; round < kDrags; ++round) {
        benchclock::inTurn(round, bareDrag, editorDrag);
        dragRatios << dragTimes.last() / bareDragTimes.last();
    }
    const double dragMs = median(dragTimes);
    const double bareDragMs = median(bareDragTimes);
    // Parts of 512 x 512 saved one after another, each followed by the same part copied
    // and saved bare (with one write of the texture description): the goal is the median
    // of the rounds' ratios. The part name dialog is answered from inside its own event
    // loop; the save is timed from the answer on (the typing is the user's time). Each
    // round after the first selects its part with a short drag, not timed.
    const QImage source(theme.texturePath() + QStringLiteral("wood0.png"));
    QVector<double> saveTimes;
    QVector<double> bareSaveTimes;
    QVector<double> saveRatios;
    bool saved = true;
    for (int round = 0; round < kSaves; ++round) {
        const QPoint corner(100 + round * 600, 100);
        if (round > 0) {
            sceneMouse(scene, QEvent::GraphicsSceneMousePress, corner);
            sceneMouse(scene, QEvent::GraphicsSceneMouseMove, corner + QPoint(512, 512));
            sceneMouse(scene, QEvent::GraphicsSceneMouseRelease, corner + QPoint(512, 512));
            processEvents();
        }
        const QString name = QStringLiteral("saved%1").arg(round);
        QTimer::singleShot(0, [&timer, name] {
            if (auto* dialog = qobject_cast<LineEditDialog*>(QApplication::activeModalWidget())) {
                dialog->findChild<QLineEdit*>(QStringLiteral("leInputValue"))->setText(name);
                timer.restart();
                dialog->findChild<QPushButton*>(QStringLiteral("obOk"))->click();
            }
        });
        page->findChild<QToolButton*>(QStringLiteral("tbSaveSelection"))->click();
        processEvents();
        saveTimes << msSince(timer);
        saved = saved
            && QFile::exists(theme.imagesPath() + QStringLiteral("texture_wood0_png_%1.png").arg(name));

        timer.restart();
        source.copy(QRect(corner, QSize(512, 512)))
            .save(theme.imagesPath() + QStringLiteral("bare_part%1.png").arg(round), "PNG");
        theme.textureInfo().save();
        processEvents();
        bareSaveTimes << msSince(timer);
        saveRatios << saveTimes.last() / bareSaveTimes.last();
    }
    delete textures;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const double treeRatio = median(treeRatios);
    const double clickRatio = clicks.total() / bareClicks.total();
    const double drift = clicks.last10() / clicks.first10();
    const double openRatio = openMs / bareOpenMs;
    const double dragRatio = median(dragRatios);
    const double saveRatio = median(saveRatios);
    out << "styles: 600 (500 custom, 100 imported), entries in the tree: " << entries << "\n";
    out << "tree: " << QString::number(treeMs, 'f', 1) << " ms, bare " << QString::number(bareTreeMs, 'f', 1)
        << " ms, ratio " << QString::number(treeRatio, 'f', 2) << "\n";
    out << "clicks: " << kClicks << " in " << QString::number(clicks.total(), 'f', 1) << " ms, bare "
        << QString::number(bareClicks.total(), 'f', 1) << " ms, ratio " << QString::number(clickRatio, 'f', 2)
        << "\n";
    out << "first 10 clicks: " << QString::number(clicks.first10(), 'f', 1)
        << " ms, last 10 clicks: " << QString::number(clicks.last10(), 'f', 1) << " ms, ratio "
        << QString::number(drift, 'f', 2) << "\n";
    out << "bare first 10 clicks: " << QString::number(bareClicks.first10(), 'f', 1)
        << " ms, last 10 clicks: " << QString::number(bareClicks.last10(), 'f', 1) << " ms\n";
    out << "alive after the clicks: " << sceneItems << " scene items, " << panels << " style panels\n";
    out << "texture editor open: " << QString::number(openMs, 'f', 1) << " ms, bare "
        << QString::number(bareOpenMs, 'f', 1) << " ms, ratio " << QString::number(openRatio, 'f', 2) << "\n";
    out << kDrags << " drags of " << kMoves << " moves: median " << QString::number(dragMs, 'f', 1)
        << " ms, bare " << QString::number(bareDragMs, 'f', 1) << " ms, median of the ratios "
        << QString::number(dragRatio, 'f', 2) << "\n";
    out << kSaves << " part saves 512 x 512" << (saved ? "" : " (NOT SAVED)") << ": median "
        << QString::number(median(saveTimes), 'f', 1) << " ms, bare "
        << QString::number(median(bareSaveTimes), 'f', 1) << " ms, median of the ratios "
        << QString::number(saveRatio, 'f', 2) << "\n";
    goal(out, QStringLiteral("theme tree"), treeRatio, 1.5);
    goal(out, QStringLiteral("theme clicks"), clickRatio, 1.5);
    goal(out, QStringLiteral("last 10 clicks against first 10"), drift, 1.2);
    goal(out, QStringLiteral("texture editor open"), openRatio, 2.0);
    goal(out, QStringLiteral("selection drag"), dragRatio, 2.0);
    goal(out, QStringLiteral("part save"), saveRatio, 1.5);
    return 0;
}
