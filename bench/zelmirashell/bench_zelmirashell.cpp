// The plug-in's date parameter form (its biggest screen) loaded 200 times into the
// plug-in's screen viewer with no skin, with a new-format skin ("styles") and with an
// old-format skin (a "style" file only, styled by object name); the loads and their bare
// stylings take turns, so that all see the same machine. Then the real module, loaded from
// disk through the stand-in host, shows its start screen for the first and for the second
// time, in several rounds on a fresh viewer each.
//
// The bare reference of a skinned load is the load without a skin plus what the style
// sheets alone cost bare Qt, in the same round: the skin gives every placed widget a sheet
// of its own, and Qt's handling of those sheets (parsing, matching, polishing under a
// style-sheet style) is most of what a skin adds to a load, the building of the sheets and
// the text fitting being the rest. The load without a skin already builds the widgets, their
// proxies and the scene, so the reference adds only the sheets' part: a bare styling less
// the same bare build without the sheets. The bare styling builds bare Qt widgets for the
// widgets that the skinned load gave a sheet, with their children: the same Qt classes (a Qt
// class as it is, one of ours as its Qt base class), object names, geometry, texts and hidden
// children, each given the sheet text that the load left on it (read from a real load). They
// go onto a fresh scene through graphics proxies as the load places its widgets, shown and
// polished, and each gets its sheet in the order of the load: before its first polish, after
// the polish but before it is shown, or after it is shown, as the real load did it; the bare
// build without the sheets does all of that but the sheets. The scene is painted and the
// previous one deleted outside the count, as for the loads; a bare styling, its bare build
// and its skinned load go first by turns, so that none finds another's work in the caches
// more often.
//
// Goals: each skin costs at most 1.3 times its bare reference; the old-format skin's last 50
// loads are at most a fifth slower than its first 50 (nothing grows from load to load);
// showing the start screen again costs at most a tenth of showing it first.
//
// Times are this thread's CPU time, so that other programs' turns on the machine do not
// land on one side or the other.
//
// Runs offscreen (QT_QPA_PLATFORM=offscreen is set when unset): bench_zelmirashell

#include "../support/benchclock.h"
#include "formproject.h"
#include "sessionmanager.h"
#include "terminaltheme.h"
#include "widgetscontroller.h"
#include "widgetstyle.h"
#include "zelmiraconstants.h"
#include "zelmiraforms.h"
#include "zelmiraformviewer.h"
#include "zelmirahost.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

PELMARK_USE_NAMESPACE

namespace {

constexpr int kLoads = 200;
constexpr int kTail = 50;
constexpr int kReshowRounds = 9;

QTextStream out(stdout);

using benchclock::CpuTimer;
using benchclock::median;

double milliseconds(const CpuTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

double sum(const std::vector<double>& values, size_t from, size_t to)
{
    return std::accumulate(values.begin() + long(from), values.begin() + long(to), 0.0);
}

QVariantMap style(const QString& color, const QString& background, int pointSize)
{
    WidgetStyle made;
    made.setColor(color);
    made.setBgColor(background);
    made.setBorderWidth(2);
    made.setBorderStyle(1);
    made.setBorderRadius(6);
    made.setBorderColor(QStringLiteral("#203040"));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(pointSize);
    made.setFont(font);
    return WidgetStyle::toVariantMap(made);
}

bool writeJson(const QString& path, const QJsonObject& object)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(QJsonDocument(object).toJson()) > 0;
}

// A skin of the current format: main styles for the form's four kinds of widget.
bool writeNewSkin(const QString& folder)
{
    QDir().mkpath(folder + QStringLiteral("/images"));
    QJsonObject main;
    main.insert(QStringLiteral("Labels"), QJsonObject::fromVariantMap(style("#102030", "#f0f0f0", 18)));
    main.insert(QStringLiteral("Buttons"), QJsonObject::fromVariantMap(style("#ffffff", "#2060a0", 20)));
    main.insert(QStringLiteral("InputFields"), QJsonObject::fromVariantMap(style("#000000", "#ffffff", 22)));
    main.insert(QStringLiteral("Keyboards"), QJsonObject::fromVariantMap(style("#000000", "#d0d0d0", 16)));
    QJsonObject root;
    root.insert(QStringLiteral("mainStyles"), main);
    root.insert(QStringLiteral("subStyles"), QJsonObject());
    root.insert(QStringLiteral("customStyles"), QJsonObject());
    return writeJson(folder + QStringLiteral("/styles"), root);
}

// An old-format skin: a "style" file that names every widget of the form, and as many
// widgets of other screens again.
bool writeOldSkin(const QString& folder, const QStringList& names)
{
    QDir().mkpath(folder + QStringLiteral("/images"));
    QJsonObject styles;
    int n = 0;
    for (const QString& name : names) {
        styles.insert(name, QJsonObject::fromVariantMap(style("#102030", "#f0f0f0", 16 + n % 6)));
        styles.insert(QStringLiteral("otherScreen%1").arg(n),
                      QJsonObject::fromVariantMap(style("#fff", "#000", 14)));
        ++n;
    }
    return writeJson(folder + QStringLiteral("/style"), styles);
}

QStringList objectNamesOf(const QString& formPath)
{
    QFile file(formPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    const QVariantList widgets = QJsonDocument::fromJson(file.readAll())
                                     .toVariant()
                                     .toMap()
                                     .value(QStringLiteral("widgets"))
                                     .toList();
    for (const QVariant& entry : widgets)
        names << entry.toMap()
                     .value(QStringLiteral("wgt"))
                     .toMap()
                     .value(QStringLiteral("objectName"))
                     .toString();
    return names;
}

// When a placed widget got its sheet, in the order of the load.
enum class SheetOrder { BeforePolish, BeforeShow, AfterShow };

// A widget of the bare styling: a Qt class and what the real widget showed after a load.
struct BareWidget
{
    std::function<QWidget*(QWidget*)> make;
    QString name;
    QRect geometry;
    QString sheet;
    QString text;
    Qt::Alignment alignment;
    bool hidden = false;
    SheetOrder order = SheetOrder::BeforePolish;
    std::vector<BareWidget> children;
};

template <typename W>
std::pair<const QMetaObject*, std::function<QWidget*(QWidget*)>> bareClass()
{
    return {&W::staticMetaObject, [](QWidget* parent) -> QWidget* { return new W(parent); }};
}

// The Qt class of a widget: its own when it is one, else its first Qt base class; only the
// classes of the form are known, so that no widget is copied as a lesser class.
std::function<QWidget*(QWidget*)> qtClassOf(const QWidget* widget)
{
    static const std::vector<std::pair<const QMetaObject*, std::function<QWidget*(QWidget*)>>> known{
        bareClass<QWidget>(), bareClass<QFrame>(), bareClass<QLabel>(), bareClass<QPushButton>(),
        bareClass<QLineEdit>()};
    const QMetaObject* meta = widget->metaObject();
    while (meta && meta->className()[0] != 'Q')
        meta = meta->superClass();
    for (const auto& entry : known)
        if (entry.first == meta)
            return entry.second;
    qFatal("The bare styling has no copy of the Qt class %s", meta ? meta->className() : "?");
    return {};
}

BareWidget bareCopy(const QWidget* widget)
{
    BareWidget copy;
    copy.make = qtClassOf(widget);
    copy.name = widget->objectName();
    copy.geometry = widget->geometry();
    copy.sheet = widget->styleSheet();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        copy.text = label->text();
        copy.alignment = label->alignment();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        copy.text = button->text();
    } else if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
        copy.text = line->text();
        copy.alignment = line->alignment();
    }
    copy.hidden = widget->isHidden();
    for (const QObject* child : widget->children())
        if (const auto* childWidget = qobject_cast<const QWidget*>(child))
            copy.children.push_back(bareCopy(childWidget));
    return copy;
}

QWidget* makeBare(const BareWidget& copy, QWidget* parent)
{
    QWidget* widget = copy.make(parent);
    widget->setObjectName(copy.name);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(copy.text);
        label->setAlignment(copy.alignment);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(copy.text);
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->setText(copy.text);
        line->setAlignment(copy.alignment);
    }
    for (const BareWidget& child : copy.children)
        makeBare(child, widget);
    if (parent) {
        widget->setGeometry(copy.geometry);
        if (copy.hidden)
            widget->hide();
    }
    return widget;
}

// Notes when each placed widget of a load got its sheet: a widget that is polished when
// its sheet arrives gets a style change then.
class SheetWatch : public QObject
{
public:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget && event->type() == QEvent::StyleChange && !widget->styleSheet().isEmpty()
            && !orders.contains(widget))
            orders.insert(widget, widget->isVisible() ? SheetOrder::AfterShow : SheetOrder::BeforeShow);
        return false;
    }
    QHash<const QWidget*, SheetOrder> orders;
};

// One viewer in the plug-in's context, with or without a skin.
struct Screen
{
    explicit Screen(const QString& skinQrc)
        : project(&session)
    {
        session.setCurrency(QStringLiteral("RUB"));
        session.setIsFormViewerRun(true);
        session.setCurrentProject(&project);
        if (!skinQrc.isEmpty()) {
            theme = std::make_unique<TerminalTheme>();
            loaded = theme->load(skinQrc);
            session.setCurrentTheme(theme.get());
        }
        Currency currency;
        currency.setNumber(643);
        currency.setMultiplier(100);
        viewer = std::make_unique<ZelmiraFormViewer>(&session, nullptr, currency);
        viewer->resize(1280, 1024);
        viewer->show();
    }
    ~Screen()
    {
        viewer.reset();
        session.setCurrentTheme(nullptr);
        session.setCurrentProject(nullptr);
    }

    // One load of the form into the shown viewer, in milliseconds. The painting and the
    // deletion of the screen it replaces follow untimed, so that each load starts alike.
    double load(const QString& path)
    {
        CpuTimer timer;
        timer.start();
        viewer->loadFromFile(path, QStringLiteral("screen"));
        const double spent = milliseconds(timer);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return spent;
    }

    // The bare copies of the widgets that a load of the form gives a sheet, with the order
    // in which each got it.
    std::vector<BareWidget> styledWidgets(const QString& path)
    {
        SheetWatch watch;
        qApp->installEventFilter(&watch);
        viewer->loadFromFile(path, QStringLiteral("screen"));
        qApp->removeEventFilter(&watch);
        std::vector<BareWidget> copies;
        for (const WidgetPlacement& placement :
             viewer->widgetsController(QStringLiteral("screen"))->widgetPlacements()) {
            if (placement.widget->styleSheet().isEmpty())
                continue;
            copies.push_back(bareCopy(placement.widget));
            copies.back().order = watch.orders.value(placement.widget, SheetOrder::BeforePolish);
        }
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return copies;
    }

    SessionManager session;
    FormProject project;
    std::unique_ptr<TerminalTheme> theme;
    std::unique_ptr<ZelmiraFormViewer> viewer;
    bool loaded = true;
};

// The bare styling: a shown view whose scene is built anew with bare widgets each time.
struct BareScene
{
    BareScene()
    {
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(1280, 1024);
        view.show();
    }

    // One styling of the copies (or their build alone, without the sheets), in
    // milliseconds; painting and the deletion of the scene it replaces follow untimed.
    double style(const std::vector<BareWidget>& copies, bool withSheets = true)
    {
        CpuTimer timer;
        timer.start();
        std::unique_ptr<QGraphicsScene> made = build(copies, withSheets);
        const double spent = milliseconds(timer);
        QCoreApplication::processEvents();
        scene = std::move(made);
        return spent;
    }

    // The scene of the copies, set on the view; without the sheets, the same widgets polished
    // at the same points.
    std::unique_ptr<QGraphicsScene> build(const std::vector<BareWidget>& copies, bool withSheets)
    {
        auto made = std::make_unique<QGraphicsScene>(0, 0, 1280, 1024);
        for (const BareWidget& copy : copies) {
            QWidget* widget = makeBare(copy, nullptr);
            if (copy.order == SheetOrder::BeforePolish) {
                if (withSheets)
                    widget->setStyleSheet(copy.sheet);
            } else if (copy.order == SheetOrder::BeforeShow) {
                widget->ensurePolished();
                if (withSheets)
                    widget->setStyleSheet(copy.sheet);
            }
            auto* proxy = new QGraphicsProxyWidget(nullptr, Qt::WindowFlags());
            proxy->setWidget(widget);
            made->addItem(proxy);
            widget->setGeometry(copy.geometry);
            if (copy.order == SheetOrder::AfterShow && withSheets)
                widget->setStyleSheet(copy.sheet);
        }
        view.setScene(made.get());
        return made;
    }

    QGraphicsView view;
    std::unique_ptr<QGraphicsScene> scene;
};

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    ZelmiraForms::initResources();
    const QString form = ZelmiraForms::resourcePath(ZelmiraConstants::kInputDateParameterForm);
    const QString newSkin = dir.path() + QStringLiteral("/newskin");
    const QString oldSkin = dir.path() + QStringLiteral("/oldskin");
    if (!writeNewSkin(newSkin) || !writeOldSkin(oldSkin, objectNamesOf(form))) {
        out << "The skins could not be written\n";
        return 1;
    }

    Screen plain{QString()};
    Screen fresh{newSkin + QStringLiteral("/skin.qrc")};
    Screen old{oldSkin + QStringLiteral("/skin.qrc")};
    if (!fresh.loaded || !old.loaded || fresh.theme->isOldFormat() || !old.theme->isOldFormat()) {
        out << "The skins did not load as expected\n";
        return 1;
    }
    // One load each before the count: the first load of a process builds what every later
    // one shares (fonts, the resource tree). The skinned ones also tell the bare styling.
    plain.load(form);
    const std::vector<BareWidget> newSheets = fresh.styledWidgets(form);
    const std::vector<BareWidget> oldSheets = old.styledWidgets(form);
    if (newSheets.empty() || oldSheets.empty()) {
        out << "The skins styled no widget\n";
        return 1;
    }
    BareScene styling;
    for (const std::vector<BareWidget>* copies : {&newSheets, &oldSheets}) {
        styling.style(*copies, true);
        styling.style(*copies, false);
    }
    // For a profiler: BENCH_ONLY=none|new|old|barenew|bareold|unstylednew|unstyledold with
    // BENCH_LOADS=N makes only those loads (or bare stylings, or bare builds without the
    // sheets) and prints the CPU time they took.
    if (qEnvironmentVariableIsSet("BENCH_ONLY")) {
        const QByteArray only = qgetenv("BENCH_ONLY");
        Screen* screen = only == "new" ? &fresh : only == "old" ? &old : &plain;
        const bool bare = only.startsWith("bare") || only.startsWith("unstyled");
        const std::vector<BareWidget>& copies = only.endsWith("new") ? newSheets : oldSheets;
        double spent = 0;
        for (int i = 0; i < qEnvironmentVariableIntValue("BENCH_LOADS"); ++i)
            spent += bare ? styling.style(copies, only.startsWith("bare")) : screen->load(form);
        out << "loads " << QString::number(spent, 'f', 1) << " ms\n";
        return 0;
    }
    // A skinned load against its bare styling and the same bare build without the sheets.
    struct Side
    {
        Screen& screen;
        const std::vector<BareWidget>& copies;
        std::vector<double> times;
        std::vector<double> styled;
        std::vector<double> unstyled;
    };
    std::vector<double> plainTimes;
    Side newSide{fresh, newSheets, {}, {}, {}};
    Side oldSide{old, oldSheets, {}, {}, {}};
    for (int i = 0; i < kLoads; ++i) {
        plainTimes.push_back(plain.load(form));
        for (Side* side : {&newSide, &oldSide}) {
            benchclock::inTurn(
                i,
                [&] {
                    benchclock::inTurn(
                        i, [&] { side->styled.push_back(styling.style(side->copies, true)); },
                        [&] { side->unstyled.push_back(styling.style(side->copies, false)); });
                },
                [&] { side->times.push_back(side->screen.load(form)); });
        }
    }
    const double plainTotal = sum(plainTimes, 0, kLoads);
    auto bareOf = [&](const Side& side) {
        return plainTotal + sum(side.styled, 0, kLoads) - sum(side.unstyled, 0, kLoads);
    };
    const double newBare = bareOf(newSide);
    const double oldBare = bareOf(oldSide);
    auto sheetsPart = [](const Side& side) {
        return QStringLiteral(": bare styling %1 ms less bare build %2 ms")
            .arg(QString::number(sum(side.styled, 0, kLoads), 'f', 1),
                 QString::number(sum(side.unstyled, 0, kLoads), 'f', 1));
    };
    const std::vector<double>& oldTimes = oldSide.times;
    const double newTotal = sum(newSide.times, 0, kLoads);
    const double oldTotal = sum(oldTimes, 0, kLoads);
    const double oldFirst = sum(oldTimes, 0, kTail);
    const double oldLast = sum(oldTimes, kLoads - kTail, kLoads);
    out << kLoads << " loads of " << ZelmiraConstants::kInputDateParameterForm << ": no skin "
        << QString::number(plainTotal, 'f', 1) << " ms, new-format skin " << QString::number(newTotal, 'f', 1)
        << " ms (bare " << QString::number(newBare, 'f', 1) << " ms" << sheetsPart(newSide)
        << "), old-format skin " << QString::number(oldTotal, 'f', 1) << " ms (bare "
        << QString::number(oldBare, 'f', 1) << " ms" << sheetsPart(oldSide) << "; first " << kTail << " "
        << QString::number(oldFirst, 'f', 1) << " ms, last " << kTail << " "
        << QString::number(oldLast, 'f', 1) << " ms)\n";

    // The real module: the first showing loads and binds the start form, the second shows it.
    std::vector<double> reshowRatios;
    double firstTotal = 0;
    double secondTotal = 0;
    {
        ZelmiraHost host;
        if (!host.loadPlugin(QStringLiteral(ZELMIRA_MODULE_PATH))) {
            out << host.errorString() << '\n';
            return 1;
        }
        IPayByProvider* plugin = host.plugin();
        plugin->setIncomingMessageSource(&host, SIGNAL(serviceMessage(QVariantMap)));
        plugin->setOutgoingMessageReceiver(&host, SLOT(onPluginMessage(QString, QVariant)));
        plugin->setBoxInfo(host.boxInfo());
        for (int round = 0; round < kReshowRounds; ++round) {
            if (!host.requestWidget()) {
                out << "The plug-in gives no widget\n";
                return 1;
            }
            QCoreApplication::processEvents();
            CpuTimer timer;
            timer.start();
            plugin->showStartScreen();
            const double first = milliseconds(timer);
            QCoreApplication::processEvents();
            timer.restart();
            plugin->showStartScreen();
            const double second = milliseconds(timer);
            QCoreApplication::processEvents();
            firstTotal += first;
            secondTotal += second;
            reshowRatios.push_back(second / first);
            plugin->releaseWidget();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        host.end();
    }
    out << "start screen, " << kReshowRounds << " rounds: first showing "
        << QString::number(firstTotal / kReshowRounds, 'f', 2) << " ms, second "
        << QString::number(secondTotal / kReshowRounds, 'f', 3) << " ms on average\n";

    out << "goal new skin: " << QString::number(newTotal / newBare, 'f', 2) << " (at most 1.3)\n";
    out << "goal old skin: " << QString::number(oldTotal / oldBare, 'f', 2) << " (at most 1.3)\n";
    out << "goal old skin last loads: " << QString::number(oldLast / oldFirst, 'f', 2) << " (at most 1.2)\n";
    out << "goal reshow: " << QString::number(median(reshowRatios), 'f', 3) << " (at most 0.1)\n";
    return 0;
}
