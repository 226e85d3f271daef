// The plug-in's date parameter form (its biggest screen) loaded 200 times into the
// plug-in's screen viewer with no skin (the bare reference), with a new-format skin
// ("styles") and with an old-format skin (a "style" file only, styled by object name);
// the three take turns load by load, so that all see the same machine. Then the real
// module, loaded from disk through the stand-in host, shows its start screen for the first
// and for the second time, in several rounds on a fresh viewer each.
//
// Goals: each skin costs at most half again the bare load; the old-format skin's last 50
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
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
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

    SessionManager session;
    FormProject project;
    std::unique_ptr<TerminalTheme> theme;
    std::unique_ptr<ZelmiraFormViewer> viewer;
    bool loaded = true;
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

    Screen bare{QString()};
    Screen fresh{newSkin + QStringLiteral("/skin.qrc")};
    Screen old{oldSkin + QStringLiteral("/skin.qrc")};
    if (!fresh.loaded || !old.loaded || fresh.theme->isOldFormat() || !old.theme->isOldFormat()) {
        out << "The skins did not load as expected\n";
        return 1;
    }
    // One load each before the count: the first load of a process builds what every later
    // one shares (fonts, the resource tree).
    bare.load(form);
    fresh.load(form);
    old.load(form);
    // For a profiler: BENCH_ONLY=none|new|old with BENCH_LOADS=N makes only those loads and
    // prints the CPU time they took.
    if (qEnvironmentVariableIsSet("BENCH_ONLY")) {
        const QByteArray only = qgetenv("BENCH_ONLY");
        Screen* screen = only == "new" ? &fresh : only == "old" ? &old : &bare;
        double spent = 0;
        for (int i = 0; i < qEnvironmentVariableIntValue("BENCH_LOADS"); ++i)
            spent += screen->load(form);
        out << "loads " << QString::number(spent, 'f', 1) << " ms\n";
        return 0;
    }
    std::vector<double> bareTimes;
    std::vector<double> newTimes;
    std::vector<double> oldTimes;
    for (int i = 0; i < kLoads; ++i) {
        bareTimes.push_back(bare.load(form));
        newTimes.push_back(fresh.load(form));
        oldTimes.push_back(old.load(form));
    }
    const double bareTotal = sum(bareTimes, 0, kLoads);
    const double newTotal = sum(newTimes, 0, kLoads);
    const double oldTotal = sum(oldTimes, 0, kLoads);
    const double oldFirst = sum(oldTimes, 0, kTail);
    const double oldLast = sum(oldTimes, kLoads - kTail, kLoads);
    out << kLoads << " loads of " << ZelmiraConstants::kInputDateParameterForm << ": no skin "
        << QString::number(bareTotal, 'f', 1) << " ms, new-format skin " << QString::number(newTotal, 'f', 1)
        << " ms, old-format skin " << QString::number(oldTotal, 'f', 1) << " ms (first " << kTail << " "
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

    out << "goal new skin: " << QString::number(newTotal / bareTotal, 'f', 2) << " (at most 1.5)\n";
    out << "goal old skin: " << QString::number(oldTotal / bareTotal, 'f', 2) << " (at most 1.5)\n";
    out << "goal old skin last loads: " << QString::number(oldLast / oldFirst, 'f', 2) << " (at most 1.2)\n";
    out << "goal reshow: " << QString::number(median(reshowRatios), 'f', 3) << " (at most 0.1)\n";
    return 0;
}
