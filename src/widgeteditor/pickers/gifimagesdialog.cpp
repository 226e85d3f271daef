/*
 * Shows the files of the open project's gifDir() as icons, four a row, and leaves adding, removing
 * and selecting to the MediaFilesDialog base.
 */
#include "gifimagesdialog.h"

#include "formproject.h"
#include "sessionmanager.h"
#include "ui_gifimagesdialog.h"

PELMARK_USE_NAMESPACE

GifImagesDialog::GifImagesDialog(SessionManager* sessionManager, QWidget* parent)
    : MediaFilesDialog(sessionManager, parent)
    , ui(new Ui::GifImagesDialog)
{
    ui->setupUi(this);
    Kind kind;
    kind.context = "GifImagesDialog";
    kind.columns = 4;
    kind.icons = true;
    kind.addCaption = tr("Adding gif image ");
    kind.addFilter = tr("Gif files") + QStringLiteral("(*.gif)");
    kind.removeQuestion = tr("Remove image %1?");
    // Must come last: it lists the folder at once through this class's folder(), using the kind
    // filled above and the widgets made by setupUi().
    attach(ui->gifTableView, ui->pbCancel, ui->pbSelect, true, kind);
}

GifImagesDialog::~GifImagesDialog()
{
    delete ui;
}

QString GifImagesDialog::folder() const
{
    FormProject* project = session ? session->currentProject() : nullptr;
    return project ? project->gifDir() : QString();
}
