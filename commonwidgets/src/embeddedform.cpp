/*
 * Finds the file of a numbered form in the current project and swaps the holder that shows such a
 * form.
 */
#include "embeddedform.h"

#include "formproject.h"
#include "nativewidgetcontroller.h"
#include "sessionmanager.h"

#include <QDir>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

QString embeddedFormPath(SessionManager* session, const QString& folder, const QString& fileNamePattern,
                         int number)
{
    if (!session || !session->currentProject())
        return QString();
    // The pattern needs a %1 for the number: "form%1.pmf" with 3 gives "form3.pmf".
    return QDir::fromNativeSeparators(session->currentProject()->projectDir() + QDir::separator() + folder
                                      + QDir::separator() + fileNamePattern.arg(number));
}

NativeWidgetController* replaceEmbeddedForm(QPointer<NativeWidgetController>& form, SessionManager* session,
                                            QWidget* owner, QVBoxLayout* layout)
{
    // Harmless on the first call, when the pointer is still null. Deleting the old holder also
    // takes it out of the layout.
    delete form.data();
    form = new NativeWidgetController(session, owner);
    layout->addWidget(form);
    return form.data();
}

PELMARK_END_NAMESPACE
