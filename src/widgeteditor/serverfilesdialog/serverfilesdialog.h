#pragma once

// The dealer's server files of one type (sounds) as the mirror of server files keeps them:
// add a sound from the disk with a description, remove files not uploaded yet, play a
// sound, and in pick mode choose one file.

#include <QDialog>
#include <QModelIndex>
#include <QPointer>
#include <QStandardItemModel>

#include <functional>

class ServerFilesContainer;
class SessionManager;

namespace Ui {
class ServerFilesDialog;
}

class ServerFilesDialog : public QDialog
{
    Q_OBJECT
public:
    // The roles of a row.
    static constexpr int UidRole = Qt::UserRole + 1;
    static constexpr int IdRole = Qt::UserRole + 2;
    static constexpr int TypeRole = Qt::UserRole + 3;

    ServerFilesDialog(SessionManager* session, bool pickMode, QWidget* parent = nullptr);
    ~ServerFilesDialog() override;

    void reloadFiles();
    // The uid kept by the last successful Select; empty before.
    QString selectedUid() const { return m_selectedUid; }

    // The mirror of server files that the installed source gives (the program installs the
    // root's; tests set their own); none without a source.
    static ServerFilesContainer* serverFiles();
    static void setServerFilesSource(std::function<ServerFilesContainer*()> source);

private slots:
    void on_cbFileType_currentIndexChanged(int index);
    void on_listView_clicked(const QModelIndex& index);
    void on_pbAdd_clicked();
    void on_pbRemove_clicked();
    void on_pbProcessFile_clicked();
    void on_pbSelect_clicked();

private:
    QModelIndexList selectedRows() const;

    Ui::ServerFilesDialog* ui;
    SessionManager* session;
    int currentType = -1;
    QPointer<QStandardItemModel> model;
    QString m_selectedUid;
    bool pickMode;
};
