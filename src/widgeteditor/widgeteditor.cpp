/*
 * Builds the form editor's window and connects its controls to the form being edited. The
 * constructor creates the form controller first, because the view shows that controller's scene,
 * and then the controls, whose slots are found by object name. Most operations forward to form_()
 * and do nothing, or return a neutral value, when it gives null. Loading remembers a file that
 * could not be read, and saving refuses that path. The view tabs and the bound profile or group
 * ids meet in refreshDataBindingPreview(), which fills in test data or creates a preview
 * controller through a factory set from outside.
 */
#include "widgeteditor.h"

#include "filesafety.h"
#include "formproject.h"
#include "formtester.h"
#include "prompt.h"
#include "propertyeditorinterface.h"
#include "sessionmanager.h"
#include "terminaltheme.h"
#include "usercachesettings.h"
#include "widgeteditorscenesizedialog.h"
#include "widgetnames.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDebug>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

// The resource registration must stand outside any namespace.
static void initScreenEditorResources()
{
    // The static local runs the registration once, however many editors are created. Resources
    // linked in from a static library are not registered by themselves, and without this the icon
    // paths would find nothing.
    static const bool registered = [] {
        Q_INIT_RESOURCE(screeneditor);
        return true;
    }();
    Q_UNUSED(registered)
}

namespace {

// The layout asks a word-wrapped label for its height at the width of the whole row, though
// the label is no wider than its maximum width: it answers for the width it will have.
class InfoMessageLabel : public QLabel
{
public:
    using QLabel::QLabel;
    int heightForWidth(int width) const override
    {
        // For example, with a row 900 wide and a maximum of 500, the height is computed for 500.
        // Using 900 would reserve too few lines and cut the message off.
        return QLabel::heightForWidth(qMin(width, maximumWidth()));
    }
};

}  // namespace

// Everything is created with root as parent or handed to a layout, so root's destruction frees it
// and this object only holds pointers.
void WidgetEditorForm::setupUi(QWidget* root)
{
    // Must come before the first QIcon below, which reads from these resources.
    initScreenEditorResources();
    // A name that the caller has already set is kept.
    if (root->objectName().isEmpty())
        root->setObjectName(QStringLiteral("WidgetEditor"));
    root->resize(596, 726);

    actionActRemoveWidget = new QAction(root);
    actionActRemoveWidget->setObjectName(QStringLiteral("actionActRemoveWidget"));
    actBringToFront = new QAction(root);
    actBringToFront->setObjectName(QStringLiteral("actBringToFront"));
    actBringToBack = new QAction(root);
    actBringToBack->setObjectName(QStringLiteral("actBringToBack"));

    verticalLayout = new QVBoxLayout(root);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(1);
    verticalLayout->setContentsMargins(1, 1, 1, 1);

    viewModeTabs = new QTabBar(root);
    viewModeTabs->setObjectName(QStringLiteral("viewModeTabs"));
    verticalLayout->addWidget(viewModeTabs);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(1);

    // The object name given here is also what connectSlotsByName matches, so it must stay equal to
    // the middle part of the slot's name. A null icon leaves a text-only button.
    const auto pushButton = [root](const char* name, const char* icon) {
        auto* button = new QPushButton(root);
        button->setObjectName(QLatin1String(name));
        button->setMinimumSize(0, 32);
        if (icon)
            button->setIcon(QIcon(QLatin1String(icon)));
        return button;
    };
    const auto toolButton = [root](const char* name, const char* icon) {
        auto* button = new QToolButton(root);
        button->setObjectName(QLatin1String(name));
        button->setMinimumSize(32, 32);
        button->setIcon(QIcon(QLatin1String(icon)));
        return button;
    };
    pbEditDataLayout = pushButton("pbEditDataLayout", ":/resources/images/Data-Flow-Chart-icon.png");
    horizontalLayout->addWidget(pbEditDataLayout);
    pbPreview = pushButton("pbPreview", ":/resources/images/Apps-Actions-Preview-icon.png");
    horizontalLayout->addWidget(pbPreview);
    tbAlignCenter = toolButton("tbAlignCenter", ":/resources/images/align-hcenter-icon.png");
    horizontalLayout->addWidget(tbAlignCenter);
    tbAlignVCenter = toolButton("tbAlignVCenter", ":/resources/images/align-vcenter-icon.png");
    horizontalLayout->addWidget(tbAlignVCenter);
    cbShowGrid = new QCheckBox(root);
    cbShowGrid->setObjectName(QStringLiteral("cbShowGrid"));
    cbShowGrid->setChecked(true);
    horizontalLayout->addWidget(cbShowGrid);
    // Takes up the spare width, which keeps the zoom and size buttons at the right end of the row.
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);
    pbSceneZoomIn = pushButton("pbSceneZoomIn", ":/resources/images/Actions-zoom-in-icon.png");
    horizontalLayout->addWidget(pbSceneZoomIn);
    pbZoomOut = pushButton("pbZoomOut", ":/resources/images/Actions-zoom-out-icon.png");
    horizontalLayout->addWidget(pbZoomOut);
    pbSceneSize = pushButton("pbSceneSize", nullptr);
    horizontalLayout->addWidget(pbSceneSize);
    verticalLayout->addLayout(horizontalLayout);

    lbInfoMessage = new InfoMessageLabel(root);
    lbInfoMessage->setObjectName(QStringLiteral("lbInfoMessage"));
    lbInfoMessage->setAlignment(Qt::AlignCenter);
    lbInfoMessage->setWordWrap(true);
    // At most this wide, centred, so that the lines of the message, and the view below it,
    // stay where they are while docks beside the editor open and close.
    lbInfoMessage->setMaximumWidth(InfoMessageWidth);
    verticalLayout->addWidget(lbInfoMessage);

    graphicsView = new QGraphicsView(root);
    graphicsView->setObjectName(QStringLiteral("graphicsView"));
    verticalLayout->addWidget(graphicsView);

    retranslateUi(root);
    // Must run last, when all children exist and have their names. It ties a signal such as
    // clicked of pbZoomOut to on_pbZoomOut_clicked; renaming either side breaks the link at run
    // time, not at compile time.
    QMetaObject::connectSlotsByName(root);
}

void WidgetEditorForm::retranslateUi(QWidget* root)
{
    // The context is fixed to "WidgetEditor", so these texts are looked up among the editor's own
    // translations.
    const auto tr = [](const char* text) { return QCoreApplication::translate("WidgetEditor", text); };
    root->setWindowTitle(tr("Form"));
    actionActRemoveWidget->setText(tr("Remove component"));
    actBringToFront->setText(tr("Bring widget to front"));
    actBringToBack->setText(tr("Bring to back"));
    pbEditDataLayout->setText(tr("Edit data layout"));
    pbPreview->setText(tr("Preview"));
    tbAlignCenter->setToolTip(tr("Align horizontal center"));
    tbAlignCenter->setText(tr("..."));
    tbAlignVCenter->setToolTip(tr("Align vertical center"));
    tbAlignVCenter->setText(tr("..."));
    cbShowGrid->setText(tr("Show grid"));
    pbSceneZoomIn->setText(tr("Zoom in"));
    pbZoomOut->setText(tr("Zoom out"));
    // Placeholder texts: this one is replaced by the real size in
    // refreshCurrentSceneSizeDescription(). Calling retranslateUi again brings the placeholders
    // back, so the size must then be refreshed.
    pbSceneSize->setText(tr("Current size"));
    lbInfoMessage->setText(tr("Message label"));
}

// One factory shared by all editors. A function-local static is created on first use, so it can be
// set regardless of the order in which source files initialise their globals.
WidgetEditor::PropertyEditorFactory& WidgetEditor::propertyEditorFactory()
{
    static PropertyEditorFactory factory;
    return factory;
}

WidgetEditor::DataBindingPreviewFactory& WidgetEditor::previewFactory()
{
    static DataBindingPreviewFactory factory;
    return factory;
}

void WidgetEditor::setPropertyEditorFactory(const PropertyEditorFactory& factory)
{
    propertyEditorFactory() = factory;
}

// Takes effect the next time a preview controller is created; a preview that already exists is not
// rebuilt.
void WidgetEditor::setDataBindingPreviewFactory(const DataBindingPreviewFactory& factory)
{
    previewFactory() = factory;
}

WidgetEditor::WidgetEditor(SessionManager* session, QDockWidget* propertyDock, int gridRows, int gridCols,
                           int sceneWidth, int sceneHeight, const QString& fileName, QWidget* parent)
    : QWidget(parent)
    , ui(new WidgetEditorForm)
    , m_session(session)
    , m_fileName(fileName)
    , m_propertyDock(propertyDock)
{
    // A negative side becomes 0 and one above MaxSceneSide becomes MaxSceneSide. The lower limit
    // MinSceneSide is not applied here, only in zooming and in applying the stored size.
    const int width = qBound(0, sceneWidth, int(MaxSceneSide));
    const int height = qBound(0, sceneHeight, int(MaxSceneSide));
    if (width != sceneWidth || height != sceneHeight)
        qWarning() << "The scene size" << sceneWidth << "x" << sceneHeight << "is capped to" << width << "x"
                   << height;
    m_widgetsController = new EditedFormController(session, gridRows, gridCols, true, width, height, this);
    // The editor moves its widgets cell by cell and keeps four frame lines per selected
    // widget, so its scene changes all the time and holds several items per widget: a
    // spatial index would re-file every moved widget among them at each step of a drag, to
    // serve the few look-ups of a press.
    m_widgetsController->scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
    m_componentsModel = new QStandardItemModel(this);
    m_contextMenu = new QMenu(this);

    ui->setupUi(this);
    ui->pbEditDataLayout->hide();
    ui->lbInfoMessage->hide();
    ui->viewModeTabs->addTab(tr("Edit Layout"));
    ui->viewModeTabs->addTab(tr("Preview with data binding"));
    ui->graphicsView->setScene(m_widgetsController->scene());
    // The form stands at the view's top left corner: when the property dock beside the view
    // opens or closes, the view's width changes and a centred form would move under the
    // cursor between a click and the drag that follows it.
    ui->graphicsView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_contextMenu->addAction(ui->actBringToFront);
    m_contextMenu->addAction(ui->actBringToBack);
    // From here on, events of the view and of the scene pass through this object's eventFilter
    // before they reach their target.
    ui->graphicsView->installEventFilter(this);
    m_widgetsController->scene()->installEventFilter(this);
    // Connected only after both tabs are added: adding the first tab to an empty bar makes it
    // current and emits currentChanged, which would run the slot during construction.
    connect(ui->viewModeTabs, &QTabBar::currentChanged, this, &WidgetEditor::currentViewModeChanged);
}

// The property editor is dropped while ui and the other members still exist. Deleting ui frees
// only the holder of the pointers; the controls are children of this widget and go with it
// afterwards.
WidgetEditor::~WidgetEditor()
{
    restoreOverrideCursor();
    dropPropertyEditor();
    delete ui;
}

bool WidgetEditor::loadFromFile(const QString& path)
{
    if (!form_())
        return false;
    const bool loaded = form_()->loadFromFile(path);
    // The grid is drawn after a failed load too, so the empty form that then opens still shows its
    // cells.
    form_()->drawGrid();
    // A file that is there but does not read as a form (not readable, empty, cut off, not
    // a JSON object) opens as an empty form and is never written over; the form says why.
    // A missing file is a new form.
    const bool exists = QFileInfo::exists(path);
    // The reason is kept only for a file that exists; a missing path leaves both members empty,
    // and the form can later be saved there. Each load sets both anew, so a later load without an
    // error lifts the block on saving.
    m_unreadFormReason = exists ? form_()->errorString() : QString();
    m_failedLoadPath = m_unreadFormReason.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    if (!loaded)
        return false;
    doWidgetsTest();
    reloadCurrentComponentsModel();
    return true;
}

bool WidgetEditor::saveToFile(const QString& path)
{
    m_errorString.clear();
    if (!form_()) {
        m_errorString = tr("The editor holds no form.");
        return false;
    }
    // Both sides are compared as absolute paths, so a relative spelling of the unread file is
    // refused as well. Saving under a different path is allowed.
    if (!m_failedLoadPath.isEmpty() && QFileInfo(path).absoluteFilePath() == m_failedLoadPath) {
        m_errorString = tr("The form %1 could not be read; it is not overwritten.")
                            .arg(QDir::toNativeSeparators(m_failedLoadPath));
        qWarning() << "Refused to write over the unread form" << m_failedLoadPath;
        return false;
    }
    if (!form_()->saveToFile(path)) {
        // The form's own message is copied, so callers find the reason in one place whether the
        // editor or the form refused.
        m_errorString = form_()->errorString();
        return false;
    }
    return true;
}

QVariantMap WidgetEditor::formMap() const
{
    return form_() ? form_()->saveToMap() : QVariantMap();
}

QSize WidgetEditor::gridSize() const
{
    if (!form_())
        return QSize(5, 5);
    // The QSize carries rows as its width and columns as its height: a grid of 20 rows and 30
    // columns gives QSize(20, 30). Callers must read it in that order.
    return QSize(form_()->gridRows(), form_()->gridCols());
}

void WidgetEditor::setGridSize(int rows, int cols)
{
    if (form_())
        form_()->setGridSize(rows, cols);
}

// Ids above 0 count as bound, so 0 and negative numbers unbind the profile. The preview is
// refreshed at once for the current tab.
void WidgetEditor::setFormProfileId(qint64 id)
{
    m_formProfileId = id;
    refreshDataBindingPreview();
}

// Unlike the profile id, 0 is a bound group here; only negative numbers mean none.
void WidgetEditor::setCustomGroupId(qint64 id)
{
    m_customGroupId = id;
    refreshDataBindingPreview();
}

void WidgetEditor::setSubclassId(const QString& subclassId)
{
    if (form_())
        form_()->setSubclassId(subclassId);
}

void WidgetEditor::setFirstScreenViewId()
{
    if (form_())
        form_()->setViewId(QStringLiteral("firstScreenView"));
}

void WidgetEditor::setPopupWidgetViewId()
{
    if (form_())
        form_()->setViewId(QStringLiteral("popupWidgetView"));
}

void WidgetEditor::setPopupsViewId()
{
    if (form_())
        form_()->setViewId(QStringLiteral("popupsView"));
}

void WidgetEditor::createPopupWidgetView(int number)
{
    Q_UNUSED(number)
    setPopupWidgetViewId();
}

int WidgetEditor::maxNameIndex(const QString& prefix) const
{
    return form_() ? form_()->maxNameIndex(prefix) : 0;
}

// Returns false both when there is no form and when the form refuses the place. The widget is not
// deleted here; placeOrDrop() is the variant that does so.
bool WidgetEditor::addWidget(int x, int y, int x1, int y1, double z, QWidget* widget, bool required)
{
    return form_() && form_()->addWidget(x, y, x1, y1, z, widget, required);
}

bool WidgetEditor::addWidget(const WidgetPlacement& placement, QWidget* widget)
{
    return addWidget(placement.x, placement.y, placement.x1, placement.y1, placement.z, widget,
                     placement.required);
}

// Takes over the widget in either case: the form has it after true, and it is deleted after false,
// so the caller must not touch it then.
bool WidgetEditor::placeOrDrop(const WidgetPlacement& placement, QWidget* widget)
{
    if (addWidget(placement, widget))
        return true;
    // The name is read before the delete below; a null widget is logged with an empty name, and
    // deleting null does nothing.
    qWarning() << "The form refused the widget" << (widget ? widget->objectName() : QString()) << "at"
               << placement.x << placement.y << placement.x1 << placement.y1 << "; it is dropped";
    delete widget;
    return false;
}

QList<QWidget*> WidgetEditor::widgets() const
{
    QList<QWidget*> list;
    if (!form_())
        return list;
    for (const WidgetPlacement& placement : form_()->placements())
        list.append(placement.widget);
    return list;
}

void WidgetEditor::setAllWidgetsRequired(bool required)
{
    if (!form_())
        return;
    // Goes by index because placementAt() gives access to the form's own record, so the flag is
    // changed in the form itself.
    for (int i = 0; i < form_()->placementCount(); ++i)
        form_()->placementAt(i).required = required;
}

// The model is refilled on every call. It belongs to the editor, so the returned QPointer turns
// null when the editor is destroyed.
QPointer<QStandardItemModel> WidgetEditor::componentsModel()
{
    reloadCurrentComponentsModel();
    return m_componentsModel;
}

void WidgetEditor::savePreviewImage()
{
    // Scales the view's picture to 200 pixels wide with its proportions kept: 800x600 becomes
    // 200x150. The PNG is encoded in memory first, so a failed encoding never touches the existing
    // file. Failures are only logged.
    const auto save = [this](const QString& path) {
        const QPixmap picture = ui->graphicsView->grab().scaledToWidth(200, Qt::SmoothTransformation);
        QByteArray png;
        QBuffer buffer(&png);
        QString error;
        if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
            qWarning() << "Can't make the preview picture" << path;
        else if (!FileSafety::writeFileAtomic(path, png, &error))
            qWarning().noquote() << "Can't write the preview picture" << path << error;
    };
    if (m_session && m_session->currentProject()) {
        // The project's picture is taken without the view's style sheet. The sheet is put back
        // before the skin's picture below, which is meant to show it; swapping these steps would
        // change both pictures.
        const QString styleSheet = ui->graphicsView->styleSheet();
        ui->graphicsView->setStyleSheet(QString());
        save(m_session->currentProject()->projectDir() + QDir::separator() + QStringLiteral("preview.png"));
        ui->graphicsView->setStyleSheet(styleSheet);
    }
    if (m_session && m_session->currentTheme())
        save(m_session->currentTheme()->path() + QDir::separator() + QStringLiteral("preview.png"));
}

// Reads the size from the user's settings, so whoever changes it must store it there first. A size
// outside the limits is corrected for this form only; the stored value is not rewritten.
void WidgetEditor::applyStoredSceneSize()
{
    if (!form_())
        return;
    const QSize stored = UserCacheSettings().lastWidgetEditorSceneSize();
    const QSize size(qBound(int(MinSceneSide), stored.width(), int(MaxSceneSide)),
                     qBound(int(MinSceneSide), stored.height(), int(MaxSceneSide)));
    if (size != stored)
        qWarning() << "The stored scene size" << stored << "is kept within" << MinSceneSide << "to"
                   << MaxSceneSide << "as" << size;
    // An unchanged size skips the resize and the redrawing of the grid.
    if (size != form_()->sceneSize()) {
        form_()->setSceneSize(size);
        form_()->drawGrid();
        refreshCurrentSceneSizeDescription();
    }
}

void WidgetEditor::refreshCurrentSceneSizeDescription()
{
    if (!form_())
        return;
    const QSize size = form_()->sceneSize();
    ui->pbSceneSize->setText(tr("%1x%2").arg(size.width()).arg(size.height()));
}

void WidgetEditor::doWidgetsTest()
{
    FormTester::fillTestData(m_session, form_());
}

void WidgetEditor::doSceneZoom(bool inOut)
{
    if (!form_()) {
        refreshCurrentSceneSizeDescription();
        return;
    }
    const QSize size = form_()->sceneSize();
    const int step = inOut ? 1 : -1;
    // Each side changes by a tenth of itself, rounded down: 800x600 grows to 880x660. Zooming out
    // from there takes off 88 and 66 and gives 792x594, so the two directions do not undo each
    // other exactly.
    const int width = size.width() + step * (size.width() / 10);
    const int height = size.height() + step * (size.height() / 10);
    // If either side would leave the limits the whole step is dropped. Clamping one side alone
    // would distort the form's proportions.
    if (width < MinSceneSide || height < MinSceneSide || width > MaxSceneSide || height > MaxSceneSide)
        return;
    form_()->setSceneSize(width, height);
    form_()->drawGrid();
    // Stored so that applyStoredSceneSize() can bring the same size back.
    UserCacheSettings().setLastWidgetEditorSceneSize(width, height);
    // The selection frames were placed for the old scene size, so they are removed and drawn again
    // at the new one.
    clearActiveWidgetRect();
    drawActiveWidgetRects();
    refreshCurrentSceneSizeDescription();
}

void WidgetEditor::on_pbSceneZoomIn_clicked()
{
    doSceneZoom(true);
}

void WidgetEditor::on_pbZoomOut_clicked()
{
    doSceneZoom(false);
}

void WidgetEditor::on_pbSceneSize_clicked()
{
    if (!form_())
        return;
    WidgetEditorSceneSizeDialog dialog;
    // The dialog's result is not read from the dialog: it has to be in the user's settings by the
    // time exec() returns, because applyStoredSceneSize() takes it from there.
    if (dialog.exec() == QDialog::Accepted)
        applyStoredSceneSize();
}

void WidgetEditor::on_cbShowGrid_clicked()
{
    if (!form_())
        return;
    if (ui->cbShowGrid->isChecked())
        form_()->drawGrid();
    else
        form_()->removeGrid();
}

void WidgetEditor::currentViewModeChanged(int index)
{
    // The indices follow the order in which the constructor adds the tabs, so a tab inserted
    // before these two would shift the modes. Any other index, including -1 for no tab, gives
    // OtherMode.
    m_viewMode = index == 0 ? EditLayoutMode : index == 1 ? DataBindingPreviewMode : OtherMode;
    refreshDataBindingPreview();
}

// Callers pass the id that applies and -1 for the other one.
void WidgetEditor::replacePreviewController(qint64 profileId, qint64 groupId)
{
    // The old controller goes before the new one is made, so the two never work on the same form
    // at once. Without a factory the old preview is still removed.
    delete m_providersViewController.data();
    if (!previewFactory()) {
        qWarning() << "No data-binding preview is available for the form" << m_fileName;
        return;
    }
    m_providersViewController = previewFactory()(this, form_(), profileId, groupId);
}

// Chooses what the form shows from the current tab and the bound ids. With nothing bound, or in
// OtherMode, no data is filled in and no controller is made.
void WidgetEditor::refreshDataBindingPreview()
{
    const bool profileBound = m_formProfileId > 0;
    const bool groupBound = m_customGroupId >= 0;
    if (m_viewMode == EditLayoutMode) {
        if (profileBound || groupBound) {
            // Puts the test data back into the form's widgets after a preview may have filled them
            // with bound data.
            doWidgetsTest();
            ui->pbEditDataLayout->hide();
        }
    } else if (m_viewMode == DataBindingPreviewMode) {
        if (profileBound)
            replacePreviewController(m_formProfileId, -1);
        else
            ui->pbEditDataLayout->hide();
        // Runs after the profile's branch, so with both ids bound the group wins: its controller
        // replaces the one just created for the profile.
        if (groupBound) {
            replacePreviewController(-1, m_customGroupId);
            ui->pbEditDataLayout->hide();
        }
    }
}

void WidgetEditor::on_pbEditDataLayout_clicked()
{
    // Only a bound profile can be edited this way; for a group the click does nothing.
    if (m_formProfileId > 0)
        emit editSubprofile(m_formProfileId);
}

void WidgetEditor::on_pbPreview_clicked()
{
    emit needPreview();
}

void WidgetEditor::reloadGraphicsViewStyle()
{ }

QString WidgetEditor::baseFileName() const
{
    // The directory is removed first, so dots in folder names do not count. The cut is at the
    // first dot: "forms/main.v2.json" gives "main", and a name that starts with a dot gives an
    // empty string.
    const QString name = QFileInfo(m_fileName).fileName();
    const int dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}
