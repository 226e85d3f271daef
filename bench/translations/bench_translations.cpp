// Times TranslationsEditor::reloadTranslationsTable and TranslationsEditor::saveProject on a
// project of 80 screens (the standard ones and custom parameter screens) with 40 text
// widgets each in en_US and ru_RU, against loading the same form files into
// NativeWidgetControllers (their texts read) and saving them bare, in the same run. Editor
// and reference take turns in rounds (7 unless given; which goes first alternates), timed by
// the GUI thread's processor time, file writes included: on a shared machine the wall clock
// also counts the other programs' turns. The goals are the medians of the rounds' ratios;
// the best wall-clock times are printed beside.

#include "../support/benchclock.h"
#include "abstractsettingsclass.h"
#include "basetextwidget.h"
#include "formproject.h"
#include "nativewidgetcontroller.h"
#include "sessionmanager.h"
#include "translationseditor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kScreens = 80;
constexpr int kWidgetsPerScreen = 40;

QByteArray formText(int screen)
{
    QVariantList widgets;
    for (int i = 0; i < kWidgetsPerScreen; ++i) {
        const int x = (i % 8) * 6;
        const int y = (i / 8) * 8;
        widgets << QVariantMap{
            {QStringLiteral("position"),
             QVariantMap{{QStringLiteral("x"), x},
                         {QStringLiteral("y"), y},
                         {QStringLiteral("x1"), x + 5},
                         {QStringLiteral("y1"), y + 7},
                         {QStringLiteral("z"), i}}},
            {QStringLiteral("required"), false},
            {QStringLiteral("wgt"),
             QVariantMap{
                 {QStringLiteral("className"), QStringLiteral("TextLabel")},
                 {QStringLiteral("objectName"), QStringLiteral("label_%1_%2").arg(screen).arg(i)},
                 {QStringLiteral("localeText"),
                  QVariantMap{
                      {QStringLiteral("en_US"), QStringLiteral("Text %1 of screen %2").arg(i).arg(screen)},
                      {QStringLiteral("ru_RU"), QStringLiteral("Tekst %1 ekrana %2").arg(i).arg(screen)}}}}}};
    }
    return QJsonDocument::fromVariant(QVariantMap{{QStringLiteral("gridCols"), 50},
                                                  {QStringLiteral("gridRows"), 50},
                                                  {QStringLiteral("widgets"), widgets}})
        .toJson();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The processor and wall-clock times of one piece of work, in milliseconds.
struct Spent
{
    double cpu;
    double wall;
};

// The times of a work and of its reference over the rounds.
struct Timings
{
    std::vector<double> cpu;
    std::vector<double> referenceCpu;
    double bestWall = 1e300;
    double bestReferenceWall = 1e300;

    void add(const Spent& work, const Spent& reference)
    {
        cpu.push_back(work.cpu);
        referenceCpu.push_back(reference.cpu);
        bestWall = std::min(bestWall, work.wall);
        bestReferenceWall = std::min(bestReferenceWall, reference.wall);
    }
    double ratio() const { return benchclock::median(benchclock::ratios(cpu, referenceCpu)); }
};

Spent timed(const std::function<void()>& work)
{
    // The events that the work posts are handled as the program's event loop would, within
    // the time taken.
    QElapsedTimer clock;
    clock.start();
    const double cpu = benchclock::threadCpuMs();
    work();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return Spent{benchclock::threadCpuMs() - cpu, clock.nsecsElapsed() / 1e6};
}

void printRatio(const char* name, const Timings& timings)
{
    std::printf("%-24s CPU median %8.1f ms, bare %8.1f ms, median ratio %.2f; best wall %8.1f ms, "
                "bare %8.1f ms\n",
                name, benchclock::median(timings.cpu), benchclock::median(timings.referenceCpu),
                timings.ratio(), timings.bestWall, timings.bestReferenceWall);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // Settings of its own, never the machine's or the user's.
    QTemporaryDir settingsDir;
    if (!settingsDir.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsDir.filePath(QStringLiteral("config"))));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(settingsDir.filePath(QStringLiteral("xdg"))));
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkDesignerBench"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    SessionManager session;
    const QString folder = dir.filePath(QStringLiteral("project"));
    QDir().mkpath(folder + QStringLiteral("/provider_forms"));
    const QString projectFile = folder + QStringLiteral("/project.pmfpro");

    FormProject project(&session);
    project.setFileName(projectFile);
    project.setActiveTranslationLocales({QStringLiteral("en_US"), QStringLiteral("ru_RU")});
    project.providerQuickSearchScreens[1] = QStringLiteral("search");
    const int standard = project.standardScreens().size();
    for (int i = 0; i < kScreens - standard; ++i)
        project.customProviderForms[1000 + i][1] = QStringLiteral("provider%1_1.pmf").arg(1000 + i);
    if (!project.save(projectFile)) {
        std::fprintf(stderr, "the project file can't be written\n");
        return 1;
    }
    QStringList files;
    for (const StandardScreen& screen : project.standardScreens())
        files << folder + QLatin1Char('/') + screen.fileName();
    for (auto it = project.customProviderForms.constBegin(); it != project.customProviderForms.constEnd();
         ++it)
        files << folder + QStringLiteral("/provider_forms/") + it.value().value(1);
    for (int i = 0; i < files.size(); ++i) {
        if (!writeFile(files.at(i), formText(i))) {
            std::fprintf(stderr, "a form file can't be written\n");
            return 1;
        }
    }
    session.setCurrentProject(&project);

    // The reference: the same forms loaded into form holders, their texts read, saved bare.
    // Reference and editor take turns in every round, so that both see the same load of the
    // machine. The bare forms are hidden children of a shown window too, as the editor's are.
    QWidget host;
    host.resize(1280, 900);
    host.show();
    std::vector<std::unique_ptr<NativeWidgetController>> bare;
    int bareTexts = 0;
    // Shown, as the translation dialog shows it.
    TranslationsEditor editor(&session);
    editor.resize(1280, 900);
    editor.show();
    Timings reload;
    Timings save;
    const auto bareLoad = [&]() {
        return timed([&]() {
            bare.clear();
            bareTexts = 0;
            for (const QString& path : qAsConst(files)) {
                auto form = std::make_unique<NativeWidgetController>(&session, &host);
                form->hide();
                form->loadFromFile(path);
                for (const WidgetPlacement& placement : form->widgetPlacements()) {
                    if (auto* text = dynamic_cast<BaseTextWidget*>(placement.widget))
                        bareTexts += text->localeText().size();
                }
                bare.push_back(std::move(form));
            }
        });
    };
    for (int round = 0; round < rounds; ++round) {
        Spent editorSpent{};
        Spent bareSpent{};
        benchclock::inTurn(
            round, [&] { bareSpent = bareLoad(); },
            [&] { editorSpent = timed([&]() { editor.reloadTranslationsTable(); }); });
        reload.add(editorSpent, bareSpent);
    }
    // The saves after the loads, taking turns, so that both write under the same load of
    // the disk.
    for (int round = 0; round < rounds; ++round) {
        Spent editorSpent{};
        Spent bareSpent{};
        benchclock::inTurn(
            round,
            [&] {
                bareSpent = timed([&]() {
                    for (const auto& form : bare)
                        form->save();
                });
            },
            [&] { editorSpent = timed([&]() { editor.saveProject(); }); });
        save.add(editorSpent, bareSpent);
    }
    bare.clear();
    const int rows = editor.model()->rowCount();

    std::printf("%d screens, %d text widgets, %d texts read bare, %d table rows\n", int(files.size()),
                int(files.size()) * kWidgetsPerScreen, bareTexts, rows);
    printRatio("reloadTranslationsTable", reload);
    printRatio("saveProject", save);
    if (rows != int(files.size()) * kWidgetsPerScreen)
        std::fprintf(stderr, "the table lacks rows\n");
    std::printf("goal reloadTranslationsTable: %.2f (at most 1.3)\n", reload.ratio());
    std::printf("goal saveProject: %.2f (at most 1.3)\n", save.ratio());
    return 0;
}
