// Times TranslationsEditor::reloadTranslationsTable and TranslationsEditor::saveProject on a
// project of 80 screens (the standard ones and custom parameter screens) with 40 text
// widgets each in en_US and ru_RU, against the same work done with plain Qt in the same run.
// The bare reload reads the same form files with QJsonDocument; makes per form a hidden
// holder widget with the holder's style sheet and a background label, and per text widget a
// widget with a layout and a word-wrapped label that shows its text, on the form's cells;
// and fills a QStandardItemModel with the same rows and columns, shown in a QTableView whose
// columns are fitted to their contents. The bare save puts the table's texts back into the
// widgets and writes the same form files and the project file as indented JSON through
// QSaveFile: the same bytes as the editor's save, which is checked; then, as the editor's
// save ends, it reads the forms back into the table as the bare reload does. Editor and
// reference take turns in rounds (7 unless given; which goes first alternates), timed by the
// GUI thread's processor time, file writes included: on a shared machine the wall clock also
// counts the other programs' turns. The goals are the medians of the rounds' ratios; the
// best wall-clock times are printed beside.

#include "../support/benchclock.h"
#include "abstractsettingsclass.h"
#include "formproject.h"
#include "sessionmanager.h"
#include "translationseditor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardItemModel>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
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

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool saveFile(const QString& path, const QJsonObject& object)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly)
        && file.write(QJsonDocument(object).toJson(QJsonDocument::Indented)) >= 0 && file.commit();
}

// The bare translations table: plain Qt widgets doing what the editor's reload and save do
// for forms of text labels.
class BareEditor : public QWidget
{
public:
    BareEditor(const QStringList& files, const QStringList& locales, const QString& currentLocale,
               const QString& projectFile)
        : m_files(files)
        , m_locales(locales)
        , m_currentLocale(currentLocale)
        , m_projectDir(QFileInfo(projectFile).absolutePath())
        , m_projectFile(projectFile)
        , m_project(QJsonDocument::fromJson(readFile(projectFile)).object())
    {
        auto* layout = new QVBoxLayout(this);
        auto* box = new QWidget(this);
        auto* boxLayout = new QGridLayout(box);
        boxLayout->addWidget(new QLabel(QStringLiteral("Active languages: "), box), 0, 0);
        m_localesLabel = new QLabel(box);
        m_localesLabel->setTextFormat(Qt::PlainText);
        boxLayout->addWidget(m_localesLabel, 0, 1);
        boxLayout->addWidget(new QPushButton(QStringLiteral("Change"), box), 0, 2);
        boxLayout->setColumnStretch(3, 1);
        layout->addWidget(box);
        m_view = new QTableView(this);
        m_view->setModel(&m_model);
        layout->addWidget(m_view);
    }

    void reload()
    {
        for (const Form& form : m_forms)
            delete form.holder;
        m_forms.clear();
        m_model.clear();
        m_localesLabel->setText(m_locales.join(QStringLiteral(", ")));
        m_model.setHorizontalHeaderLabels(QStringList{QStringLiteral("File"), QStringLiteral("Object")}
                                          + m_locales);
        for (const QString& path : m_files)
            load(path);
        m_view->resizeColumnsToContents();
    }

    bool save()
    {
        for (int row = 0; row < m_model.rowCount(); ++row) {
            const QStandardItem* file = m_model.item(row, 0);
            Text& text = m_forms[size_t(file->data(kFormIndexRole).toInt())]
                             .texts[size_t(file->data(kWidgetIndexRole).toInt() - 1)];
            bool changed = false;
            for (int column = 2; column < m_model.columnCount(); ++column) {
                const QStandardItem* cell = m_model.item(row, column);
                const QString locale = cell->data(kLocaleRole).toString();
                if (text.texts.value(locale).toString() != cell->text() || !text.texts.contains(locale)) {
                    text.texts.insert(locale, cell->text());
                    changed = true;
                }
            }
            if (changed)
                text.label->setText(shownText(text.texts));
        }
        bool saved = true;
        for (const Form& form : m_forms)
            saved = saveFile(form.path, formObject(form)) && saved;
        saved = saveFile(m_projectFile, m_project) && saved;
        // The table follows the files as they are now.
        if (saved)
            reload();
        return saved;
    }

    int rows() const { return m_model.rowCount(); }

private:
    static constexpr int kFormIndexRole = Qt::UserRole + 1;
    static constexpr int kWidgetIndexRole = Qt::UserRole + 2;
    static constexpr int kLocaleRole = Qt::UserRole + 3;

    // One text label of a form: its widgets and what its record holds.
    struct Text
    {
        QLabel* label;
        QJsonObject position;
        bool required;
        QString objectName;
        QJsonObject texts;
        bool autoSizeText;
    };
    struct Form
    {
        QString path;
        QWidget* holder;
        int gridRows;
        int gridCols;
        QJsonObject properties;
        QString viewId;
        QString subclassId;
        std::vector<Text> texts;
    };

    QString shownText(const QJsonObject& texts) const
    {
        const auto current = texts.constFind(m_currentLocale);
        if (current != texts.constEnd())
            return current.value().toString();
        const auto fallBack = texts.constFind(QLatin1String("ru_RU"));
        return fallBack != texts.constEnd() ? fallBack.value().toString() : QStringLiteral("no translation");
    }

    void load(const QString& path)
    {
        const QJsonObject object = QJsonDocument::fromJson(readFile(path)).object();
        Form form{path,
                  new QWidget(this),
                  object.value(QLatin1String("gridRows")).toInt(50),
                  object.value(QLatin1String("gridCols")).toInt(50),
                  object.value(QLatin1String("properties")).toObject(),
                  object.value(QLatin1String("viewId")).toString(),
                  object.value(QLatin1String("subclassId")).toString(),
                  {}};
        form.holder->hide();
        form.holder->setObjectName(QStringLiteral("testNV"));
        form.holder->setStyleSheet(QStringLiteral("#testNV{ border : 1px solid red;}"));
        const double column = form.holder->width() / double(form.gridCols);
        const double row = form.holder->height() / double(form.gridRows);
        auto* background = new QLabel(form.holder);
        background->setGeometry(form.holder->rect());

        QStandardItem file(QDir::toNativeSeparators(QDir(m_projectDir).relativeFilePath(path)));
        file.setToolTip(QDir::toNativeSeparators(path));
        file.setData(int(m_forms.size()), kFormIndexRole);
        file.setEditable(false);
        // The records in stacking order, as the holder stacks its children.
        const QJsonArray records = object.value(QLatin1String("widgets")).toArray();
        std::vector<std::pair<double, QJsonObject>> ordered;
        ordered.reserve(size_t(records.size()));
        for (const QJsonValue& record : records) {
            const QJsonObject fields = record.toObject();
            ordered.emplace_back(
                fields.value(QLatin1String("position")).toObject().value(QLatin1String("z")).toDouble(),
                fields);
        }
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& stacked : ordered) {
            const QJsonObject& record = stacked.second;
            const QJsonObject position = record.value(QLatin1String("position")).toObject();
            const QJsonObject wgt = record.value(QLatin1String("wgt")).toObject();
            const QString name = wgt.value(QLatin1String("objectName")).toString();
            const QJsonObject texts = wgt.value(QLatin1String("localeText")).toObject();
            auto* widget = new QWidget(form.holder);
            widget->setObjectName(name);
            auto* layout = new QHBoxLayout(widget);
            layout->setSpacing(0);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* label = new QLabel(shownText(texts), widget);
            label->setObjectName(name);
            label->setWordWrap(true);
            label->setAlignment(Qt::Alignment(wgt.value(QLatin1String("alignment")).toInt(Qt::AlignCenter)));
            layout->addWidget(label);
            widget->setMinimumSize(3, 3);
            const int x = position.value(QLatin1String("x")).toInt();
            const int y = position.value(QLatin1String("y")).toInt();
            const int x1 = position.value(QLatin1String("x1")).toInt();
            const int y1 = position.value(QLatin1String("y1")).toInt();
            widget->setGeometry(int(x * column), int(y * row), int(column * (x1 - x)), int(row * (y1 - y)));
            form.texts.push_back(Text{label, position, record.value(QLatin1String("required")).toBool(), name,
                                      texts, wgt.value(QLatin1String("autoSizeText")).toBool(true)});

            QList<QStandardItem*> cells;
            QStandardItem* fileCell = file.clone();
            // The placement's index: the background is the first.
            fileCell->setData(int(form.texts.size()), kWidgetIndexRole);
            cells << fileCell;
            auto* objectCell = new QStandardItem(name);
            objectCell->setEditable(false);
            cells << objectCell;
            for (const QString& locale : qAsConst(m_locales)) {
                auto* cell = new QStandardItem(texts.value(locale).toString());
                cell->setData(locale, kLocaleRole);
                cells << cell;
            }
            m_model.appendRow(cells);
        }
        m_forms.push_back(std::move(form));
    }

    static QJsonObject formObject(const Form& form)
    {
        QJsonArray widgets;
        for (const Text& text : form.texts) {
            widgets.append(
                QJsonObject{{QStringLiteral("position"), text.position},
                            {QStringLiteral("required"), text.required},
                            {QStringLiteral("wgt"),
                             QJsonObject{{QStringLiteral("className"), QStringLiteral("TextLabel")},
                                         {QStringLiteral("objectName"), text.objectName},
                                         {QStringLiteral("localeText"), text.texts},
                                         {QStringLiteral("alignment"), int(text.label->alignment())},
                                         {QStringLiteral("autoSizeText"), text.autoSizeText}}}});
        }
        return QJsonObject{{QStringLiteral("widgets"), widgets},
                           {QStringLiteral("viewId"), form.viewId},
                           {QStringLiteral("subclassId"), form.subclassId},
                           {QStringLiteral("gridRows"), form.gridRows},
                           {QStringLiteral("gridCols"), form.gridCols},
                           {QStringLiteral("properties"), form.properties}};
    }

    QStringList m_files;
    QStringList m_locales;
    QString m_currentLocale;
    QString m_projectDir;
    QString m_projectFile;
    QJsonObject m_project;
    QLabel* m_localesLabel = nullptr;
    QTableView* m_view = nullptr;
    QStandardItemModel m_model;
    std::vector<Form> m_forms;
};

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

    // Reference and editor take turns in every round, so that both see the same load of the
    // machine. Both are shown, as the translation dialog shows the editor, with their forms
    // as hidden children.
    BareEditor bare(files, project.activeTranslationLocales(), project.currentLocale(), projectFile);
    bare.resize(1280, 900);
    bare.show();
    TranslationsEditor editor(&session);
    editor.resize(1280, 900);
    editor.show();
    Timings reload;
    Timings save;
    for (int round = 0; round < rounds; ++round) {
        Spent editorSpent{};
        Spent bareSpent{};
        benchclock::inTurn(
            round, [&] { bareSpent = timed([&] { bare.reload(); }); },
            [&] { editorSpent = timed([&]() { editor.reloadTranslationsTable(); }); });
        reload.add(editorSpent, bareSpent);
    }
    // The saves after the loads, taking turns, so that both write under the same load of
    // the disk.
    bool bareSaved = true;
    for (int round = 0; round < rounds; ++round) {
        Spent editorSpent{};
        Spent bareSpent{};
        benchclock::inTurn(
            round, [&] { bareSpent = timed([&]() { bareSaved = bare.save() && bareSaved; }); },
            [&] { editorSpent = timed([&]() { editor.saveProject(); }); });
        save.add(editorSpent, bareSpent);
    }
    // Both write the same files, to the byte.
    files << projectFile;
    QVector<QByteArray> bareBytes;
    bare.save();
    for (const QString& file : qAsConst(files))
        bareBytes << readFile(file);
    editor.saveProject();
    int differing = 0;
    for (int i = 0; i < files.size(); ++i)
        differing += readFile(files.at(i)) == bareBytes.at(i) ? 0 : 1;
    const int rows = editor.model()->rowCount();

    std::printf("%d screens, %d text widgets, %d table rows, %d bare rows\n", kScreens,
                kScreens * kWidgetsPerScreen, rows, bare.rows());
    printRatio("reloadTranslationsTable", reload);
    printRatio("saveProject", save);
    // A reference that does other work than the editor gives no goal.
    bool same = true;
    if (rows != kScreens * kWidgetsPerScreen || bare.rows() != rows) {
        std::fprintf(stderr, "the table lacks rows\n");
        same = false;
    }
    if (!bareSaved || !editor.errorString().isEmpty()) {
        std::fprintf(stderr, "a save failed: %s\n", qPrintable(editor.errorString()));
        same = false;
    }
    if (differing > 0) {
        std::fprintf(stderr, "%d of %d files differ between the editor's save and the bare one\n", differing,
                     int(files.size()));
        same = false;
    }
    if (!same)
        return 1;
    std::printf("goal reloadTranslationsTable: %.2f (at most 2)\n", reload.ratio());
    std::printf("goal saveProject: %.2f (at most 2)\n", save.ratio());
    return 0;
}
