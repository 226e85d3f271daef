// Times TranslationsEditor::reloadTranslationsTable and TranslationsEditor::saveProject on a
// project of 80 screens (the standard ones and custom parameter screens) with 40 text
// widgets each in en_US and ru_RU, against loading the same form files into
// NativeWidgetControllers and saving them bare, in the same run. Prints the best of a few
// rounds (7 unless given) and the ratios.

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

double timed(const std::function<void()>& work)
{
    // The events that the work posts are handled as the program's event loop would, within
    // the time taken.
    QElapsedTimer clock;
    clock.start();
    work();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return clock.nsecsElapsed() / 1e6;
}

void printRatio(const char* name, double measured, double reference)
{
    std::printf("%-28s %9.1f ms   bare %9.1f ms   ratio %.2f\n", name, measured, reference,
                measured / reference);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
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
    // Reference and editor take turns in every round, so that both see the same load.
    // The bare forms are hidden children of a shown window too, as the editor's are.
    QWidget host;
    host.resize(1280, 900);
    host.show();
    std::vector<std::unique_ptr<NativeWidgetController>> bare;
    int bareTexts = 0;
    // Shown, as the translation dialog shows it.
    TranslationsEditor editor(&session);
    editor.resize(1280, 900);
    editor.show();
    double bareLoad = 1e300;
    double bareSave = 1e300;
    double reload = 1e300;
    double save = 1e300;
    for (int round = 0; round < rounds; ++round) {
        bareLoad = std::min(bareLoad, timed([&]() {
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
                            }));
        reload = std::min(reload, timed([&]() { editor.reloadTranslationsTable(); }));
    }
    // The saves after the loads, taking turns, so that both write under the same load of
    // the disk.
    for (int round = 0; round < rounds; ++round) {
        bareSave = std::min(bareSave, timed([&]() {
                                for (const auto& form : bare)
                                    form->save();
                            }));
        save = std::min(save, timed([&]() { editor.saveProject(); }));
    }
    bare.clear();
    const int rows = editor.model()->rowCount();

    std::printf("%d screens, %d text widgets, %d texts read bare, %d table rows\n", int(files.size()),
                int(files.size()) * kWidgetsPerScreen, bareTexts, rows);
    printRatio("reloadTranslationsTable", reload, bareLoad);
    printRatio("saveProject", save, bareSave);
    if (rows != int(files.size()) * kWidgetsPerScreen)
        std::fprintf(stderr, "the table lacks rows\n");
    std::printf("goal reloadTranslationsTable: %.2f (at most 1.3)\n", reload / bareLoad);
    std::printf("goal saveProject: %.2f (at most 1.3)\n", save / bareSave);
    return 0;
}
