/*
 * Lists the files of the open project's swfDir() by name, one a row, and leaves adding, removing
 * and selecting to the MediaFilesDialog base.
 */
#include "swffilesdialog.h"

#include "formproject.h"
#include "sessionmanager.h"
#include "ui_swffilesdialog.h"

PELMARK_USE_NAMESPACE

SwfFilesDialog::SwfFilesDialog(SessionManager* sessionManager, QWidget* parent)
    : MediaFilesDialog(sessionManager, parent)
    , ui(new Ui::SwfFilesDialog)
{
    ui->setupUi(this);
    // The defaults of Kind stay for the rest: one column, no icons, and no patterns, so files of
    // other types are listed too.
    Kind kind;
    kind.context = "SwfFilesDialog";
    kind.addCaption = tr("Adding swf file ");
    kind.addFilter = tr("Swf files") + QStringLiteral("(*.swf)");
    kind.removeQuestion = tr("Remove file %1?");
    attach(ui->tableView, ui->pbCancel, ui->pbSelect, false, kind);
}

SwfFilesDialog::~SwfFilesDialog()
{
    delete ui;
}

QString SwfFilesDialog::folder() const
{
    FormProject* project = session ? session->currentProject() : nullptr;
    return project ? project->swfDir() : QString();
}
