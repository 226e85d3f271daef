// The plug-in's two flows by clicks through the stand-in host with the real module, against
// the same screens walked bare: the plug-in's forms loaded once into a plain screen viewer
// of the plug-in's build and taken through the same texts and clicks by this program.
//
// - 100 registration runs: the phone, three names, No on the question, the answer at once,
//   the verdict's button;
// - 100 templates runs: the phone, a list of 20 templates, the first chosen, Back twice;
// - 200 cycles of releaseWidget, widget, showStartScreen and one registration run.
//
// Host and bare runs take turns (which goes first alternating), timed by this thread's CPU
// time, so that both see the same machine. Goals, from medians: each flow costs at most
// half again its bare walk (the median of the per-run ratios); the last 50 release cycles
// are at most a fifth slower than the first 50 (nothing grows from viewer to viewer).
//
// Run offscreen: QT_QPA_PLATFORM=offscreen bench_zelmiraflows

#include "../support/benchclock.h"
#include "formproject.h"
#include "formviewer.h"
#include "listwidget.h"
#include "sessionmanager.h"
#include "textlabel.h"
#include "widgetscontroller.h"
#include "zelmiraforms.h"
#include "zelmirahost.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>
#include <vector>

// Two drivers take the same screens through the same steps: HostFlows by clicking in the host,
// where the plug-in itself moves from screen to screen, and BareFlows by switching the screens of
// a viewer on its own. Every walk starts and ends on the start screen, which is what lets main
// repeat them in a row. main hands the walks as callables to timed, which adds up failures in one
// shared flag, and pairs the host and bare times of a round by their index. The figures are
// printed once all walks have succeeded; the goals are printed beside them and do not affect the
// exit code.
PELMARK_USE_NAMESPACE

namespace {

constexpr int kRuns = 100;
constexpr int kCycles = 200;
// The first and last cycles are compared by this many at either end, so kCycles must be at least
// twice kTail for the two groups to stay apart: here cycles 0 to 49 and 150 to 199.
constexpr int kTail = 50;
constexpr int kTemplates = 20;

QTextStream out(stdout);

// The order is that of the input steps, and the bare walk reads kPersonTitles at the same index,
// so both lists need the same length and order. Element 0 must stay the phone: the templates walks
// type it by that index.
const QStringList kPerson{QStringLiteral("9123456789"), QStringLiteral("Ivanov"), QStringLiteral("Ivan"),
                          QStringLiteral("Ivanovich")};
const QStringList kPersonTitles{QStringLiteral("Phone number"), QStringLiteral("Lastname"),
                                QStringLiteral("Firstname"), QStringLiteral("Secondname")};

const QString kRegistration = QStringLiteral("btnZelmiraPluginStartScreenRegistration");
const QString kGetTemplates = QStringLiteral("btnZelmiraPluginStartScreenGetTemplates");
const QString kTextEdit = QStringLiteral("ZelmiraPluginInputParameterLineEdit");
const QString kTextLabel = QStringLiteral("ZelmiraPluginInputParameterLabel");
const QString kTextNext = QStringLiteral("btnZelmiraPluginInputParameterNext");
const QString kTextBack = QStringLiteral("btnZelmiraPluginInputParameterPrevious");
const QString kList = QStringLiteral("zelMiraPluginInputListParameterListWidget");
const QString kListLabel = QStringLiteral("ZelmiraPluginInputListParameterLabel");
const QString kListBack = QStringLiteral("btnZelmiraPluginInputListParameterPrevious");
const QString kOk = QStringLiteral("btnMessagesBoxOk");
const QString kNo = QStringLiteral("btnMessagesBoxNo");
const QString kMessageText = QStringLiteral("lblMessageBoxMessage");

// Lets the fake service answer and the retired controllers go.
void settle()
{
    // The second pass gives a turn to work that the first one set off.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // processEvents does not deliver deferred deletions, and main runs no event loop that would.
    // Without this call, objects retired by deleteLater would pile up from run to run and distort
    // the release cycles.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QVariantMap templatesAnswer()
{
    QVariantList list;
    for (int i = 0; i < kTemplates; ++i) {
        // The index is padded to five digits, so template 7 gets the code 40817810099910000007 and
        // the bank "Bank 7". BareFlows::templates builds its row texts from the same pattern;
        // change both together, or the two lists no longer carry the same data.
        list << QVariantMap{
            {QStringLiteral("creditCode"),
             QStringLiteral("408178100999100%1").arg(i, 5, 10, QLatin1Char('0'))},
            {QStringLiteral("creditType"), QStringLiteral("account")},
            {QStringLiteral("bankName"), QStringLiteral("Bank %1").arg(i)},
            {QStringLiteral("addInfo"), QVariantMap{{QStringLiteral("Purpose"), QStringLiteral("Rent")}}}};
    }
    const QVariantMap params{{QStringLiteral("result"), QStringLiteral("ok")},
                             {QStringLiteral("errorCode"), QStringLiteral("0")},
                             {QStringLiteral("firstName"), QStringLiteral("Ivan")},
                             {QStringLiteral("lastName"), QStringLiteral("Ivanov")},
                             {QStringLiteral("secondName"), QStringLiteral("Ivanovich")},
                             {QStringLiteral("templateList"), list}};
    return {
        {QStringLiteral("result"), 0}, {QStringLiteral("error"), false}, {QStringLiteral("params"), params}};
}

// The flows through the host: every step a click, a typed text or a chosen row.
struct HostFlows
{
    // Needs the start screen in view. After a failed step the remaining clicks are skipped by the
    // short-circuit, while settle still runs, so the events already queued are cleared before the
    // next walk.
    bool registration()
    {
        bool done = host.clickButton(kRegistration);
        for (const QString& value : kPerson) {
            // One edit field and one Next button serve all four values; which value is being asked
            // for depends on the number of steps taken so far.
            done = done && host.typeText(kTextEdit, value) && host.clickButton(kTextNext);
        }
        done = done && host.clickButton(kNo);
        // The answer must be delivered before the click on OK, since that button belongs to the
        // verdict.
        settle();
        done = done && host.clickButton(kOk);
        settle();
        // The clicks alone do not prove that the plug-in came back; the start screen's button must
        // be in view, as the next walk begins with it.
        return done && host.shownWidget(kRegistration);
    }

    bool templates()
    {
        bool done = host.clickButton(kGetTemplates) && host.typeText(kTextEdit, kPerson.at(0))
            && host.clickButton(kTextNext);
        settle();
        // Row 0 is the entry for a new template, so row 1 is the first template of the answer.
        done = done && host.chooseListRow(kList, 1);
        settle();
        // The first Back leaves the list for the phone input, the second leaves that for the start
        // screen.
        done = done && host.clickButton(kListBack) && host.clickButton(kTextBack);
        settle();
        return done && host.shownWidget(kGetTemplates);
    }

    ZelmiraHost host;
};

// The same screens and steps on a plain viewer that this program drives itself.
struct BareFlows
{
    // The session gets its currency, mode and project before the viewer is built on it. All four
    // forms are loaded here, so a walk pays for switching and filling screens but not for loading
    // them.
    BareFlows()
        : project(&session)
    {
        session.setCurrency(QStringLiteral("RUB"));
        session.setIsFormViewerRun(true);
        session.setCurrentProject(&project);
        viewer = std::make_unique<FormViewer>(&session, true);
        viewer->resize(800, 600);
        viewer->show();
        // The first of each pair is the name under which showScreen and on find the form later;
        // the second is its file.
        for (const auto& screen :
             {qMakePair(QStringLiteral("start"), QStringLiteral("start_form.pmf")),
              qMakePair(QStringLiteral("input"), QStringLiteral("input_parameter_form.pmf")),
              qMakePair(QStringLiteral("list"), QStringLiteral("input_list_parameter_form.pmf")),
              qMakePair(QStringLiteral("message"), QStringLiteral("message_form.pmf"))})
            viewer->loadFromFile(ZelmiraForms::resourcePath(screen.second), screen.first);
        viewer->showScreen(QStringLiteral("start"));
    }
    // The viewer goes first because it was built on the session. The session's pointer is then
    // cleared, since project is destroyed before session and would otherwise leave it dangling.
    ~BareFlows()
    {
        viewer.reset();
        session.setCurrentProject(nullptr);
    }

    // Gives null for a screen without a controller, so callers must allow for a null widget.
    QWidget* on(const QString& screen, const QString& name) const
    {
        WidgetsController* form = viewer->widgetsController(screen);
        return form ? form->getWidgetByName(name) : nullptr;
    }
    // A missing widget, or one of another class, makes the cast null and the text is left out
    // without failing the walk.
    void setText(const QString& screen, const QString& name, const QString& text)
    {
        if (auto* label = qobject_cast<TextLabel*>(on(screen, name)))
            label->label()->setText(text);
    }
    // One form serves as question, waiting note and verdict; each call pays for a switch and a new
    // text, even when the message screen is already in view.
    void message(const QString& text)
    {
        viewer->showScreen(QStringLiteral("message"));
        setText(QStringLiteral("message"), kMessageText, text);
    }

    // Nothing here reacts to the clicks, so the walk changes screens and texts itself after each
    // one. Those changes run even after a failed press; done just records the failure.
    bool registration()
    {
        const QString input = QStringLiteral("input");
        bool done = ZelmiraHost::press(on(QStringLiteral("start"), kRegistration));
        viewer->showScreen(input);
        for (int i = 0; i < kPerson.size(); ++i) {
            setText(input, kTextLabel, kPersonTitles.at(i));
            done = done && ZelmiraHost::typeInto(on(input, kTextEdit), kPerson.at(i))
                && ZelmiraHost::press(on(input, kTextNext));
        }
        message(QStringLiteral("Now you must input document parameters"));
        done = done && ZelmiraHost::press(on(QStringLiteral("message"), kNo));
        message(QStringLiteral("Zelmira registration, please wait..."));
        // No service answers here; the call makes the bare walk pay for the same event handling as
        // the host's walk at this point.
        settle();
        message(QStringLiteral("Welcome"));
        done = done && ZelmiraHost::press(on(QStringLiteral("message"), kOk));
        viewer->showScreen(QStringLiteral("start"));
        settle();
        return done;
    }

    bool templates()
    {
        const QString input = QStringLiteral("input");
        const QString list = QStringLiteral("list");
        bool done = ZelmiraHost::press(on(QStringLiteral("start"), kGetTemplates));
        viewer->showScreen(input);
        setText(input, kTextLabel, QStringLiteral("Input phone number"));
        done = done && ZelmiraHost::typeInto(on(input, kTextEdit), kPerson.at(0))
            && ZelmiraHost::press(on(input, kTextNext));
        message(QStringLiteral("Zelmira read templates, please wait..."));
        settle();
        viewer->showScreen(list);
        setText(list, kListLabel, QStringLiteral("Ivanov Ivan Ivanovich"));
        // With the new-template entry in front the list has 21 rows, and row 1 reads "Bank 0",
        // 40817810099910000000 and "Purpose: Rent" on three lines. The texts are built anew in
        // each walk, so their cost counts in the bare time.
        QStringList entries{QStringLiteral("Create new template")};
        for (int i = 0; i < kTemplates; ++i)
            entries << QStringLiteral("Bank %1\n408178100999100%2\nPurpose: Rent")
                           .arg(i)
                           .arg(i, 5, 10, QLatin1Char('0'));
        if (auto* widget = qobject_cast<ListWidget*>(on(list, kList)))
            widget->setItems(entries);
        done = done && ZelmiraHost::chooseRow(on(list, kList), 1);
        settle();
        done = done && ZelmiraHost::press(on(list, kListBack));
        viewer->showScreen(input);
        done = done && ZelmiraHost::press(on(input, kTextBack));
        viewer->showScreen(QStringLiteral("start"));
        settle();
        return done;
    }

    // The order of these members matters: project takes the session's address when constructed,
    // and the viewer needs both in place.
    SessionManager session;
    FormProject project;
    std::unique_ptr<FormViewer> viewer;
};

// The thread's CPU time of one run, in milliseconds; a run that does not reach its end
// clears ok.
template <typename Run>
double timed(Run run, bool* ok)
{
    // The settle calls lie inside the run, so the event handling and deletions they carry out are
    // part of the measured time.
    benchclock::CpuTimer timer;
    timer.start();
    const bool done = run();
    const double spent = double(timer.nsecsElapsed()) / 1e6;
    // The flag is cleared here but not set again, so one failure among hundreds of runs is still
    // known at the end.
    if (!done)
        *ok = false;
    return spent;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Declared before the flows so that it outlives them: the host's project lies in this folder.
    QTemporaryDir dir;
    ZelmiraForms::initResources();

    HostFlows flows;
    flows.host.service().setAnswer(QStringLiteral("listtid"), templatesAnswer());
    QDir(dir.path()).mkpath(QStringLiteral("project"));
    // The steps depend on this order, and the first to fail stops the rest, leaving its reason for
    // errorString.
    if (!flows.host.openProject(dir.path() + QStringLiteral("/project"))
        || !flows.host.loadPlugin(QStringLiteral(ZELMIRA_MODULE_PATH)) || !flows.host.start()) {
        out << "The host does not start: " << flows.host.errorString() << "\n";
        return 1;
    }
    BareFlows bare;
    // One untimed walk of each, so that every screen is loaded before the timing.
    bool ok = flows.registration() && flows.templates() && bare.registration() && bare.templates();

    std::vector<double> hostRegistration;
    std::vector<double> bareRegistration;
    std::vector<double> hostTemplates;
    std::vector<double> bareTemplates;
    for (int i = 0; i < kRuns; ++i) {
        // Whichever side goes first, its time lands in its own vector, so index i holds the host
        // and bare runs of the same round. The per-run ratios below rely on that.
        benchclock::inTurn(
            i, [&] { hostRegistration.push_back(timed([&] { return flows.registration(); }, &ok)); },
            [&] { bareRegistration.push_back(timed([&] { return bare.registration(); }, &ok)); });
        benchclock::inTurn(
            i, [&] { hostTemplates.push_back(timed([&] { return flows.templates(); }, &ok)); },
            [&] { bareTemplates.push_back(timed([&] { return bare.templates(); }, &ok)); });
    }

    std::vector<double> cycles;
    for (int i = 0; i < kCycles; ++i) {
        cycles.push_back(timed(
            [&] {
                // Letting go of the old viewer and deleting it are timed as part of the cycle, so
                // a release that gets slower shows up too.
                flows.host.plugin()->releaseWidget();
                settle();
                if (!flows.host.requestWidget())
                    return false;
                // The registration walk begins with a button of the start screen, which a newly
                // requested widget must first be told to show.
                flows.host.plugin()->showStartScreen();
                return flows.registration();
            },
            &ok));
    }
    if (!ok) {
        out << "A walk did not reach its end\n";
        return 1;
    }

    const auto report
        = [](const char* flow, const std::vector<double>& host, const std::vector<double>& bareRuns) {
              out << QStringLiteral("%1: host %2 ms, bare %3 ms per run (medians of %4 runs)\n")
                         .arg(QLatin1String(flow))
                         .arg(benchclock::median(host), 0, 'f', 3)
                         .arg(benchclock::median(bareRuns), 0, 'f', 3)
                         .arg(kRuns);
          };
    report("registration", hostRegistration, bareRegistration);
    report("templates", hostTemplates, bareTemplates);
    const double first = benchclock::medianOf(cycles, 0, kTail);
    const double last = benchclock::medianOf(cycles, kCycles - kTail, kTail);
    out << QStringLiteral("release cycles: first %1 ms, last %2 ms per cycle (medians of %3 cycles)\n")
               .arg(first, 0, 'f', 3)
               .arg(last, 0, 'f', 3)
               .arg(kTail);
    // This need not equal the quotient of the medians printed above. Host runs of 3, 4 and 10 ms
    // against bare runs of 2, 4 and 5 ms have medians 4 and 4, but ratios 1.5, 1 and 2, whose
    // median is 1.5.
    out << QStringLiteral("goal registration vs bare: %1 (at most 1.5)\n")
               .arg(benchclock::median(benchclock::ratios(hostRegistration, bareRegistration)), 0, 'f', 3);
    out << QStringLiteral("goal templates vs bare: %1 (at most 1.5)\n")
               .arg(benchclock::median(benchclock::ratios(hostTemplates, bareTemplates)), 0, 'f', 3);
    out << QStringLiteral("goal release cycles: %1 (at most 1.2)\n").arg(last / first, 0, 'f', 3);
    // The host is ended while the application and the project folder still exist.
    flows.host.end();
    return 0;
}
