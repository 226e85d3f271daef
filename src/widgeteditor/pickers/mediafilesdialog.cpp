/*
 * Runs a file picker over one folder. A derived class sets up its form and calls attach(), which
 * keeps its Kind and fills the grid through ResourceFiles. Add and Remove change the folder and
 * list it again after a success, while Select stores the chosen name and closes the dialog. The
 * path is asked from the virtual folder() on each use, so the actions follow the project open at
 * that moment.
 */
#include "mediafilesdialog.h"

#include "formproject.h"
#include "prompt.h"
#include "resourcefiles.h"
#include "sessionmanager.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QPushButton>
#include <QTableView>

PELMARK_USE_NAMESPACE

MediaFilesDialog::MediaFilesDialog(SessionManager* sessionManager, QWidget* parent)
    : QDialog(parent)
    , session(sessionManager)
    , model(new QStandardItemModel(this))
    , delegate(new ThemeImageItemDelegate())
{ }

MediaFilesDialog::~MediaFilesDialog() = default;

// Select is not connected to accept() here, because on_pbSelect_clicked() has to check the file
// first. The on_pb... slots are bound by object name when the form's setupUi() runs.
void MediaFilesDialog::attach(QTableView* view, QPushButton* cancel, QPushButton* select, bool withSizes,
                              const Kind& kind)
{
    m_view = view;
    m_kind = kind;
    ResourceFiles::setupView(view, model, delegate.get(), withSizes);
    select->setShortcut(QKeySequence(QCoreApplication::translate(kind.context, "Ctrl+S")));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    reloadFiles();
}

void MediaFilesDialog::reloadFiles()
{
    // m_view stays null until attach() has run, and this method is public.
    if (!session || !session->currentProject() || !m_view)
        return;
    // fillModel() appends, so without this a reload would list the files twice.
    model->clear();
    ResourceFiles::fillModel(model, folder(), m_kind.patterns, m_kind.columns, m_kind.icons);
}

QString MediaFilesDialog::firstSelectedName() const
{
    for (const QModelIndex& index : m_view->selectionModel()->selectedIndexes()) {
        if (index.isValid())
            return index.data(Qt::DisplayRole).toString();
    }
    return QString();
}

void MediaFilesDialog::on_pbAdd_clicked()
{
    if (!session || !session->currentProject())
        return;
    if (ResourceFiles::addFile(this, m_kind.addCaption, m_kind.addFilter, folder()))
        reloadFiles();
}

void MediaFilesDialog::on_pbRemove_clicked()
{
    const QString name = firstSelectedName();
    if (!session || !session->currentProject() || name.isEmpty())
        return;
    if (ResourceFiles::removeFile(this, m_kind.context, m_kind.removeQuestion.arg(name), folder(), name))
        reloadFiles();
}

void MediaFilesDialog::on_pbSelect_clicked()
{
    if (!session || !session->currentProject())
        return;
    for (const QModelIndex& index : m_view->selectionModel()->selectedIndexes()) {
        if (!index.isValid())
            continue;
        const QString name = index.data(Qt::DisplayRole).toString();
        const QString path = ResourceFiles::pathInFolder(folder(), name);
        // The file may have gone since the listing; then nothing is stored and the warning leaves
        // the dialog open.
        if (!path.isEmpty() && QFileInfo(path).isFile()) {
            m_selectedFile = name;
            accept();
            return;
        }
    }
    Prompt::warning(this, QCoreApplication::translate(m_kind.context, "Warning"),
                    QCoreApplication::translate(m_kind.context, "No selection or selected file is corrupt"));
}
