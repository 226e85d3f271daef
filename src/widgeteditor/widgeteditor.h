#pragma once

// The editor of one form file (one kiosk screen): the form's widgets on a graphics scene
// over the form grid, where the operator selects, moves, resizes, centres, layers and
// removes them by whole cells, adds components from the components tree and switches
// between editing the layout and a preview bound to real provider data. Kept hidden, the
// same editor builds the default layouts of the standard screens for the form project.
//
// The editor keeps no undo history: before each change it emits editAction with the whole
// form map, and restoreFromMap puts such a map back.

#include "commonhooks.h"
#include "propertyeditorinterface.h"
#include "widgetplacement.h"
#include "widgetscontroller.h"

#include <QGraphicsLineItem>
#include <QMap>
#include <QMenu>
#include <QModelIndex>
#include <QPen>
#include <QPoint>
#include <QPointer>
#include <QStandardItemModel>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QDockWidget;
class QGraphicsProxyWidget;
class QGraphicsView;
class QHBoxLayout;
class QLabel;
class QPropertyAnimation;
class QPushButton;
class QSpacerItem;
class QTabBar;
class QToolButton;
class QVBoxLayout;
class FormProject;
class SessionManager;
class WidgetNames;

// The form controller of an editor: a WidgetsController whose placements the editor changes
// in place (moves, resizes, grid edits, the required flag).
class EditedFormController : public WidgetsController
{
public:
    using WidgetsController::WidgetsController;

    // The placement at the index; the index must be valid.
    WidgetPlacement& placementAt(int index) { return m_placements[index]; }
    int placementCount() const { return m_placements.size(); }
};

// The controls of the editor, made by setupUi in the order of the form.
struct WidgetEditorForm
{
    QAction* actionActRemoveWidget = nullptr;
    QAction* actBringToFront = nullptr;
    QAction* actBringToBack = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QTabBar* viewModeTabs = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* pbEditDataLayout = nullptr;
    QPushButton* pbPreview = nullptr;
    QToolButton* tbAlignCenter = nullptr;
    QToolButton* tbAlignVCenter = nullptr;
    QCheckBox* cbShowGrid = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    QPushButton* pbSceneZoomIn = nullptr;
    QPushButton* pbZoomOut = nullptr;
    QPushButton* pbSceneSize = nullptr;
    QLabel* lbInfoMessage = nullptr;
    QGraphicsView* graphicsView = nullptr;

    // The widest the information message gets.
    static constexpr int InfoMessageWidth = 640;

    void setupUi(QWidget* root);
    void retranslateUi(QWidget* root);
};

// One widget of a default screen's layout.
struct DefaultScreenWidget
{
    const char* name;
    const char* className;
    // The source text of its default text; nullptr for a widget without one.
    const char* text;
    int setting;
    int value;
};

class WidgetEditor : public QWidget, public IScratchScreenEditor
{
    Q_OBJECT
    Q_PROPERTY(int inputLabelColor READ inputLabelColor WRITE setInputLabelColor)

public:
    // Roles of the components model's entries.
    enum EntryRoles {
        EntryTypeRole = Qt::UserRole + 1,
        EntryObjectRole = Qt::UserRole + 2,
        EntryClassRole = Qt::UserRole + 3,
        EntryKindRole = Qt::UserRole + 4,
        EntryScreenIndexRole = Qt::UserRole + 10
    };
    // Kinds of entries (EntryTypeRole).
    enum EntryType {
        ScreenComponentsRoot = 1,
        AvailableComponentsRoot = 2,
        ScreenComponent = 3,
        AvailableComponent = 4
    };
    // Edge codes of a hover or a resize.
    enum Edge : quint8 { NoEdge = 0, LeftEdge = 10, RightEdge = 11, TopEdge = 12, BottomEdge = 13 };
    enum ViewMode : quint8 { EditLayoutMode = 1, DataBindingPreviewMode = 2, OtherMode = 255 };

    // Scene sizes below this (either side) are refused, as are sizes above the cap.
    static constexpr int MinSceneSide = 100;
    static constexpr int MaxSceneSide = 16384;

    // Makes the property panel of a selection: (session, selection, the placement of a
    // single selected widget or an empty one, provider id, the form's controller).
    using PropertyEditorFactory = std::function<PropertyEditorInterface*(
        SessionManager*, const QList<QWidget*>&, const WidgetPlacement&, qint64, WidgetsController*)>;
    // Replaces the factory of every editor; an empty one makes no panel.
    static void setPropertyEditorFactory(const PropertyEditorFactory& factory);

    // Makes the data-binding preview of a form: given the editor (the parent), the form's
    // controller, the profile id and the group id handed to setRoot (-1 for none), it returns the new
    // preview controller after wiring it to the form and filling its provider table.
    using DataBindingPreviewFactory
        = std::function<QObject*(WidgetEditor*, WidgetsController*, qint64 profileId, qint64 groupId)>;
    static void setDataBindingPreviewFactory(const DataBindingPreviewFactory& factory);
    // The installed factories (empty while none is installed).
    static PropertyEditorFactory installedPropertyEditorFactory() { return propertyEditorFactory(); }
    static DataBindingPreviewFactory installedDataBindingPreviewFactory() { return previewFactory(); }

    WidgetEditor(SessionManager* session, QDockWidget* propertyDock, int gridRows, int gridCols,
                 int sceneWidth, int sceneHeight, const QString& fileName, QWidget* parent = nullptr);
    ~WidgetEditor() override;

    // The form file.
    bool loadFromFile(const QString& path) override;
    bool saveToFile(const QString& path) override;
    // Why the last saveToFile failed, for the user.
    QString errorString() const { return m_errorString; }
    // Why the file of the last loadFromFile could not be read although it is there (it
    // does not open or is no form): the editor then holds an empty form, and saving never
    // writes it over that file. Empty when the file read as a form, and for a missing file
    // (a new form).
    QString unreadFormReason() const { return m_unreadFormReason; }
    QVariantMap formMap() const;
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }

    // The grid: rows as width, columns as height; 5 x 5 without a form.
    QSize gridSize() const;
    void setGridSize(int rows, int cols);

    qint64 providerId() const { return m_providerId; }
    void setProviderId(qint64 id) { m_providerId = id; }
    qint64 pluginProviderId() const { return m_pluginProviderId; }
    void setPluginProviderId(qint64 id) { m_pluginProviderId = id; }
    qint64 formProfileId() const { return m_formProfileId; }
    void setFormProfileId(qint64 id);
    qint64 customGroupId() const { return m_customGroupId; }
    void setCustomGroupId(qint64 id);

    void setSubclassId(const QString& subclassId) override;
    void setFirstScreenViewId();
    void setPopupWidgetViewId();
    void setPopupsViewId();
    int maxNameIndex(const QString& prefix) const;

    bool addWidget(int x, int y, int x1, int y1, double z, QWidget* widget, bool required);
    bool addWidget(const WidgetPlacement& placement, QWidget* widget);
    QList<QWidget*> widgets() const override;
    void setAllWidgetsRequired(bool required);
    void setWidgetsRequired(bool required) override { setAllWidgetsRequired(required); }

    // Refills the components model and returns it.
    QPointer<QStandardItemModel> componentsModel();
    void savePreviewImage();
    void applyStoredSceneSize();

    // The form's controller; null once it is gone.
    WidgetsController* widgetsController() const { return m_widgetsController.data(); }
    QList<QWidget*> selectedWidgets() const { return m_selectedWidgets; }
    PropertyEditorInterface* propertyEditor() const { return m_propertyEditor.data(); }
    QObject* providersViewController() const { return m_providersViewController.data(); }
    QMenu* contextMenu() const { return m_contextMenu.data(); }
    QMenu* keyboardLanguageMenu() const { return m_keyboardLanguageMenu.data(); }
    QMap<QString, QAction*> keyboardLanguageActions() const { return m_keyboardLanguageActions; }
    QList<QGraphicsLineItem*> activeRectLines() const { return m_activeRectLines; }
    quint8 viewMode() const { return m_viewMode; }
    quint8 hoverEdge() const { return m_hoverEdge; }
    quint8 resizeEdge() const { return m_resizeEdge; }
    quint8 moveState() const { return m_moveState; }
    const WidgetEditorForm& form() const { return *ui; }

    // Selection, frames and the property panel.
    void setWidgetSelected(QWidget* widget, bool selected);
    QGraphicsProxyWidget* proxyWidgetAt(const QPointF& scenePos) const;
    int indexOfWidget(QWidget* widget) const;
    QPoint cellAt(const QPointF& scenePos) const;
    void moveWidgets(const QPointF& scenePos, const QList<QWidget*>& widgets);
    void drawResizeFrame(int index, const QPen& pen, quint8 edge, const QPointF& scenePos);
    void resizeWidgetEdge(QWidget* widget, const QPointF& scenePos, quint8 edge);
    void showPropertyEditor();
    void restoreFromMap(const QVariantMap& map);

    // Styles, keyboard languages and the information message.
    void reloadStyles();
    void initCustomFullKeyboardForm();
    void showStandardScreenWarning();
    void hideInfoMessage();
    int inputLabelColor() const { return m_inputLabelColor; }
    void setInputLabelColor(int value);

    // The components tree.
    void reloadCurrentComponentsModel();
    QStandardItem* addComponentItem(int& row, QStandardItem* parent, const QString& icon,
                                    const QString& objectName, const QString& className, int kind);
    void addComponentItems(int& row, QStandardItem* parent, const QString& icon, const QStringList& baseNames,
                           const QString& className);

    // The lists of standard components, one per standard screen.
    void addCustomDeadScreenViewComponents(int& row, QStandardItem* parent);
    void addTerminalInformationViewComponents(int& row, QStandardItem* parent);
    void addProvidersViewComponents(int& row, QStandardItem* parent);
    void addProvidersSearchViewComponents(int& row, QStandardItem* parent);
    void addPaySearchViewComponents(int& row, QStandardItem* parent);
    void addProviderParametersViewComponents(int& row, QStandardItem* parent);
    void addMessagesViewComponents(int& row, QStandardItem* parent);
    void addPaymentViewComponents(int& row, QStandardItem* parent);
    void addPaymentPayboxViewComponents(int& row, QStandardItem* parent);
    void addChangeProviderViewComponents(int& row, QStandardItem* parent);
    void addChecksViewComponents(int& row, QStandardItem* parent);
    void addPayPackViewComponents(int& row, QStandardItem* parent);
    void addPayPackItemViewComponents(int& row, QStandardItem* parent);
    void addFirstScreenViewComponents(int& row, QStandardItem* parent);
    void addInputSummViewComponents(int& row, QStandardItem* parent);
    void addProviderQuickSearchViewComponents(int& row, QStandardItem* parent);
    void addCustomDigitalKeyboardViewComponents(int& row, QStandardItem* parent);
    void addCustomFullKeyboardViewComponents(int& row, QStandardItem* parent);
    void addOnlineCheckViewComponents(int& row, QStandardItem* parent);
    void addComissionInfoViewComponents(int& row, QStandardItem* parent);
    void addPaymentDetailViewComponents(int& row, QStandardItem* parent);

    // Builders of the default standard screens.
    void createCustomDeadScreenView() override;
    void createComissionInfoView() override;
    void createChecksView() override;
    void createOnlineCheckView() override;
    void createPayPackItemView() override;
    void createTerminalInformationView() override;
    void createChangeProviderView() override;
    void createPaymentDetailView() override;
    void createMessagesView() override;
    void createProvidersView(const QString& suffix) override;
    void createProviderQuickSearchView(int number) override;
    void createProvidersSearchView() override;
    void createPaymentPayboxView() override;
    void createPayPackView() override;
    void createPaymentView() override;
    void createInputSummView() override;
    void createPaySearchView() override;
    void createCustomDigitalKeyboardView(int number) override;
    void createProviderParametersView(const QStringList& parameters, const QStringList& titles) override;
    // The popups layer and a popup widget screen start as empty forms.
    void createPopupsView() override { setPopupsViewId(); }
    void createPopupWidgetView(int number) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void componentsChanged();
    void editSubprofile(qint64 profileId);
    void needPreview();
    void userSelectetWidgets(QList<QWidget*> widgets);
    void editAction(QVariantMap form);

public slots:
    void refreshCurrentSceneSizeDescription();
    void doWidgetsTest();
    void doSceneZoom(bool inOut);
    void currentViewModeChanged(int index);
    void refreshDataBindingPreview();
    void reloadGraphicsViewStyle();

    void clearActiveWidgetRect();
    void drawActiveWidgetRect1(QWidget* wgt, bool clearPrevious = true);
    void drawActiveWidgetRects();
    void componentsTreeSingleClicked(const QModelIndex& activeIndex, const QModelIndexList& selection);
    void componentsTreeDoubleClicked(const QModelIndex& index);
    void processEditFormInfo(const QString& changedVal, int val);
    void propertyEditorEditStartHandler();

    void styleEdited(const QString& wgtName);
    void updateCustomKeyboardCurrentLanguage();
    void inputMessageColorChange(short value);
    void changeInputMessageColorDirection();

    void on_pbEditDataLayout_clicked();
    void on_pbPreview_clicked();
    void on_tbAlignCenter_clicked();
    void on_tbAlignVCenter_clicked();
    void on_cbShowGrid_clicked();
    void on_pbSceneZoomIn_clicked();
    void on_pbZoomOut_clicked();
    void on_pbSceneSize_clicked();
    void on_actionActRemoveWidget_triggered();
    void on_actBringToFront_triggered();
    void on_actBringToBack_triggered();

private:
    static PropertyEditorFactory& propertyEditorFactory();
    static DataBindingPreviewFactory& previewFactory();
    void emitSnapshot();
    void redrawActiveWidgetRects();
    void centreSelection(bool vertical);
    void removeSelectedWidgets();
    void dropPropertyEditor();
    void showContextMenu(QWidget* hit, const QPoint& screenPos);
    void buildKeyboardLanguageMenu();
    void hoverOrResizeDrag(const QPointF& p);
    void pressOnScene(QWidget* hit, const QPointF& p);
    void releaseResize(const QPointF& p);
    void releaseMove(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // The dotted pen on the column lines at the sides of the placements, the grid pen again
    // on the lines that no side holds any more; clearMovingEdges gives all back.
    void markMovingEdges(const QList<int>& indexes);
    void clearMovingEdges();
    void removeByKey();
    void setOverrideCursor(Qt::CursorShape shape);
    void restoreOverrideCursor();
    void applySceneSize(const QSize& size, bool store);
    void replacePreviewController(qint64 profileId, qint64 groupId);
    QString baseFileName() const;
    EditedFormController* form_() const { return m_widgetsController.data(); }
    // Lays placement i out again after its cells changed.
    void relayout(int index);
    // The screen component text and icon of a placed widget.
    QString screenComponentText(QWidget* widget, const WidgetNames& names) const;
    static QString screenComponentIcon(QWidget* widget);
    void addCommonComponents(int& row, QStandardItem* parent);
    void addStandardComponents(int& row, QStandardItem* parent);
    void addIfAbsent(int& row, QStandardItem* parent, const QString& icon, const QStringList& names,
                     const QString& className);
    QMap<int, QString> projectScreens(QMap<int, QString> FormProject::*screens) const;
    void addProjectScreens(int& row, QStandardItem* parent, const QString& icon, const QString& className,
                           const QMap<int, QString>& screens, const QString& prefix);
    // A new widget for an available-components entry with its default placement; null when
    // none is to be added (an unknown class, no free number, a cancelled parameter choice).
    // fillTestData: the form's sample data is to be shown again.
    QWidget* createComponent(const QModelIndex& index, WidgetPlacement* placement, bool* fillTestData);
    QWidget* createProviderCell(int kind, WidgetPlacement* placement);
    QWidget* createParameterField(WidgetPlacement* placement);
    QWidget* createBarcodeHandler(const QString& entry, WidgetPlacement* placement);
    QWidget* createListedComponent(const QModelIndex& index, WidgetPlacement* placement);
    // The object name of a text or macro label or a group box by its class's own rule, and
    // in *text the start text of the labels. Empty when no further number fits.
    QString ownRuleName(const QString& entry, const QString& className, QString* text) const;
    // The prefix followed by one more than the largest number after it in the form; empty
    // when that number would not fit.
    QString nextNumberedName(const QString& prefix) const;
    WidgetPlacement defaultPlacement(const QString& name) const;
    // A new widget of the class with the object name and the further keys of its record,
    // made by the form runtime's factory as a form load makes it: it fits its text once
    // the form places it. Null for a class that no form can hold.
    QWidget* newWidget(const QString& className, const QString& name, QVariantMap keys = QVariantMap()) const;
    // Adds the widgets of a default screen in order (each name followed by the suffix),
    // then sets the view id.
    void buildDefaultScreen(const QString& viewId, const QList<DefaultScreenWidget>& layout,
                            const QString& suffix = QString());
    // Hands the widget to the form; a refused one is deleted at once with a log line.
    bool placeOrDrop(const WidgetPlacement& placement, QWidget* widget);

    WidgetEditorForm* ui = nullptr;
    SessionManager* m_session = nullptr;
    QWidget* m_resizeWidget = nullptr;
    QList<QWidget*> m_selectedWidgets;
    quint8 m_resizeEdge = NoEdge;
    quint8 m_moveState = 0;
    quint8 m_hoverEdge = NoEdge;
    QPoint m_lastCell;
    QString m_fileName;
    QPointer<PropertyEditorInterface> m_propertyEditor;
    QPointer<EditedFormController> m_widgetsController;
    QPointer<QStandardItemModel> m_componentsModel;
    QPointer<QObject> m_providersViewController;
    QPointer<QMenu> m_contextMenu;
    QPointer<QMenu> m_keyboardLanguageMenu;
    QMap<QString, QAction*> m_keyboardLanguageActions;
    QList<QGraphicsLineItem*> m_activeRectLines;
    qint64 m_providerId = -1;
    qint64 m_pluginProviderId = -1;
    qint64 m_formProfileId = -1;
    qint64 m_customGroupId = -1;
    quint8 m_viewMode = EditLayoutMode;
    QDockWidget* m_propertyDock = nullptr;
    qint16 m_inputLabelColor = 0;
    QPropertyAnimation* m_colorAnimation = nullptr;

    QPointer<QWidget> m_pressedWidget;
    // The widgets of the drag under way and the indexes of their placements.
    QList<QWidget*> m_dragWidgets;
    QList<int> m_dragIndexes;
    // The override cursor that the editor set, if any: it never stacks more than one.
    bool m_cursorOverridden = false;
    // The file that the last loadFromFile failed on while it existed: never overwritten.
    QString m_failedLoadPath;
    QString m_unreadFormReason;
    QString m_errorString;
    // The name registry of a components model rebuild while it runs.
    const WidgetNames* m_registry = nullptr;
};
