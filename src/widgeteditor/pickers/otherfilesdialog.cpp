/*
 * Lists the names in the open project's otherFilesDir() that match the caller's patterns, one a
 * row without icons, and leaves the actions to the MediaFilesDialog base.
 */
#include "otherfilesdialog.h"

#include "formproject.h"
#include "sessionmanager.h"
#include "ui_otherfilesdialog.h"

PELMARK_USE_NAMESPACE

OtherFilesDialog::OtherFilesDialog(SessionManager* sessionManager, const QStringList& filters,
                                   const QString& title, QWidget* parent)
    : MediaFilesDialog(sessionManager, parent)
    , ui(new Ui::OtherFilesDialog)
    , nameFilters(filters)
    , filterTitle(title)
{
    ui->setupUi(this);
    Kind kind;
    kind.context = "OtherFilesDialog";
    kind.patterns = nameFilters;
    kind.addCaption = tr("Adding file");
    // The same patterns limit the list and the add dialog: "*.ini" and "*.txt" with the title
    // "Texts" give "Texts(*.ini *.txt)".
    kind.addFilter = filterTitle + QStringLiteral("(%1)").arg(nameFilters.join(QLatin1Char(' ')));
    kind.removeQuestion = tr("Remove file %1?");
    attach(ui->tableView, ui->pbCancel, ui->pbSelect, false, kind);
}

OtherFilesDialog::~OtherFilesDialog()
{
    delete ui;
}

QString OtherFilesDialog::folder() const
{
    FormProject* project = session ? session->currentProject() : nullptr;
    return project ? project->otherFilesDir() : QString();
}
