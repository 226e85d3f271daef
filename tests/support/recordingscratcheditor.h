/*
 * Gives the code under test editors that draw nothing and only leave traces a test can compare.
 * RecordingHooks makes a RecordingScratchEditor on request and passes it a pointer to itself;
 * through that pointer the editors append to one shared calls list, so the calls of several
 * editors stay in the order they happened. Builder calls change the editor's own JSON form, which
 * saveToFile writes out and loadFromFile replaces. Because the destructor logs too, the hooks
 * object must outlive the editors it made.
 */
#pragma once

// Common hooks for tests of the form project: their scratch screen editors record every
// call in the hooks' log and keep the edited form as a small form document, which the
// builders fill with the view id and a widget or two of their screen and saveToFile
// writes as JSON. Payment plug-ins and the editor's scene size are set by the test.
// Install the hooks for the lifetime of a test with RecordingHooks::Installer.

#include "commonhooks.h"
#include "ipaybyprovider.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <QStringList>

#include <memory>

PELMARK_BEGIN_NAMESPACE

class RecordingHooks;

// The members that reach into RecordingHooks are defined after that class, as it is only forward
// declared here.
class RecordingScratchEditor : public IScratchScreenEditor
{
public:
    RecordingScratchEditor(RecordingHooks* hooks, const QString& formFileName);
    ~RecordingScratchEditor() override;

    bool saveToFile(const QString& path) override;
    // The call is logged before the file is opened, so a failed load also shows in the log, and it
    // leaves the form as it was.
    bool loadFromFile(const QString& path) override
    {
        record(QStringLiteral("loadFromFile"), {path});
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        // The loaded object replaces the whole form; nothing is merged. Content that does not
        // parse as a JSON object gives an empty form and still returns true.
        m_form = QJsonDocument::fromJson(file.readAll()).object();
        return true;
    }
    void setSubclassId(const QString& subclassId) override
    {
        record(QStringLiteral("setSubclassId"), {subclassId});
        m_form.insert(QStringLiteral("subclassId"), subclassId);
    }
    // The widgets of the form exist only as JSON records, so there are no QWidget objects to hand
    // out.
    QList<QWidget*> widgets() const override { return QList<QWidget*>(); }
    void setWidgetsRequired(bool required) override
    {
        record(QStringLiteral("setWidgetsRequired"),
               {required ? QStringLiteral("true") : QStringLiteral("false")});
        // toArray and toObject return copies, so each changed record is put back into the array
        // and the array back into the form. Without these two steps the new flag would be lost.
        QJsonArray records = m_form.value(QStringLiteral("widgets")).toArray();
        for (int i = 0; i < records.size(); ++i) {
            QJsonObject widget = records.at(i).toObject();
            widget.insert(QStringLiteral("required"), required);
            records[i] = widget;
        }
        m_form.insert(QStringLiteral("widgets"), records);
    }

    // The suffix serves as subclass id and as the end of both object names: "7" gives
    // "providerWidget7" and "btnProvidersWidgetNext7".
    void createProvidersView(const QString& nameSuffix) override
    {
        record(QStringLiteral("createProvidersView"), {nameSuffix});
        view(QStringLiteral("providersView"));
        m_form.insert(QStringLiteral("subclassId"), nameSuffix);
        addWidget(QStringLiteral("ProvidersTableWidget"), QStringLiteral("providerWidget") + nameSuffix);
        addWidget(QStringLiteral("PushButton"), QStringLiteral("btnProvidersWidgetNext") + nameSuffix);
    }
    void createProviderParametersView(const QStringList& names, const QStringList& labels) override
    {
        // Lists are joined with "|" because record separates arguments with ",". Names a, b with
        // labels A, B are logged as "createProviderParametersView(a|b,A|B)". The labels go to the
        // log alone, while the form gets one line edit per name.
        record(QStringLiteral("createProviderParametersView"),
               {names.join(QLatin1Char('|')), labels.join(QLatin1Char('|'))});
        view(QStringLiteral("providerParametersView"));
        for (const QString& name : names)
            addWidget(QStringLiteral("ParameterLineEdit"), QStringLiteral("leProviderParameters") + name);
    }
    // This builder and the similar ones below go through build: they log a call without arguments
    // and set the view id, leaving existing widgets in place.
    void createProvidersSearchView() override
    {
        build(QStringLiteral("createProvidersSearchView"), QStringLiteral("providersSearchView"));
    }
    void createPaymentView() override
    {
        build(QStringLiteral("createPaymentView"), QStringLiteral("paymentView"));
    }
    void createMessagesView() override
    {
        build(QStringLiteral("createMessagesView"), QStringLiteral("messagesView"));
    }
    void createChangeProviderView() override
    {
        build(QStringLiteral("createChangeProviderView"), QStringLiteral("changeProviderView"));
    }
    void createChecksView() override
    {
        build(QStringLiteral("createChecksView"), QStringLiteral("checksView"));
    }
    void createOnlineCheckView() override
    {
        build(QStringLiteral("createOnlineCheckView"), QStringLiteral("onlineCheckView"));
    }
    void createInputSummView() override
    {
        build(QStringLiteral("createInputSummView"), QStringLiteral("inputSummView"));
    }
    void createPayPackView() override
    {
        build(QStringLiteral("createPayPackView"), QStringLiteral("payPackView"));
    }
    void createPayPackItemView() override
    {
        build(QStringLiteral("createPayPackItemView"), QStringLiteral("payPackItemView"));
    }
    void createTerminalInformationView() override
    {
        build(QStringLiteral("createTerminalInformationView"), QStringLiteral("terminalInformationView"));
    }
    void createPopupsView() override
    {
        build(QStringLiteral("createPopupsView"), QStringLiteral("popupsView"));
    }
    void createPaySearchView() override
    {
        build(QStringLiteral("createPaySearchView"), QStringLiteral("paySearchView"));
    }
    void createPaymentPayboxView() override
    {
        build(QStringLiteral("createPaymentPayboxView"), QStringLiteral("paymentPayboxView"));
    }
    void createComissionInfoView() override
    {
        build(QStringLiteral("createComissionInfoView"), QStringLiteral("comissionInfoView"));
    }
    void createPaymentDetailView() override
    {
        build(QStringLiteral("createPaymentDetailView"), QStringLiteral("paymentDetailView"));
    }
    void createCustomDeadScreenView() override
    {
        build(QStringLiteral("createCustomDeadScreenView"), QStringLiteral("customDeadScreenView"));
        // Added after build, so the form carries this label in addition to the view id.
        addWidget(QStringLiteral("TextLabel"), QStringLiteral("customDeadScreenViewSystemMessageLabel"));
    }
    // The number appears in the log but not in the form, so a test has to check it through calls.
    // The two builders below work the same way.
    void createPopupWidgetView(int number) override
    {
        record(QStringLiteral("createPopupWidgetView"), {QString::number(number)});
        view(QStringLiteral("popupWidgetView"));
    }
    void createProviderQuickSearchView(int number) override
    {
        record(QStringLiteral("createProviderQuickSearchView"), {QString::number(number)});
        view(QStringLiteral("providerQuickSearchView"));
    }
    void createCustomDigitalKeyboardView(int number) override
    {
        record(QStringLiteral("createCustomDigitalKeyboardView"), {QString::number(number)});
        view(QStringLiteral("customDigitalKeyboardView"));
    }

    // Returns a copy, so a test can keep it and compare it with the form after later calls.
    QJsonObject form() const { return m_form; }

private:
    // Can be const because it changes the hooks' log and not the editor.
    void record(const QString& operation, const QStringList& arguments) const;
    void view(const QString& viewId) { m_form.insert(QStringLiteral("viewId"), viewId); }
    void build(const QString& operation, const QString& viewId)
    {
        record(operation, {});
        view(viewId);
    }
    // Appends without looking for an equal object name, so calling the same builder twice leaves
    // two records of each widget.
    void addWidget(const QString& className, const QString& objectName)
    {
        QJsonArray records = m_form.value(QStringLiteral("widgets")).toArray();
        // Every widget gets the same cell range, 1 to 10 both ways, which fits the 50 by 50 grid
        // set by the constructor. Widgets therefore overlap, and a test cannot tell them apart by
        // position.
        const QJsonObject position{{QStringLiteral("x"), 1},
                                   {QStringLiteral("y"), 1},
                                   {QStringLiteral("x1"), 10},
                                   {QStringLiteral("y1"), 10},
                                   {QStringLiteral("z"), 0}};
        const QJsonObject wgt{{QStringLiteral("className"), className},
                              {QStringLiteral("objectName"), objectName}};
        records.append(QJsonObject{{QStringLiteral("position"), position},
                                   {QStringLiteral("required"), true},
                                   {QStringLiteral("wgt"), wgt}});
        m_form.insert(QStringLiteral("widgets"), records);
    }

    // Not owned; it is used until the end of the destructor.
    RecordingHooks* m_hooks;
    // Prefix of this editor's log lines. It stays the same whatever paths are later saved to or
    // loaded from.
    QString m_formFileName;
    QJsonObject m_form;
};

class RecordingHooks : public ICommonHooks
{
public:
    // Installs the hooks on construction and restores the previous ones on destruction.
    class Installer
    {
    public:
        // install hands back the hooks that were active before, and these are kept for the
        // destructor. Nested installers must end in reverse order, or an outer set of hooks would
        // be restored too early.
        explicit Installer(RecordingHooks* hooks)
            : previous(CommonHooks::install(hooks))
        { }
        ~Installer() { CommonHooks::install(previous); }
        // A copy would restore the previous hooks a second time, at the end of its own life.
        Installer(const Installer&) = delete;
        Installer& operator=(const Installer&) = delete;

    private:
        ICommonHooks* previous;
    };

    std::unique_ptr<IScratchScreenEditor> createScratchEditor(SessionManager* session, int columns, int rows,
                                                              const QSize& size,
                                                              const QString& formFileName) override
    {
        // A 20 by 10 grid of 800 by 600 for a.json gives "new a.json 20x10 800x600", with "
        // without session" added when the session is null. Grid and size are only logged; the
        // editor's form keeps its own 50 by 50.
        calls.append(QStringLiteral("new %1 %2x%3 %4x%5%6")
                         .arg(formFileName)
                         .arg(columns)
                         .arg(rows)
                         .arg(size.width())
                         .arg(size.height())
                         .arg(session ? QString() : QStringLiteral(" without session")));
        // The "new" line is already logged here, so a refused request is visible in calls but has
        // no matching "destroyed" line.
        if (!editorAvailable)
            return nullptr;
        return std::make_unique<RecordingScratchEditor>(this, formFileName);
    }
    QSize lastWidgetEditorSceneSize() const override { return sceneSize; }
    QList<IPayByProvider*> paymentPlugins() override { return plugins; }

    // The calls of all editors in order: "new <file> <cols>x<rows> <w>x<h>" when an
    // editor is made, "<file>: <operation>(<arguments joined by ','>)" for its calls and
    // "<file>: destroyed" when it goes. Paths are as given, with "/" separators.
    QStringList calls;
    // The calls of the editors without "new" and "destroyed" lines.
    QStringList operations() const
    {
        QStringList out;
        for (const QString& call : calls) {
            if (!call.startsWith(QLatin1String("new ")) && !call.endsWith(QLatin1String(": destroyed")))
                out.append(call);
        }
        return out;
    }
    // The paths that saveToFile was given, in order.
    QStringList savedPaths;

    // Set to false to make createScratchEditor return null.
    bool editorAvailable = true;
    // saveToFile fails for paths whose file name is listed here.
    QSet<QString> failingSaves;
    QSize sceneSize = QSize(800, 600);
    // Handed out as they are and not deleted here, so the test keeps them alive.
    QList<IPayByProvider*> plugins;
};

// Starts from a complete but empty form, so a save before any builder call still writes all six
// keys.
inline RecordingScratchEditor::RecordingScratchEditor(RecordingHooks* hooks, const QString& formFileName)
    : m_hooks(hooks)
    , m_formFileName(formFileName)
    , m_form{{QStringLiteral("gridCols"), 50},
             {QStringLiteral("gridRows"), 50},
             {QStringLiteral("properties"), QJsonObject()},
             {QStringLiteral("subclassId"), QString()},
             {QStringLiteral("viewId"), QString()},
             {QStringLiteral("widgets"), QJsonArray()}}
{ }

inline RecordingScratchEditor::~RecordingScratchEditor()
{
    m_hooks->calls.append(m_formFileName + QStringLiteral(": destroyed"));
}

inline void RecordingScratchEditor::record(const QString& operation, const QStringList& arguments) const
{
    // The three-argument arg fills the markers in one pass, so a "%1" inside a path or name is not
    // taken for a marker.
    m_hooks->calls.append(
        QStringLiteral("%1: %2(%3)").arg(m_formFileName, operation, arguments.join(QLatin1Char(','))));
}

// The path goes into calls and savedPaths before anything can fail, so both also list saves that
// returned false.
inline bool RecordingScratchEditor::saveToFile(const QString& path)
{
    record(QStringLiteral("saveToFile"), {QDir::fromNativeSeparators(path)});
    m_hooks->savedPaths.append(QDir::fromNativeSeparators(path));
    // Compares the file name without its directory: listing "a.json" makes saves to x/a.json and
    // y/a.json both fail, before either file is touched.
    if (m_hooks->failingSaves.contains(QFileInfo(path).fileName()))
        return false;
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves an existing file unchanged.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(m_form).toJson(QJsonDocument::Indented));
    return file.commit();
}

PELMARK_END_NAMESPACE
