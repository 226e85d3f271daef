/*
 * Keeps a provider's form files in a map from number to name and walks its sorted keys with an
 * index. setForms() has to come before start(), which sets the index to the first form; nextForm()
 * and prevForm() then move it through step(), which emits either loadFile or allFormProcessed.
 */
#include "customformscontroller.h"

#include "filesafety.h"
#include "formproject.h"
#include "sessionmanager.h"
#include "widgetnames.h"

#include <QDebug>
#include <QDir>

CustomFormsController::CustomFormsController(SessionManager* sessionManager, QObject* parent)
    : QObject(parent)
    , session(sessionManager)
{ }

CustomFormsController::~CustomFormsController() = default;

void CustomFormsController::setForms(const QStringList& formNames, qint64 provider)
{
    forms = formNames;
    formsByNumber.clear();
    providerId = provider;
    for (const QString& name : formNames) {
        // "provider1586_2.ui" is cut to "provider1586_2" and filed under 2. Cutting at the first
        // "." comes first, so a "_" in the extension does not count.
        const QStringList parts = name.section(QLatin1Char('.'), 0, 0).split(QLatin1Char('_'));
        // Only the "_" count leaves a name out: a second part that is no number reads as 0.
        if (parts.size() == 2)
            formsByNumber.insert(parts.at(1).toInt(nullptr, 10), name);
    }
    numbers = formsByNumber.keys();
}

QString CustomFormsController::currentFormPath() const
{
    FormProject* project = session ? session->currentProject() : nullptr;
    if (!project || index < 0 || index >= numbers.size())
        return QString();
    const QString name = formsByNumber.value(numbers.at(index));
    const QString folder = project->projectDir() + QDir::separator() + WidgetNames::providerFormsDirName();
    // The resolved path serves only as a check; the returned one is built from folder and name.
    // After a refusal loadFile is still emitted, with an empty path.
    if (FileSafety::resolveInside(folder, name).isEmpty()) {
        qWarning() << "Refused the custom form name" << name << "- it is no plain file name in" << folder;
        return QString();
    }
    return QDir::fromNativeSeparators(folder + QDir::separator() + name);
}

void CustomFormsController::start(const Provider& provider)
{
    // Stored before the check for forms, so provider() changes even when there is nothing to show.
    currentProvider = provider;
    if (numbers.isEmpty())
        return;
    index = 0;
    emit loadFile(currentFormPath(), currentProvider, true, numbers.size() == 1);
}

void CustomFormsController::nextForm(Provider provider)
{
    currentProvider = provider;
    step(index + 1);
}

void CustomFormsController::prevForm(Provider provider)
{
    currentProvider = provider;
    step(index - 1);
}

void CustomFormsController::step(int to)
{
    // The index is not held within the forms: going back twice from the first form takes
    // two steps forward to show it again.
    index = to;
    // With three forms, a step to 3 ends the walk, and prevForm() from there shows form 2, the
    // last, again.
    if (index < 0 || index >= numbers.size()) {
        emit allFormProcessed();
        return;
    }
    emit loadFile(currentFormPath(), currentProvider, index == 0, index == numbers.size() - 1);
}
