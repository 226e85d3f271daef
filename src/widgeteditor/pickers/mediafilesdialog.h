#pragma once

// The base of the pickers of the open project's media files (GIF animations, Flash movies,
// other files): a view of one folder's files with Add (a copy under a Latin name), Remove
// (after a question) and Select (a file that still exists). Each picker builds its own
// form and names its folder, listing, captions and question.

#include "themeimageitemdelegate.h"

#include <QDialog>
#include <QPointer>
#include <QStandardItemModel>
#include <QStringList>

#include <memory>

class QPushButton;
class QTableView;
class SessionManager;

class MediaFilesDialog : public QDialog
{
    Q_OBJECT
public:
    ~MediaFilesDialog() override;

    // Lists the folder of the open project; without a project the view stays as it is.
    void reloadFiles();
    // The file name kept by the last successful Select; empty before.
    QString selectedFile() const { return m_selectedFile; }

protected:
    // How a picker lists and adds its files; the texts are translated by the picker.
    struct Kind
    {
        const char* context = nullptr;  // translation context of the messages
        int columns = 1;
        bool icons = false;
        QStringList patterns;  // listed names; every file when empty
        QString addCaption;
        QString addFilter;
        QString removeQuestion;  // with %1 for the name
    };

    MediaFilesDialog(SessionManager* session, QWidget* parent);
    // Called by the picker after its form is set up; lists the folder.
    void attach(QTableView* view, QPushButton* cancel, QPushButton* select, bool withSizes, const Kind& kind);
    // The picker's folder of the open project (ends with "/"); empty without a project.
    virtual QString folder() const = 0;

    SessionManager* session;

private slots:
    void on_pbAdd_clicked();
    void on_pbRemove_clicked();
    void on_pbSelect_clicked();

private:
    QString firstSelectedName() const;

    QTableView* m_view = nullptr;
    QPointer<QStandardItemModel> model;
    std::unique_ptr<ThemeImageItemDelegate> delegate;
    Kind m_kind;
    QString m_selectedFile;
};
