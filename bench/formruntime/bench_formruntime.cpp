// A form of 300 widgets (100 text labels, 100 push buttons, 90 line edits and 10 provider
// tables of 4 x 3 items) with a skin that styles all four kinds. Times loading the form file
// into a WidgetsController and saving it back, against the same 300 widgets made bare (the
// plain Qt classes with the same style sheets, each put on a scene through a proxy, laid out
// on the same cells) and the same form map written as JSON with QJsonDocument through the
// same atomic file write. A plain QFile write of the JSON is printed for comparison. The goal
// figures are the medians of the per-round ratios.

#include "filesafety.h"
#include "formproject.h"
#include "sessionmanager.h"
#include "terminaltheme.h"
#include "widgetscontroller.h"
#include "widgetstyle.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <vector>

// Sets up a skin, a project and a form file in a temporary folder, loads the form once through a
// probe controller, and takes from the probe the style sheets and the saved map that the bare side
// works with. The rounds in main then time loading, bare creation, the two atomic writes and the
// plain write, and append each time to its own vector, so index i belongs to round i in all of
// them. The session gets its project and theme before the first controller is built from it. Exit
// code 1 reports a failed setup, save or write step; a missed goal is just printed.
PELMARK_USE_NAMESPACE

namespace {

// The counts fit the bands that makeForm lays out: ten labels or buttons to a row fill ten rows,
// 90 line edits fill nine, and ten tables fill two rows of five. A larger count would wrap round
// through the modulo, or for tables run past the grid, and change what is measured.
constexpr int kLabels = 100;
constexpr int kButtons = 100;
constexpr int kLineEdits = 90;
constexpr int kTables = 10;
constexpr int kGrid = 50;
constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
// An odd number, so that median finds a true middle value: with 15 rounds it is index 7 of the
// sorted times, with seven values on either side.
constexpr int kRounds = 15;

QTextStream out(stdout);

// Takes the vector by value because it sorts it: the caller's vectors must stay in round order for
// the ratios of each round. An even count would give the upper of the two middle values, and an
// empty vector makes at() throw.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Goes through nanoseconds to keep the fraction of a millisecond, which QElapsedTimer::elapsed()
// would drop.
double milliseconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Gives one widget kind its look. The border is the same for all kinds and just the colours and
// the point size differ, so the kinds cost about the same to style.
WidgetStyle style(const QString& color, const QString& background, int pointSize)
{
    WidgetStyle style;
    style.setColor(color);
    style.setBgColor(background);
    style.setBorderWidth(2);
    style.setBorderStyle(1);
    style.setBorderRadius(6);
    style.setBorderColor(QStringLiteral("#203040"));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(pointSize);
    style.setFont(font);
    return style;
}

// Writes the skin as one JSON file named styles, next to an images folder. False means that the
// file could not be opened, and main then stops.
bool writeSkin(const QString& folder)
{
    QDir().mkpath(folder + QStringLiteral("/images"));
    const QMap<QString, WidgetStyle> styles{
        {QStringLiteral("Labels"), style(QStringLiteral("#102030"), QStringLiteral("#f0f0e0"), 14)},
        {QStringLiteral("Buttons"), style(QStringLiteral("#ffffff"), QStringLiteral("#2060a0"), 16)},
        {QStringLiteral("InputFields"), style(QStringLiteral("#000000"), QStringLiteral("#ffffff"), 18)},
        {QStringLiteral("ProviderTables"), style(QStringLiteral("#303030"), QStringLiteral("#e0e8f0"), 12)},
        {QStringLiteral("Backgrounds"), style(QStringLiteral("#000000"), QStringLiteral("#c0d0e0"), 10)}};
    QJsonObject main;
    // WidgetStyle converts itself to a map here, so the file follows the class's own keys and
    // needs no second copy of them in the benchmark.
    for (auto it = styles.cbegin(); it != styles.cend(); ++it)
        main.insert(it.key(), QJsonObject::fromVariantMap(WidgetStyle::toVariantMap(it.value())));
    QJsonObject root;
    root.insert(QStringLiteral("mainStyles"), main);
    // These three sections are present but empty, so whatever styling the file gives comes from
    // mainStyles.
    root.insert(QStringLiteral("subStyles"), QJsonObject());
    root.insert(QStringLiteral("customStyles"), QJsonObject());
    root.insert(QStringLiteral("widgetCustomStyles"), QJsonObject());
    QFile file(folder + QStringLiteral("/styles"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(QJsonDocument(root).toJson());
    return true;
}

// The cell range is half open: x1 and y1 are the edges just past the widget, so its width is x1 -
// x cells and neighbours share an edge without overlapping. createBare relies on the same reading.
QVariantMap record(int x, int y, int x1, int y1, int z, const QVariantMap& wgt)
{
    return QVariantMap{{QStringLiteral("position"),
                        QVariantMap{{QStringLiteral("x"), x},
                                    {QStringLiteral("y"), y},
                                    {QStringLiteral("x1"), x1},
                                    {QStringLiteral("y1"), y1},
                                    {QStringLiteral("z"), z}}},
                       {QStringLiteral("required"), false},
                       {QStringLiteral("wgt"), wgt}};
}

// Gives both locales the same string, so the caption does not depend on the locale chosen;
// createBare reads the ru_RU one.
QVariantMap texts(const QString& text)
{
    return QVariantMap{{QStringLiteral("ru_RU"), text}, {QStringLiteral("en_US"), text}};
}

// The widgets in five bands of the grid; each record carries the texts that a bare widget
// shows as well.
QVariantMap makeForm()
{
    QVariantList widgets;
    // Incremented before use, so the records get the stacking values 1 to 300 in list order, with
    // no two alike.
    int z = 0;
    for (int i = 0; i < kLabels; ++i) {
        const int x = (i % 10) * 5;
        // Ten labels of five columns fill the 50 columns of a row. Label i = 37 gets x = 35 and y
        // = 3, and so covers columns 35 to 40 of row 3.
        const int y = (i / 10) % 10;
        widgets << record(
            x, y, x + 5, y + 1, ++z,
            {{QStringLiteral("className"), QStringLiteral("TextLabel")},
             {QStringLiteral("objectName"), QStringLiteral("lblCaption%1").arg(i + 1)},
             {QStringLiteral("localeText"), texts(QStringLiteral("Caption number %1").arg(i + 1))},
             {QStringLiteral("alignment"), 132}});
    }
    for (int i = 0; i < kButtons; ++i) {
        const int x = (i % 10) * 5;
        // The same layout ten rows lower: i = 99 ends the band at x = 45, y = 19.
        const int y = 10 + (i / 10) % 10;
        widgets << record(x, y, x + 5, y + 1, ++z,
                          {{QStringLiteral("className"), QStringLiteral("PushButton")},
                           {QStringLiteral("objectName"), QStringLiteral("btnAction%1").arg(i + 1)},
                           {QStringLiteral("localeText"), texts(QStringLiteral("Action %1").arg(i + 1))},
                           {QStringLiteral("showText"), true},
                           {QStringLiteral("autoClick"), 0}});
    }
    for (int i = 0; i < kLineEdits; ++i) {
        const int x = (i % 10) * 5;
        // Nine rows are enough for 90 line edits: i = 89 lands on y = 28, and row 29 stays free
        // above the tables.
        const int y = 20 + (i / 10) % 9;
        widgets << record(x, y, x + 5, y + 1, ++z,
                          {{QStringLiteral("className"), QStringLiteral("LineEdit")},
                           {QStringLiteral("objectName"), QStringLiteral("leInput%1").arg(i + 1)},
                           {QStringLiteral("alignment"), 132}});
    }
    for (int i = 0; i < kTables; ++i) {
        const int x = (i % 5) * 10;
        // Tables take 10 x 10 cells, five to a band. Table i = 7 gets x = 20 and y = 40 and ends
        // at row 50, the last edge of the grid.
        const int y = 30 + (i / 5) * 10;
        widgets << record(x, y, x + 10, y + 10, ++z,
                          {{QStringLiteral("className"), QStringLiteral("ProvidersTableWidget")},
                           {QStringLiteral("objectName"), QStringLiteral("providerWidget%1").arg(i + 1)},
                           {QStringLiteral("kind"), 1},
                           {QStringLiteral("rowCount"), 4},
                           {QStringLiteral("colCount"), 3}});
    }
    // The grid size must be the kGrid that main hands to the controllers and that createBare
    // divides the scene by; otherwise the two sides would lay out cells of different sizes.
    return QVariantMap{{QStringLiteral("gridRows"), kGrid},
                       {QStringLiteral("gridCols"), kGrid},
                       {QStringLiteral("viewId"), QStringLiteral("benchView")},
                       {QStringLiteral("subclassId"), QString()},
                       {QStringLiteral("properties"), QVariantMap()},
                       {QStringLiteral("widgets"), widgets}};
}

// The same widgets as plain Qt classes with the style sheets that the skin gave the kiosk
// widgets (sheets[i] for record i), each shown on the scene through a proxy at its cells.
std::unique_ptr<QGraphicsScene> createBare(const QVariantList& records, const QStringList& sheets)
{
    auto scene = std::make_unique<QGraphicsScene>(0, 0, kWidth, kHeight);
    // A cell measures 1280 / 50 = 25.6 by 1024 / 50 = 20.48 pixels. The sizes stay fractional here
    // and are cut to whole pixels once per widget, so the error does not add up across the grid.
    const double column = double(kWidth) / kGrid;
    const double row = double(kHeight) / kGrid;
    for (int i = 0; i < records.size(); ++i) {
        const QVariantMap record = records.at(i).toMap();
        const QVariantMap wgt = record.value(QStringLiteral("wgt")).toMap();
        const QVariantMap position = record.value(QStringLiteral("position")).toMap();
        const QString className = wgt.value(QStringLiteral("className")).toString();
        const QString text
            = wgt.value(QStringLiteral("localeText")).toMap().value(QStringLiteral("ru_RU")).toString();
        QWidget* widget = nullptr;
        if (className == QLatin1String("TextLabel")) {
            auto* label = new QLabel(text);
            label->setAlignment(Qt::AlignCenter);
            label->setWordWrap(true);
            widget = label;
        } else if (className == QLatin1String("PushButton")) {
            auto* button = new QPushButton(text);
            button->setFocusPolicy(Qt::NoFocus);
            widget = button;
        } else if (className == QLatin1String("LineEdit")) {
            auto* edit = new QLineEdit;
            edit->setAlignment(Qt::AlignCenter);
            widget = edit;
        } else {
            // Any class name not matched above becomes a table; in the form from makeForm that is
            // ProvidersTableWidget alone.
            widget = new QTableWidget(wgt.value(QStringLiteral("rowCount")).toInt(),
                                      wgt.value(QStringLiteral("colCount")).toInt());
        }
        widget->setObjectName(wgt.value(QStringLiteral("objectName")).toString());
        // Goes by position, so the sheets must be in the order of the records. value() gives an
        // empty sheet past the end of the list instead of failing.
        widget->setStyleSheet(sheets.value(i));
        widget->setMinimumSize(3, 3);
        // The proxy takes ownership of the widget and the scene that of the proxy, so destroying
        // the returned scene frees the whole bare side.
        auto* proxy = new QGraphicsProxyWidget;
        proxy->setWidget(widget);
        proxy->setZValue(position.value(QStringLiteral("z")).toDouble());
        scene->addItem(proxy);
        const int x = position.value(QStringLiteral("x")).toInt();
        const int y = position.value(QStringLiteral("y")).toInt();
        const int x1 = position.value(QStringLiteral("x1")).toInt();
        const int y1 = position.value(QStringLiteral("y1")).toInt();
        // Set once the widget is on the scene, so the proxy has to follow the change and its cost
        // is timed too. For x = 35, y = 3 and a size of 5 x 1 cells the result is left 896, top
        // 61, width 128, height 20.
        widget->setGeometry(int(x * column), int(y * row), int(column * (x1 - x)), int(row * (y1 - y)));
    }
    return scene;
}

// Serves twice: it makes the form file that the controllers load, and it is the bare side of the
// save comparison. The error text is dropped, since callers need just the result.
bool writeJson(const QString& path, const QVariantMap& form)
{
    const QByteArray bytes = QJsonDocument::fromVariant(form).toJson(QJsonDocument::Indented);
    QString error;
    return FileSafety::writeFileAtomic(path, bytes, &error);
}

// The file is closed as the function returns, so flushing its buffer still falls within the
// caller's timing. write() gives -1 on an error, hence the test against zero.
bool writeJsonPlain(const QString& path, const QVariantMap& form)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(QJsonDocument::fromVariant(form).toJson(QJsonDocument::Indented)) >= 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, whose constructor picks the platform plugin. A platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    if (!dir.isValid() || !writeSkin(dir.filePath(QStringLiteral("skin")))) {
        out << "cannot write the skin\n";
        return 1;
    }
    SessionManager session;
    FormProject project(&session);
    QDir(dir.path()).mkpath(QStringLiteral("project"));
    project.setFileName(dir.filePath(QStringLiteral("project/project.pmfpro")));
    // The locale whose texts createBare puts on its widgets, so both sides show the same captions.
    project.setCurrentLocale(QStringLiteral("ru_RU"));
    session.setCurrentProject(&project);
    TerminalTheme theme;
    if (!theme.load(dir.filePath(QStringLiteral("skin/skin.qrc")))) {
        out << "cannot load the skin\n";
        return 1;
    }
    session.setCurrentTheme(&theme);

    const QVariantMap form = makeForm();
    const QVariantList records = form.value(QStringLiteral("widgets")).toList();
    const QString formPath = dir.filePath(QStringLiteral("bench_form.pmf"));
    if (!writeJson(formPath, form)) {
        out << "cannot write the form\n";
        return 1;
    }

    // The style sheets that the skin gives the loaded widgets, for the bare ones.
    QStringList sheets;
    // The bare side writes this map, taken from a controller, and not the one from makeForm. Both
    // writers thus put out the same content, and their files can be compared byte for byte.
    QVariantMap saved;
    {
        WidgetsController probe(&session, kGrid, kGrid, false, kWidth, kHeight);
        // A loaded form has one placement more than it has records, 301 for 300. The check makes
        // sure that the bare side gets a sheet for each record.
        if (!probe.loadFromFile(formPath) || probe.placements().size() != records.size() + 1) {
            out << "the form did not load whole\n";
            return 1;
        }
        // Starts at 1 to skip the extra placement, so placement i + 1 supplies sheets[i]. This
        // needs the placements to keep the order of the records.
        for (int i = 1; i < probe.placements().size(); ++i)
            sheets << probe.placements().at(i).widget->styleSheet();
        saved = probe.saveToMap();
    }
    // Printed with the results to show whether the skin took effect; with a count of 0 the rounds
    // would compare unstyled widgets.
    int styled = 0;
    for (const QString& sheet : qAsConst(sheets))
        styled += sheet.isEmpty() ? 0 : 1;
    // No event loop runs in this program, so objects passed to deleteLater wait until their events
    // are sent by hand. Left alone, the probe's remains would still occupy the heap during the
    // rounds.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    std::vector<double> loads;
    std::vector<double> bares;
    std::vector<double> saves;
    std::vector<double> writes;
    std::vector<double> plainWrites;
    const QString savePath = dir.filePath(QStringLiteral("saved.pmf"));
    const QString barePath = dir.filePath(QStringLiteral("bare.pmf"));
    const QString plainPath = dir.filePath(QStringLiteral("plain.pmf"));
    // Each round times both sides; every other round the bare side goes first, so that
    // neither always runs on a warmer heap or a fresher disk cache.
    for (int round = 0; round < kRounds; ++round) {
        const bool bareFirst = round % 2 == 1;
        QElapsedTimer timer;
        // Both live outside the lambdas, so that tearing them down falls after the timed parts of
        // the round.
        std::unique_ptr<WidgetsController> controller;
        std::unique_ptr<QGraphicsScene> bare;
        const auto loadForm = [&]() {
            timer.start();
            controller = std::make_unique<WidgetsController>(&session, kGrid, kGrid, false, kWidth, kHeight);
            controller->loadFromFile(formPath);
            loads.push_back(milliseconds(timer));
        };
        const auto createBareWidgets = [&]() {
            timer.start();
            bare = createBare(records, sheets);
            bares.push_back(milliseconds(timer));
        };
        if (bareFirst) {
            createBareWidgets();
            loadForm();
        } else {
            loadForm();
            createBareWidgets();
        }

        const auto saveForm = [&]() {
            timer.start();
            const bool ok = controller->saveToFile(savePath);
            saves.push_back(milliseconds(timer));
            return ok;
        };
        const auto writeBare = [&]() {
            timer.start();
            // The map was built before the rounds, so this time covers the conversion to JSON and
            // the file write, without gathering anything from widgets.
            const bool ok = writeJson(barePath, saved);
            writes.push_back(milliseconds(timer));
            return ok;
        };
        // The left operand runs first, which gives the order of the round. If it fails, the right
        // one is skipped and the program ends.
        const bool savedOk = bareFirst ? (writeBare() && saveForm()) : (saveForm() && writeBare());
        if (!savedOk) {
            out << "cannot save the form or write the bare JSON\n";
            return 1;
        }

        timer.start();
        if (!writeJsonPlain(plainPath, saved)) {
            out << "cannot write the plain JSON\n";
            return 1;
        }
        plainWrites.push_back(milliseconds(timer));

        // Frees both sides untimed and then the objects they left to deleteLater, so the next
        // round does not start with this round's widgets in memory.
        controller.reset();
        bare.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Rounds overwrite the same paths, so this compares the files of the last one.
    QFile savedFile(savePath);
    QFile bareFile(barePath);
    savedFile.open(QIODevice::ReadOnly);
    bareFile.open(QIODevice::ReadOnly);
    const bool sameText = savedFile.readAll() == bareFile.readAll();

    // The goals take the median of the ratios of each round: both sides of a round run back
    // to back, so a round slowed down by other work on the machine slows both.
    std::vector<double> loadRatios;
    std::vector<double> saveRatios;
    // Divides times with the same index, that is, of the same round: a load of 12 ms beside a bare
    // creation of 10 ms gives 1.2.
    for (size_t i = 0; i < loads.size(); ++i) {
        loadRatios.push_back(loads.at(i) / bares.at(i));
        saveRatios.push_back(saves.at(i) / writes.at(i));
    }
    const auto figure = [](const std::vector<double>& values) {
        return QStringLiteral("median %1, least %2")
            .arg(median(values), 0, 'f', 2)
            .arg(*std::min_element(values.begin(), values.end()), 0, 'f', 2);
    };
    out << "widgets: " << records.size() << " (" << kLabels << " labels, " << kButtons << " buttons, "
        << kLineEdits << " line edits, " << kTables << " provider tables of 4 x 3), " << styled
        << " styled by the skin\n";
    out << "rounds: " << kRounds << ", times in ms\n";
    out << "load into WidgetsController: " << figure(loads) << "\n";
    out << "bare creation on the scene: " << figure(bares) << "\n";
    // Can differ from the goal figure, which takes the median after dividing. Loads of 10, 20 and
    // 30 against bares of 10, 10 and 30 give 20 / 10 = 2 here, while the ratios 1, 2 and 1 have
    // the median 1.
    out << "load ratio of the medians: " << QString::number(median(loads) / median(bares), 'f', 2) << "\n";
    out << "save from WidgetsController: " << figure(saves) << "\n";
    out << "bare QJsonDocument write (atomic): " << figure(writes) << "\n";
    out << "bare QJsonDocument write (plain QFile, for comparison): " << figure(plainWrites) << "\n";
    out << "save ratio of the medians: " << QString::number(median(saves) / median(writes), 'f', 2) << "\n";
    out << "saved text equals the bare JSON of the same map: " << (sameText ? "yes" : "no") << "\n";
    out << "goal load: " << QString::number(median(loadRatios), 'f', 2) << " (at most 1.5)\n";
    out << "goal save: " << QString::number(median(saveRatios), 'f', 2) << " (at most 1.5)\n";
    out.flush();
    return 0;
}
