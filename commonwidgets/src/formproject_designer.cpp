// The designer build's project: loading tidies the folder, builds the standard screens the
// folder lacks, gives the project a provider quick search screen and registers the screens
// of the payment plug-ins; the project file carries the designer's version.

#include "formproject.h"

#include "commonhooks.h"
#include "filesafety.h"
#include "ipaybyprovider.h"
#include "programversion.h"
#include "projectfilekeys.h"
#include "projectformfiles.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

PELMARK_BEGIN_NAMESPACE

namespace {

// How deep the folders of a project go: "providerPluginForms/<number>/<form>".
constexpr int kProjectFolderDepth = 3;

}  // namespace

void FormProject::sweepLeftovers(const QString& path)
{
    // What a save of an earlier run that was cut off left in the folder: the start-up's
    // clean-up covers only the program's own folders.
    if (path.isEmpty())
        return;
    const FileSafety::Leftovers leftovers = FileSafety::cleanUpLeftovers(
        QFileInfo(path).absolutePath(), FileSafety::programStart(), kProjectFolderDepth);
    for (const QString& line : leftovers.lines())
        qWarning().noquote() << line;
}

void FormProject::buildMissingStandardScreens()
{
    using Build = std::function<void(IScratchScreenEditor&)>;
    const QList<QPair<QString, Build>> screens{
        {m_names.popupsFormFileName(), [](IScratchScreenEditor& e) { e.createPopupsView(); }},
        {m_names.terminalInformationViewFileName(),
         [](IScratchScreenEditor& e) { e.createTerminalInformationView(); }},
        {m_names.paySearchViewFileName(), [](IScratchScreenEditor& e) { e.createPaySearchView(); }},
        {m_names.paymentPayboxFormFileName(), [](IScratchScreenEditor& e) { e.createPaymentPayboxView(); }},
        {m_names.comissionInfoViewFileName(), [](IScratchScreenEditor& e) { e.createComissionInfoView(); }},
        {m_names.paymentDetailFormFileName(), [](IScratchScreenEditor& e) { e.createPaymentDetailView(); }},
        {m_names.payPackViewFileName(), [](IScratchScreenEditor& e) { e.createPayPackView(); }},
        {m_names.payPackItemViewFileName(), [](IScratchScreenEditor& e) { e.createPayPackItemView(); }},
    };
    for (const auto& screen : screens) {
        const QFileInfo existing(inProjectDir(screen.first));
        // A file or folder of that name counts as there; so does a link, wherever it
        // points: it is never written through.
        if (existing.exists() || existing.isSymLink())
            continue;
        // A failed default screen does not stop the project from being read.
        writeDefaultForm(screen.first, pathInside({screen.first}), screen.second);
    }
}

void FormProject::ensureProviderQuickSearchScreen()
{
    // A screen that could not be made or saved leaves its reason in errorString(); the
    // project is open all the same.
    if (!providerQuickSearchScreens.isEmpty())
        return;
    const QString name = tr("Provider quick search component");
    if (adoptProviderQuickSearchScreen(name) || createProviderQuickSearchScreen(name))
        save();
}

bool FormProject::adoptProviderQuickSearchScreen(const QString& name)
{
    const QString dirName = m_names.providerQuickSearchDirName();
    const QString folder = pathInside({dirName});
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    const QString pattern = m_names.providerQuickSearchFileName();
    const QString prefix = pattern.section(QStringLiteral("%1"), 0, 0);
    const QString suffix = pattern.section(QStringLiteral("%1"), 1);
    QList<int> numbers;
    for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        if (!entry.startsWith(prefix) || !entry.endsWith(suffix))
            continue;
        bool ok = false;
        const int number = entry.mid(prefix.size(), entry.size() - prefix.size() - suffix.size()).toInt(&ok);
        if (ok && number > 0 && pattern.arg(number) == entry)
            numbers.append(number);
    }
    std::sort(numbers.begin(), numbers.end());
    for (const int number : qAsConst(numbers)) {
        const QString path = pathInside({dirName, pattern.arg(number)});
        if (ProjectFormFiles::viewIdOf(path) != QLatin1String("providerQuickSearchView"))
            continue;
        qWarning().noquote() << "The project names no quick search screen; it takes back the form"
                             << QDir::toNativeSeparators(path);
        providerQuickSearchScreens.insert(number, name);
        return true;
    }
    return false;
}

void FormProject::registerPluginScreens()
{
    const QList<IPayByProvider*> plugins = CommonHooks::hooks()->paymentPlugins();
    for (IPayByProvider* plugin : plugins) {
        if (!plugin)
            continue;
        const int number = plugin->pluginNumber();
        const QString title = plugin->title();
        const QVariantMap screens = plugin->editableScreens();
        const QString numberText = QString::number(number);
        for (auto it = screens.cbegin(); it != screens.cend(); ++it) {
            const QVariantMap screen = it.value().toMap();
            const QString description = screen.value(ProjectFileKeys::kPluginScreenDescription).toString();
            const QString fileName = screen.value(ProjectFileKeys::kPluginScreenFileName).toString();
            const QString json = screen.value(ProjectFileKeys::kPluginScreenJson).toString();
            const QString path = FileSafety::isPlainFileName(fileName)
                ? pathInside({m_names.providerPluginFormsDirName(), numberText, fileName})
                : QString();
            if (path.isEmpty()) {
                qWarning() << "Refused the screen" << fileName << "of the payment plug-in" << number
                           << "- its name is not a plain file name inside the project folder";
                continue;
            }
            const QFileInfo existing(path);
            // A screen already there keeps the designer's changes.
            if (!existing.exists() && !existing.isSymLink()) {
                QString error;
                if (!FileSafety::makeFolder(QFileInfo(path).absolutePath(), false, &error)
                    || !FileSafety::writeFileAtomic(path, json.toUtf8(), &error)) {
                    qWarning().noquote()
                        << "Can't write the screen of the payment plug-in" << number << error;
                    continue;
                }
            }
            providerPluginForms.add(number, title, fileName, description);
        }
    }
}

void FormProject::writeDesignerVersion(QVariantMap& map) const
{
    map.insert(ProjectFileKeys::kDesignerVersion, programVersion);
}

PELMARK_END_NAMESPACE
