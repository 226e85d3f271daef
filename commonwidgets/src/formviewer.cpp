/*
 * Shows screens by swapping the scene of a single graphics view. Loading a screen builds a new
 * controller, reads the form into it, stores it under its name, puts its scene in the view and
 * then adds sample data for the preview. Stored controllers let showScreen() return to a screen
 * without reading its form again. The popups form is attempted on each load or show until a
 * project is present, and its widgets belong to the viewer itself, not to a scene. The power-off
 * scenes are built on first use and take the same place in the view.
 */
#include "formviewer.h"

#include "formproject.h"
#include "formtester.h"
#include "sessionmanager.h"
#include "widgetnames.h"
#include "widgetscontroller.h"

#include <QDebug>
#include <QDir>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

FormViewer::FormViewer(SessionManager* session, bool embedded, QWidget* parent)
    : NativeWidgetController(parent)
    , ui(new Ui)
    , m_embedded(embedded)
{
    setSessionManager(session);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The primary screen's size is the viewer's minimum until setScreenWidth() or
        // setScreenHeight() replaces it.
        const QRect geometry = screen->geometry();
        setMinimumWidth(geometry.width());
        setMinimumHeight(geometry.height());
    }

    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FormViewer"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(sizePolicy().hasHeightForWidth());
    setSizePolicy(policy);
    ui->verticalLayout = new QVBoxLayout(this);
    ui->verticalLayout->setSpacing(0);
    ui->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui->verticalLayout->setContentsMargins(0, 0, 0, 0);
    ui->graphicsView = new QGraphicsView(this);
    ui->graphicsView->setObjectName(QStringLiteral("graphicsView"));
    ui->graphicsView->setFocusPolicy(Qt::StrongFocus);
    // The selector matches by object name, so the border goes away only while the view keeps the
    // name "graphicsView".
    ui->graphicsView->setStyleSheet(QStringLiteral("#graphicsView{\n\tborder: 0px;\n}"));
    ui->graphicsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->graphicsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->verticalLayout->addWidget(ui->graphicsView);
    setWindowTitle(tr("Pelmark"));
    // Finds children by object name, so it has to follow the creation and naming of the view.
    QMetaObject::connectSlotsByName(this);

    // The viewer itself takes no focus by click or Tab; the view inside it does.
    setFocusPolicy(Qt::NoFocus);
}

FormViewer::~FormViewer()
{
    // Frees only the struct. The layout and the view are children of the viewer, and Qt deletes
    // them with it.
    delete ui;
}

QGraphicsView* FormViewer::graphicsView() const
{
    return ui->graphicsView;
}

void FormViewer::setScreenWidth(int width)
{
    // Kept for newScreen(), which sizes the screens built from then on.
    m_screenWidth = width;
    if (width == -1) {
        setMinimumWidth(10);
        setMaximumWidth(4000);
    } else {
        setMinimumWidth(width);
        setMaximumWidth(width);
    }
}

void FormViewer::setScreenHeight(int height)
{
    m_screenHeight = height;
    if (height == -1) {
        setMinimumHeight(10);
        setMaximumHeight(4000);
    } else {
        setMinimumHeight(height);
        setMaximumHeight(height);
    }
}

WidgetsController* FormViewer::newScreen()
{
    // A stored size below 1, such as the default -1, means the viewer's present size: with -1 and
    // a viewer 1920 wide the screen is 1920 wide, with 1280 stored it is 1280.
    const int width = m_screenWidth >= 1 ? m_screenWidth : this->width();
    const int height = m_screenHeight >= 1 ? m_screenHeight : this->height();
    return new WidgetsController(m_session, 50, 50, false, width, height, this);
}

void FormViewer::storeScreen(WidgetsController* controller, const QString& screenName)
{
    // The screen that the name held goes once control returns to the event loop, with its
    // widgets and their timers.
    const QPointer<WidgetsController> previous = m_screens.value(screenName);
    // The pointer is null when the name is new or its controller is already gone. The comparison
    // keeps a controller that is stored twice under one name from being deleted.
    if (previous && previous != controller)
        previous->deleteLater();
    m_screens.insert(screenName, controller);
    // The view changes to the new scene within this call, before the deferred deletion of the old
    // screen can run.
    ui->graphicsView->setScene(controller->scene());
}

void FormViewer::loadFromFile(const QString& fileName, const QString& screenName)
{
    loadPopups();
    WidgetsController* controller = newScreen();
    controller->loadFromFile(fileName);
    storeScreen(controller, screenName);
    // Follows the load because the sample data goes into the widgets that the form has placed.
    fillPreview(controller, screenName);
    qDebug() << "Form viewer screen" << screenName << "from" << fileName;
}

void FormViewer::loadFromMap(const QVariantMap& form, const QString& screenName)
{
    loadPopups();
    WidgetsController* controller = newScreen();
    controller->loadFromMap(form);
    storeScreen(controller, screenName);
    fillPreview(controller, screenName);
}

void FormViewer::fillPreview(WidgetsController* controller, const QString& screenName)
{
    // The match is case-sensitive, so "Preview" gets no samples.
    if (screenName == QLatin1String("preview"))
        FormTester::fillTestData(m_session, controller);
}

WidgetsController* FormViewer::widgetsController(const QString& screenName) const
{
    // Null stands both for a name never stored and for a controller deleted since, as the map
    // holds guarded pointers.
    return m_screens.value(screenName).data();
}

void FormViewer::showScreen(const QString& screenName)
{
    loadPopups();
    WidgetsController* controller = m_screens.value(screenName).data();
    if (controller)
        ui->graphicsView->setScene(controller->scene());
}

void FormViewer::loadPopups()
{
    if (m_popupsLoaded)
        return;
    FormProject* project = m_session ? m_session->currentProject() : nullptr;
    // Without a project there is no popups form yet; the layer loads with the first
    // screen shown after a project is there.
    if (!project)
        return;
    setNoBackground(true);
    const QString path = QDir::fromNativeSeparators(project->projectDir() + QDir::separator()
                                                    + WidgetNames(true).popupsFormFileName());
    // The qualified call takes the base class's loader, which places the form in the viewer
    // itself; the overload with a screen name would build a separate screen.
    BaseWidgetsController::loadFromFile(path);
    for (const WidgetPlacement& placement : qAsConst(m_placements)) {
        // Qt keeps a child added to an already visible parent hidden until it is shown explicitly.
        if (placement.widget)
            placement.widget->show();
    }
    // Set only past the project test, so a call without a project leaves the next one free to try
    // again. Afterwards the popups form is not read again by this viewer.
    m_popupsLoaded = true;
}

void FormViewer::showPowerOffScene(int mode)
{
    // A reference to the member, so that the scene created below is stored there and reused by the
    // next call with the same mode.
    QPointer<QGraphicsScene>& scene = mode == 1 ? m_blackScene : m_blueScene;
    if (!scene) {
        // The scene takes the viewer's size at the moment it is first needed, and the viewer is
        // its parent.
        scene = new QGraphicsScene(0, 0, width(), height(), this);
        const QColor colour = mode == 1 ? QColor(0, 0, 0, 255) : QColor(0, 0, 255, 255);
        scene->addRect(scene->sceneRect(), QPen(), QBrush(colour, Qt::SolidPattern));
        if (mode != 1) {
            QFont font;
            font.setPointSize(18);
            QGraphicsSimpleTextItem* text = scene->addSimpleText(tr("Ready to powerr off"), font);
            text->setBrush(QBrush(Qt::white));
            const QRectF bounds = text->boundingRect();
            // Centres the text by its measured size: in a scene 1920 wide, a text 300 wide starts
            // at 960 - 150 = 810. The font has to be set before measuring.
            text->setPos(scene->width() / 2 - bounds.width() / 2, scene->height() / 2 - bounds.height() / 2);
        }
    }
    ui->graphicsView->setScene(scene);
}

void FormViewer::showEvent(QShowEvent* event)
{
    NativeWidgetController::showEvent(event);
    // Sent for an embedded viewer too; only the signal on hiding depends on m_embedded.
    emit formViewerActive(true);
}

void FormViewer::hideEvent(QHideEvent* event)
{
    NativeWidgetController::hideEvent(event);
    if (!m_embedded)
        emit formViewerActive(false);
}

PELMARK_END_NAMESPACE
